/*
 * Stores a requested update interval only if it is finite and above zero.
 */
#include "engine/input/Gyroscope.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void DesktopGyroscope::SetUpdateInterval(float seconds) {
  // The negated test also catches NaN.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Warning(Str("gyroscope: update interval ", seconds, " ignored; it must be above 0"));
    return;
  }
  updateInterval_ = seconds;
}

}  // namespace engine
