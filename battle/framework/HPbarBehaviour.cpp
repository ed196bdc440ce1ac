/*
 * Drives an HP bar whose value jumps and which, when disappearing is set, shows only for a while
 * after a change. ShowDecrease and ShowIncrease both lead to JumpTo, which sets the value and
 * restarts FadeOut on the bar itself.
 */
#include "battle/framework/HPbarBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vestrel {

VESTREL_TYPE(HPbarBehaviour) { type.Field("disappearing", &HPbarBehaviour::disappearing); }

void HPbarBehaviour::OnEnable() {
  slider = gameObject()->GetComponentInChildren<engine::Slider>(true);
  SetValue(1.0f);
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (disappearing) {
    canvas = GetComponent<engine::Canvas>();
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
  }
}

engine::Routine HPbarBehaviour::ShowDecrease(float endValue) {
  return JumpTo(engine::Ref<HPbarBehaviour>(this), endValue);
}

engine::Routine HPbarBehaviour::ShowIncrease(float endValue) {
  return JumpTo(engine::Ref<HPbarBehaviour>(this), endValue);
}

// Static and given a Ref, so the routine can test whether the bar is still there before touching
// it.
engine::Routine HPbarBehaviour::JumpTo(engine::Ref<HPbarBehaviour> bar, float endValue) {
  if (!bar) co_return;
  bar->SetValue(endValue);
  if (bar->disappearing) {
    // The old fade is stopped first; otherwise it would lower alpha beside the new one and switch
    // the canvas off too early.
    if (bar->fadeOut) bar->StopRoutine(bar->fadeOut);
    bar->fadeOut = bar->StartRoutine(bar->FadeOut());
  }
  co_await engine::NextFrame{};
}

void HPbarBehaviour::SetToFixedValue(float value) { SetValue(value); }

engine::Routine HPbarBehaviour::FadeOut() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f);
  if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
  co_await oneSecond;
  while (canvasGroup && canvasGroup->alpha() > 0) {
    canvasGroup->SetAlpha(canvasGroup->alpha() - FADE_PER_SECOND * engine::Time::deltaTime());
    if (canvasGroup->alpha() <= 0) {
      if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
      break;
    }
    co_await engine::NextFrame{};
  }
  // Without a canvas group there is nothing to fade, so the canvas is switched off right after the
  // wait.
  if (!canvasGroup)
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

}  // namespace Vestrel
