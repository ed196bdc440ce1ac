#pragma once
// Whether today's login reward can still be taken. The day changes at 05:00: hours 0 to 4 belong
// to the previous day.

#include "engine/assets/DateTime.h"

namespace Vestrel::Common::Logics {

class DailyLoginRewardAvailabilityChecker {
 public:
  static constexpr int DAY_CHANGE_HOUR = 5;

  // True when `lastReceivedTime` is earlier than the start of the current day: today at 05:00
  // when `now` is at 05:00 or later, otherwise yesterday at 05:00.
  static bool IsAvailable(const engine::DateTime& lastReceivedTime, const engine::DateTime& now);
};

}  // namespace Vestrel::Common::Logics
