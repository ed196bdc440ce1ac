// Regeneration of command power and arena tickets over time.

#include <algorithm>
#include <cmath>

#include "data/logics/ArenaTicketCalculator.h"
#include "data/logics/CommandPowerCalculator.h"
#include "data/logics/GameConstants.h"
#include "data/logics/Utility.h"

namespace VestrelServer::Common::Logics {

namespace {

// min(cap, stored + whole periods elapsed), the periods counted in double precision. A negative
// span (now before the last use) counts as no periods: the server's rule would subtract them and,
// below zero, wrap round to the cap.
uint32_t Regenerate(uint32_t stored, uint32_t cap, const engine::DateTime& lastUseTime,
                    const engine::DateTime& now, double secondsPerPeriod) {
  const double periods = std::floor((now - lastUseTime).TotalSeconds() / secondsPerPeriod);
  if (!(periods > 0)) return std::min(stored, cap);
  if (stored >= cap || periods >= static_cast<double>(cap - stored)) return cap;
  return stored + static_cast<uint32_t>(periods);
}

}  // namespace

uint32_t CommandPowerCalculator::GetCurrentCommandPower(uint32_t lastPower, int64_t exp,
                                                        const engine::DateTime& lastUseTime,
                                                        const engine::DateTime& now) {
  const uint32_t cap = Vestrel::Common::Logics::Utility::GetLevel(exp) +
                       (Constants::GameConstants::BaseMaxCommandPower - 1);
  if (lastPower > cap) return lastPower;
  return Regenerate(lastPower, cap, lastUseTime, now, SECONDS_PER_POINT);
}

uint32_t ArenaTicketCalculator::GetCurrentArenaTicketCount(uint32_t lastCount,
                                                           const engine::DateTime& lastUseTime,
                                                           const engine::DateTime& now) {
  return Regenerate(lastCount, Constants::GameConstants::MaxArenaTicketCount, lastUseTime, now,
                    SECONDS_PER_TICKET);
}

}  // namespace VestrelServer::Common::Logics
