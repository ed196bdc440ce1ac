#pragma once
// BarBehaviour: a slider bar (0 empty .. 1 full) with two animated changes that glide to a new
// value at one full bar per second of game time and always end exactly at it. The base of the HP
// bar (HPbarBehaviour) and of the maid's MP bar.
//
// The routines are started by the caller, on the caller (a unit's glides stop with the unit).
// A bar runs one glide at a time: a glide started later takes over and the earlier one ends where
// it is. A glide counts its own value, so targets at the slider's ends (0, 1) end too. Game time
// only: a paused game holds a glide where it is.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

namespace Vestrel {

class BarBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(BarBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Slider> slider;

  virtual engine::Routine ShowDecrease(float endValue);
  virtual engine::Routine ShowIncrease(float endValue);

  // The slider's value, 0 without a slider.
  float value() const;
  void SetValue(float value);

 private:
  static engine::Routine Glide(engine::Ref<BarBehaviour> bar, float endValue, bool down,
                               uint64_t glide);
  uint64_t glide_ = 0;  // the glide running now
};

}  // namespace Vestrel
