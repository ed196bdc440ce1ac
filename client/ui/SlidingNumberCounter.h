#pragma once
// SlidingNumberCounter: a number that counts up on the result screens. SetToNumber(end) starts a
// routine that, once per frame, advances the shown number by 1 up to 9, by 10 up to 99, by 100 up
// to 999 and straight to the end from 1000 on, writing each step, and when it has reached or
// passed the end writes the end itself and goes back to 0. So the shown number can pass the end
// for one frame (end 15: ..., 9, 10, 20, 15). Each call starts a further routine; a running one
// goes on.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class SlidingNumberCounter : public engine::Behaviour {
  VESTREL_OBJECT(SlidingNumberCounter, engine::Behaviour)
 public:
  // The element's text, found when created.
  engine::Ref<engine::Text> textUI;
  uint32_t currentNumber = 0;
  uint32_t endNumber = 0;

  void Awake() override;
  void SetToNumber(uint32_t endNumber);

  // The number shown after `current` on the way to an end above it.
  static uint32_t NextNumber(uint32_t current, uint32_t end);

 private:
  engine::Routine Slide();
  void Write(uint32_t number);
};

}  // namespace Vestrel
