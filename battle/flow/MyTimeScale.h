#pragma once
// MyTimeScale: the battle speed (1 or 2) that the pause control and a maid's ultimate restore.
// The speed control writes it; an ultimate saves the scale in force in it when it freezes game time
// and puts it back when it ends.
//
// BattlePause: whether the player has paused the battle. The pause control sets it together with
// the time scale (0 while paused, the battle speed again after). Code that restores game time on
// its own (the ultimate's watchdog) asks it first and leaves a paused battle alone.

namespace Vestrel {

class MyTimeScale {
 public:
  static float unpausedTimeScale;
};

class BattlePause {
 public:
  // Pausing stops game time; resuming sets it back to MyTimeScale::unpausedTimeScale.
  static void SetPauseOn(bool on);
  static bool IsPauseOn() { return pauseOn; }

  static bool pauseOn;
};

}  // namespace Vestrel
