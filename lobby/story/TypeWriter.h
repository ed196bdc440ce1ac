#pragma once
// TypeWriter: types a text into the text label of its own object, one character (code point) at a
// time, 0.03 s of real time apart, so it types at the same pace while the game is paused or sped
// up. Made once: the label is emptied when the widget wakes.
//
// TypeWrite(content) empties the label, stops every routine of this widget (a typing in progress
// is abandoned) and starts typing the new text. It has no skip. Because a new text stops all of
// the widget's routines, nothing else may run routines on this component.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Vestrel {

class TypeWriter : public engine::Behaviour {
  VESTREL_OBJECT(TypeWriter, engine::Behaviour)
 public:
  static constexpr float CHARACTER_SECONDS = 0.03f;

  // Reused for every character of every text.
  engine::WaitForSecondsRealtime wait{CHARACTER_SECONDS};
  engine::Ref<engine::Text> text;

  void Awake() override;
  void TypeWrite(std::string content);

 private:
  engine::Routine Type(std::string content);
};

}  // namespace Vestrel
