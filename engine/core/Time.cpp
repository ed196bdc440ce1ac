/*
 * Reads and changes the clocks of the current Engine. Getters go through C(), which supplies
 * default Clocks when there is no engine, and the setters then do nothing.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
const Clocks& C() {
  static const Clocks none;
  Engine* e = Engine::Current();
  return e ? e->clocks() : none;
}
}  // namespace

float Time::deltaTime() {
  const Clocks& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
// Narrowing to float costs precision as the clock grows: near 100000 seconds neighbouring values
// are about 0.008 apart, so long sums belong in timeAsDouble.
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtime); }
double Time::realtimeAsDouble() { return C().realtime; }
int64_t Time::frameCount() { return C().frameCount; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::timeScale() { return C().timeScale; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }

void Time::SetFixedDeltaTime(float seconds) {
  // The lower bound keeps the fixed step above zero; 0 becomes 0.0001.
  if (Engine* e = Engine::Current()) e->clocks().fixedDeltaTime = std::max(seconds, 0.0001f);
}

void Time::SetTimeScale(float scale) {
  if (Engine* e = Engine::Current()) e->clocks().timeScale = std::max(scale, 0.0f);
}

namespace detail {
// Wait objects take their start frame and end time from the same clocks that the scheduler's Ready
// compares against.
int64_t CurrentFrame() { return C().frameCount; }
double CurrentScaledTime() { return C().time; }
double CurrentRealTime() { return C().realtime; }
}  // namespace detail

}  // namespace engine
