#pragma once
// ButtonDoubleClickAfterSeconds: raises OnButtonDoubleClick when its button is clicked twice less
// than 0.5 s apart (real time), on the frame after the second click, but only once 5 s of real
// time have passed since the component was last enabled, so a double tap on a screen that has just
// opened does nothing.
//
// Each click counts and opens a 0.5 s window that resets the count when it closes; a checker runs
// every frame while a window is open and the 5 s have passed, and raises the event once the count
// passes one.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetEvent.h"

namespace Vestrel {

class ButtonDoubleClickAfterSeconds : public engine::Behaviour {
  VESTREL_OBJECT(ButtonDoubleClickAfterSeconds, engine::Behaviour)
 public:
  static constexpr float THRESHOLD_SECONDS = 0.5f;
  static constexpr float FIVE_SECONDS = 5.0f;

  engine::WidgetEvent<> OnButtonDoubleClick;
  // The element's button when not set.
  engine::Ref<engine::Button> button;
  int clickCount = 0;
  bool checkDoubleClickFlag = false;
  bool fiveSecondsFlag = false;

  void Awake() override;
  void OnEnable() override;
  // The button's click.
  void OnClick();

 private:
  engine::Routine WaitFiveSeconds();
  engine::Routine CloseWindow();
  engine::Routine Checker();

  engine::WaitForSecondsRealtime thresholdTime{THRESHOLD_SECONDS};
  engine::WaitForSecondsRealtime fiveSeconds{FIVE_SECONDS};
};

}  // namespace Vestrel
