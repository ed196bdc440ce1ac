/*
 * Set switches the interface and starts or stops a watcher routine; the watcher calls Set(false)
 * at a touch, so both ways out share one path.
 */
#include "client/ui/ScreenShotMode.h"

#include "engine/input/Input.h"

namespace Vestrel {

void ScreenShotMode::Set(bool isOn) {
  toggle = isOn;
  for (const engine::Ref<engine::GameObject>& element : elements)
    if (engine::GameObject* go = element.Get()) go->SetActive(!isOn);
  if (engine::Image* image = thisImage.Get()) image->SetEnabled(!isOn);
  // Stopping the old watcher first avoids two running at once after a repeated Set(true).
  StopRoutine(watcher_);
  watcher_ = {};
  if (isOn) watcher_ = StartRoutine(WatchTouches());
}

engine::Routine ScreenShotMode::WatchTouches() {
  while (toggle) {
    // Waiting a frame first keeps a touch that switched the mode on from ending it at once.
    co_await engine::NextFrame{};
    for (const engine::Touch& touch : engine::Input::touches()) {
      if (toggle && touch.phase == engine::TouchPhase::Began) {
        Set(false);
        co_return;
      }
    }
  }
}

VESTREL_TYPE(ScreenShotMode) {
  type.Field("elements", &ScreenShotMode::elements);
  type.Field("thisImage", &ScreenShotMode::thisImage);
  type.Field("toggle", &ScreenShotMode::toggle);
  type.Method("Set", &ScreenShotMode::Set);
}

}  // namespace Vestrel
