// Expiry and the daily login boundary.

#include <cmath>

#include "data/logics/DailyLoginRewardAvailabilityChecker.h"
#include "data/logics/ExpirationChecker.h"

namespace Vestrel::Common::Logics {

namespace {

// Both ExpirationChecker methods start from this moment, so they agree on when a thing is due.
// Zero hours left does not mean expired: with 30 minutes to go, GetHoursLeft gives 0 while
// IsExpired is still false.
engine::DateTime DueMoment(const engine::DateTime& dateTime, uint32_t dueDays) {
  return dateTime.AddDays(static_cast<double>(dueDays));
}

}  // namespace

bool ExpirationChecker::IsExpired(const engine::DateTime& dateTime, const engine::DateTime& now,
                                  uint32_t dueDays) {
  return DueMoment(dateTime, dueDays) <= now;
}

int32_t ExpirationChecker::GetHoursLeft(const engine::DateTime& dateTime,
                                        const engine::DateTime& now, uint32_t dueDays) {
  // Within the calendar's range the hours fit 32 bits (under 88 million).
  return static_cast<int32_t>(std::trunc((DueMoment(dateTime, dueDays) - now).TotalHours()));
}

bool DailyLoginRewardAvailabilityChecker::IsAvailable(const engine::DateTime& lastReceivedTime,
                                                      const engine::DateTime& now) {
  engine::DateTime boundary = now.Date().AddHours(DAY_CHANGE_HOUR);
  // At 03:20 on the 10th, 05:00 on the 10th is still ahead, so the boundary steps back to the 9th.
  if (now.Hour() < DAY_CHANGE_HOUR) boundary = boundary.AddDays(-1);
  // Strict, so a reward taken exactly at 05:00 counts for the new day.
  return lastReceivedTime < boundary;
}

}  // namespace Vestrel::Common::Logics
