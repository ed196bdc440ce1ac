/*
 * Animates a count with a coroutine whose position lives in fields, not in locals. SetToNumber
 * sets the target and starts Slide, which steps with NextNumber, writes and waits a frame. Slide
 * rereads endNumber on each pass, so a new target also reaches a routine already under way.
 */
#include "client/ui/SlidingNumberCounter.h"

#include <string>

#include "engine/core/GameObject.h"

namespace Vestrel {

void SlidingNumberCounter::Awake() { textUI = GetComponent<engine::Text>(); }

void SlidingNumberCounter::SetToNumber(uint32_t end) {
  endNumber = end;
  StartRoutine(Slide());
}

uint32_t SlidingNumberCounter::NextNumber(uint32_t current, uint32_t end) {
  if (current <= 9) return current + 1;
  if (current <= 99) return current + 10;
  if (current <= 999) return current + 100;
  // With an end of 5000 the last numbers shown are 900, 1000 and 5000.
  return end;
}

void SlidingNumberCounter::Write(uint32_t number) {
  if (engine::Text* text = textUI.Get()) text->SetText(std::to_string(number));
}

engine::Routine SlidingNumberCounter::Slide() {
  while (currentNumber < endNumber) {
    currentNumber = NextNumber(currentNumber, endNumber);
    Write(currentNumber);
    co_await engine::NextFrame{};
  }
  // Replaces an overshoot with the exact end, and also writes an end of 0, for which the loop
  // never runs.
  Write(endNumber);
  currentNumber = 0;
}

VESTREL_TYPE(SlidingNumberCounter) {
  type.Field("textUI", &SlidingNumberCounter::textUI);
  type.Field("currentNumber", &SlidingNumberCounter::currentNumber);
  type.Field("endNumber", &SlidingNumberCounter::endNumber);
}

}  // namespace Vestrel
