#pragma once
// Whether a dated thing (a mail) has expired `dueDays` days after its date, and how many hours it
// has left.

#include <cstdint>

#include "engine/assets/DateTime.h"

namespace Vestrel::Common::Logics {

class ExpirationChecker {
 public:
  // True when the due moment (dateTime + dueDays days) is not later than `now`: expired at the
  // exact moment.
  static bool IsExpired(const engine::DateTime& dateTime, const engine::DateTime& now,
                        uint32_t dueDays);
  // Hours from `now` to the due moment, truncated toward zero (1.9 -> 1, -0.5 -> 0, -1.5 -> -1).
  static int32_t GetHoursLeft(const engine::DateTime& dateTime, const engine::DateTime& now,
                              uint32_t dueDays);
};

}  // namespace Vestrel::Common::Logics
