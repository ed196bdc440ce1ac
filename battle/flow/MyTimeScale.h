#pragma once
// MyTimeScale: the scale an ultimate's freeze gives back. A battle scene's start sets it to the
// stored speed; an ultimate saves the scale in force in it when it freezes game time and puts it
// back when it ends. `battleSpeed` is the speed the player chose (1 or 2): the speed control and
// the scene-start restore write it, the roster's final check returns to it when it decides nothing.
//
// BattlePause: whether the player has paused the battle. The pause toggle sets it together with
// the time scale (0 while paused, the scale before the pause after). Code that restores game time
// on its own (the ultimate's watchdog, the final check) asks it first and leaves a pause alone.

#include <optional>
#include <string>
#include <string_view>

namespace Vestrel {

class MyTimeScale {
 public:
  static float unpausedTimeScale;
  static float battleSpeed;

  // The speed preference.
  static constexpr const char* TIME_SCALE_KEY = "timeScale";

  // The scene-start restore from the preference `key`: a stored 1 or 2 becomes the time scale,
  // `unpausedTimeScale` and `battleSpeed`; any other stored value goes to `unpausedTimeScale`
  // only, leaves the time scale as it is and is returned (for the caller's report); a missing key
  // is created with 1 and the scale set to 1.
  static std::optional<float> RestoreStoredSpeed(std::string_view key);
  // A float as the reports write it (shortest form, locale-free).
  static std::string Text(float value);
};

class BattlePause {
 public:
  // Pausing stops game time; resuming sets it back to MyTimeScale::unpausedTimeScale.
  static void SetPauseOn(bool on);
  static bool IsPauseOn() { return pauseOn; }

  static bool pauseOn;
};

}  // namespace Vestrel
