#pragma once
// Time: the clocks of the current frame, set in step 1 of Engine::Tick.
//   deltaTime          scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
//   unscaledDeltaTime  real seconds of this frame, clamped to maximumDeltaTime (1/3 s)
//   time               scaled seconds since start; unscaledTime likewise unscaled
//   realtimeSinceStartup  real seconds since start, unclamped and unaffected by the scale
//   frameCount         frames begun since start
// timeScale has many writers in the game (1 or 2, 0 for pause, 0.5 on the last kill); at 0
// scaled time stands still while per-frame updates and next-frame waits still run.

#include <cstdint>

namespace engine {

// The slack of every clock comparison (a due time, a wait's end, the fixed-step accumulator, a
// track's delay): the clocks are sums of float deltas, so a time that should meet its due time may
// fall short of it by their rounding. Far below one frame, so nothing ends a frame early.
inline constexpr double CLOCK_SLACK = 1e-6;

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static int64_t frameCount();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static float maximumDeltaTime();
};

}  // namespace engine
