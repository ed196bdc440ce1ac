#include "battle/flow/AutoPlayBehaviour.h"

#include "battle/framework/MaidButtonBehaviour.h"
#include "engine/core/EngineContext.h"

namespace Vestrel {

engine::Event<> AutoPlayBehaviour::AutoOn;

VESTREL_ENGINE_STATE(AutoPlayBehaviour::AutoOn);

VESTREL_TYPE(AutoPlayBehaviour) { type.Field("isAutoOn", &AutoPlayBehaviour::isAutoOn); }

void AutoPlayBehaviour::SwitchOn() {
  if (isAutoOn) return;
  isAutoOn = true;
  AutoOn.Invoke();
  presses_ = StartRoutine(PressUltimates());
}

void AutoPlayBehaviour::SwitchOff() {
  isAutoOn = false;
  if (presses_) StopRoutine(presses_);
}

engine::Routine AutoPlayBehaviour::PressUltimates() {
  while (isAutoOn) {
    bool pressed = false;
    // By index: the list may change while a press waits.
    for (size_t i = 0; i < maidButtons.size(); ++i) {
      MaidButtonBehaviour* button = maidButtons[i].Get();
      if (!button || !button->UltimateButtonReady()) continue;
      if (button->ultimateButtonButton) button->ultimateButtonButton->Click();
      pressed = true;
      co_await engine::WaitForSecondsRealtime(PRESS_INTERVAL);
    }
    if (!pressed) co_await engine::WaitForSecondsRealtime(PRESS_INTERVAL);
  }
}

}  // namespace Vestrel
