/*
 * Keeps the stored preference and the screen's target rate in step: both ways in end by applying
 * the value that the preference holds. Awake takes that value from the store, SetFrameRateFunc
 * from its caller.
 */
#include "client/ui/SetFrameRate.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"

namespace Vestrel {

void SetFrameRate::Awake() { ApplyStored(); }

int SetFrameRate::ApplyStored() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  int rate = DEFAULT_FRAMERATE;
  if (!preferences.HasKey(DATA_NAME)) {
    preferences.SetInt(DATA_NAME, rate);
  } else if (rate = preferences.GetInt(DATA_NAME, 0); rate <= 0) {
    engine::Log::Warning(engine::Str("SetFrameRate: stored \"", DATA_NAME,
                                     "\" is not a frame rate; using ", UNKNOWN_FALLBACK));
    rate = UNKNOWN_FALLBACK;
    preferences.SetInt(DATA_NAME, rate);
  }
  engine::Screen::SetTargetFrameRate(rate);
  return rate;
}

void SetFrameRate::SetFrameRateFunc(int newFrameRate) {
  int rate = newFrameRate == FAST_FRAMERATE ? FAST_FRAMERATE : DEFAULT_FRAMERATE;
  engine::Preferences::Shared().SetInt(DATA_NAME, rate);
  engine::Screen::SetTargetFrameRate(rate);
}

VESTREL_TYPE(SetFrameRate) { type.Method("SetFrameRateFunc", &SetFrameRate::SetFrameRateFunc); }

}  // namespace Vestrel
