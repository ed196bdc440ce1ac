/*
 * Counts clicks on a button and polls the count from per-frame routines. Awake hooks OnClick; each
 * click starts its own Checker and CloseWindow, and all of them share clickCount and
 * checkDoubleClickFlag, while OnEnable restarts the wait that sets fiveSecondsFlag.
 */
#include "client/ui/ButtonDoubleClickAfterSeconds.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void ButtonDoubleClickAfterSeconds::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get())
    b->onClick().Add(this, &ButtonDoubleClickAfterSeconds::OnClick);
}

void ButtonDoubleClickAfterSeconds::OnEnable() {
  fiveSecondsFlag = false;
  StartRoutine(WaitFiveSeconds());
}

engine::Routine ButtonDoubleClickAfterSeconds::WaitFiveSeconds() {
  co_await fiveSeconds;
  fiveSecondsFlag = true;
}

void ButtonDoubleClickAfterSeconds::OnClick() {
  ++clickCount;
  checkDoubleClickFlag = true;
  StartRoutine(Checker());
  StartRoutine(CloseWindow());
}

engine::Routine ButtonDoubleClickAfterSeconds::CloseWindow() {
  co_await thresholdTime;
  checkDoubleClickFlag = false;
  clickCount = 0;
}

// Ends at its first look if the five seconds are not over, but the click stays counted: after
// clicks at 4.8 s and 5.1 s, the second click's checker finds a count of 2 and raises the event.
engine::Routine ButtonDoubleClickAfterSeconds::Checker() {
  // First look on the frame after the click.
  co_await engine::NextFrame{};
  while (checkDoubleClickFlag && fiveSecondsFlag) {
    if (clickCount > 1) {
      OnButtonDoubleClick.Invoke();
      // Two checkers can be running by now; clearing the flag ends the other one, so a pair of
      // clicks raises one event.
      checkDoubleClickFlag = false;
      clickCount = 0;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

VESTREL_TYPE(ButtonDoubleClickAfterSeconds) {
  type.Field("OnButtonDoubleClick", &ButtonDoubleClickAfterSeconds::OnButtonDoubleClick);
  type.Field("button", &ButtonDoubleClickAfterSeconds::button);
  type.Field("clickCount", &ButtonDoubleClickAfterSeconds::clickCount);
  type.Field("checkDoubleClickFlag", &ButtonDoubleClickAfterSeconds::checkDoubleClickFlag);
  type.Field("fiveSecondsFlag", &ButtonDoubleClickAfterSeconds::fiveSecondsFlag);
  type.Method("OnClick", &ButtonDoubleClickAfterSeconds::OnClick);
}

}  // namespace Vestrel
