#pragma once
// SpecTester: a developers' tool (placed in test scenes of developer builds) that shows the stats
// of any unit at any level. Its dropdown lists the keys of `unitPool`; the button calls
// WriteToText, which parses the level typed into the input field (text that is not an unsigned
// number counts as 0, and 0 writes nothing) and writes Calculate(level) to the text element of the
// child named "Text".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/definitions/Unit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class SpecTester : public engine::Behaviour {
  VESTREL_OBJECT(SpecTester, engine::Behaviour)
 public:
  std::vector<engine::Ref<Unit>> unitPool;
  // The unit whose stats are shown; null until WriteToText picks one.
  engine::Ref<Unit> selectedUnit;
  engine::Ref<engine::Dropdown> dropdown;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> specs;

  void Awake() override;
  void WriteToText();
  // The stats of a fresh instance of the selected unit at `level`, one per line.
  std::string Calculate(uint32_t level);

 private:
  std::unique_ptr<Unit> instance_;
};

}  // namespace Vestrel
