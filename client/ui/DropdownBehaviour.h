#pragma once
// DropdownBehaviour: a dropdown whose options are translation keys. When created it translates
// every key in order (a missing key shows the key itself) and adds the texts as options.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace Vestrel {

class DropdownBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DropdownBehaviour, engine::Behaviour)
 public:
  std::vector<std::string> dropOptionsKeys;
  // The element's dropdown when not set.
  engine::Ref<engine::Dropdown> dropDown;
  // The texts added, in order.
  std::vector<std::string> dropOptions;

  void Awake() override;
};

}  // namespace Vestrel
