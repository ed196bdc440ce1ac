#pragma once
// Command power comes back at one point per 6 minutes up to a cap of level + 99. The value is
// stored with the time of its last use; the current value is derived from them.

#include <cstdint>

#include "engine/assets/DateTime.h"

namespace VestrelServer::Common::Logics {

class CommandPowerCalculator {
 public:
  static constexpr double SECONDS_PER_POINT = 360;

  // The command power now, from `lastPower` stored at `lastUseTime` and the player's EXP. Power
  // above the cap (from items or rewards) stays as it is and does not grow. A `now` before
  // `lastUseTime` (a clock set back) grants nothing.
  static uint32_t GetCurrentCommandPower(uint32_t lastPower, int64_t exp,
                                         const engine::DateTime& lastUseTime,
                                         const engine::DateTime& now);
};

}  // namespace VestrelServer::Common::Logics
