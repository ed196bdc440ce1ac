#pragma once
// SetFrameRate: the player's frame rate, 30 or 60 frames a second, kept in the preferences under
// "targetFrameRate" (an integer) so it survives a restart.
//
// When created it applies the stored value as the screen's target frame rate; with nothing stored
// it stores and applies 30. A stored value that is not a frame rate at all (zero or less, or no
// integer, which the screen would take as "no limit") falls back to 60 (UNKNOWN_FALLBACK), which
// is stored; any positive value is applied as it is. SetFrameRateFunc (the settings screen's
// choice) accepts 60 or 30 and turns anything else into 30; the value is stored and applied.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class SetFrameRate : public engine::Behaviour {
  VESTREL_OBJECT(SetFrameRate, engine::Behaviour)
 public:
  static constexpr int DEFAULT_FRAMERATE = 30;
  static constexpr int FAST_FRAMERATE = 60;
  static constexpr const char* DATA_NAME = "targetFrameRate";
  // What a stored value that is no frame rate becomes.
  static constexpr int UNKNOWN_FALLBACK = FAST_FRAMERATE;

  void Awake() override;
  void SetFrameRateFunc(int newFrameRate);

  // What Awake does, for the start-up code and tests: the frame rate applied.
  static int ApplyStored();
};

}  // namespace Vestrel
