#pragma once
// HPbarBehaviour: the HP bar above every unit (and on the maid buttons and the boss panel). It
// jumps to each new value; a bar marked `disappearing` shows itself for one second of game time
// after each change and then fades out in about 0.2 s. Enabling the bar's object resets it to
// full (and hides a disappearing bar).

#include "battle/framework/BarBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Vestrel {

class HPbarBehaviour : public BarBehaviour {
  VESTREL_OBJECT(HPbarBehaviour, BarBehaviour)
 public:
  static constexpr float FADE_PER_SECOND = 5.0f;

  bool disappearing = false;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::WaitForSeconds oneSecond{1.0f};
  engine::RoutineHandle fadeOut;

  // Set the bar at once; a disappearing bar shows and restarts its fade. Then wait one frame.
  engine::Routine ShowDecrease(float endValue) override;
  engine::Routine ShowIncrease(float endValue) override;
  // Sets the bar at once without showing a disappearing bar.
  void SetToFixedValue(float value);
  // Shows the bar, waits one second, fades it out and switches the canvas off.
  engine::Routine FadeOut();

  void OnEnable() override;

 private:
  static engine::Routine JumpTo(engine::Ref<HPbarBehaviour> bar, float endValue);
};

}  // namespace Vestrel
