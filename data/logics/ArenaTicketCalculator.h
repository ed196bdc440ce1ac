#pragma once
// Arena tickets come back at one per hour up to 10.

#include <cstdint>

#include "engine/assets/DateTime.h"

namespace VestrelServer::Common::Logics {

class ArenaTicketCalculator {
 public:
  static constexpr double SECONDS_PER_TICKET = 3600;

  // The tickets now, from `lastCount` stored at `lastUseTime`, never above 10 (a stored count above
  // 10 is cut to 10). A `now` before `lastUseTime` grants nothing.
  static uint32_t GetCurrentArenaTicketCount(uint32_t lastCount,
                                             const engine::DateTime& lastUseTime,
                                             const engine::DateTime& now);
};

}  // namespace VestrelServer::Common::Logics
