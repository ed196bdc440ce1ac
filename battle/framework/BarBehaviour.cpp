/*
 * Animates a slider toward a target value over several frames. Both public routines pass a fresh
 * number to one shared coroutine, which steps the slider once a frame and gives up when the bar is
 * gone or a newer number has been issued.
 */
#include "battle/framework/BarBehaviour.h"

#include "engine/core/Time.h"

namespace Vestrel {

VESTREL_TYPE(BarBehaviour) { type.Field("slider", &BarBehaviour::slider); }

float BarBehaviour::value() const { return slider ? slider->value() : 0.0f; }

void BarBehaviour::SetValue(float value) {
  if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

engine::Routine BarBehaviour::ShowDecrease(float endValue) {
  return Glide(engine::Ref<BarBehaviour>(this), endValue, true, ++glide_);
}

engine::Routine BarBehaviour::ShowIncrease(float endValue) {
  return Glide(engine::Ref<BarBehaviour>(this), endValue, false, ++glide_);
}

// The loop steps past the target, and the final write puts it right. From 0.5 down to 0.25 with
// frames of 0.125 s it writes 0.375, 0.25, 0.125 and then 0.25.
engine::Routine BarBehaviour::Glide(engine::Ref<BarBehaviour> bar, float endValue, bool down,
                                    uint64_t glide) {
  if (!bar) co_return;
  float value = bar->value();
  while (down ? value >= endValue : value <= endValue) {
    const float step = engine::Time::deltaTime();
    value = down ? value - step : value + step;
    bar->SetValue(value);
    co_await engine::NextFrame{};
    if (!bar || bar->glide_ != glide) co_return;
  }
  bar->SetValue(endValue);
}

}  // namespace Vestrel
