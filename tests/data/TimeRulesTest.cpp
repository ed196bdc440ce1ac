/*
 * Checks the rules that depend on elapsed time: regeneration of command power and arena tickets,
 * expiry of dated items, and the daily login reward. No test reads the real clock; each passes
 * both the stored moment and the current one, so results are repeatable. The tables concentrate on
 * borders, such as one second or one tick before a change, and on clocks that were set back.
 */
#include <gtest/gtest.h>

#include "data/logics/ArenaTicketCalculator.h"
#include "data/logics/CommandPowerCalculator.h"
#include "data/logics/DailyLoginRewardAvailabilityChecker.h"
#include "data/logics/ExpirationChecker.h"

using namespace Vestrel;

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Vestrel::Common::Logics::DailyLoginRewardAvailabilityChecker;
using Vestrel::Common::Logics::ExpirationChecker;
using VestrelServer::Common::Logics::ArenaTicketCalculator;
using VestrelServer::Common::Logics::CommandPowerCalculator;

// The stored moment for both regeneration tables; After gives the moment at which the count is
// asked for.
const DateTime T0(2024, 3, 10, 12, 0, 0);

DateTime After(double seconds) { return T0.AddSeconds(seconds); }

TEST(CommandPowerRegeneration, OnePointPerSixMinutesUpToLevelPlus99) {
  struct Case {
    uint32_t lastPower;
    int64_t exp;
    double secondsLater;
    uint32_t now;
  };
  // The gain is the number of full 360 s steps, so 3599 s give 9. The sum stops at level + 99: a
  // day is 240 points, which level 80 cuts to 179, while 170 plus 5 stays below it. A stored value
  // already above the cap is returned as it is.
  const Case cases[] = {
      {99, 0, 360, 100},  // level 1: cap 100
      {99, 0, 720, 100},  // and 100 thereafter
      {0, 0, 359, 0},
      {0, 0, 360, 1},
      {0, 0, 3599, 9},
      {150, 0, 86400 * 30, 150},  // above the cap: kept, never grows
      {101, 80, 360, 101},        // level 2: cap 101
      {100, 80, 360, 101},
      {0, 2075529, 86400, 179},  // level 80: cap 179
      {170, 2075529, 1800, 175},
      {0, -5, 3600, 10},  // a negative EXP is level 1
      // A clock set back grants nothing: the stored value stays.
      {50, 0, -360, 50},
      {50, 0, -86400 * 365.0, 50},
      {0, 0, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandPowerCalculator::GetCurrentCommandPower(c.lastPower, c.exp, T0,
                                                             After(c.secondsLater)),
              c.now)
        << c.lastPower << " power, exp " << c.exp << ", " << c.secondsLater << " s later";
}

TEST(CommandPowerRegeneration, ASpanFromTheStartOfTheCalendarReachesTheCap) {
  // The longest span two dates can have must end at the level 1 cap, without wrapping around on
  // the way.
  EXPECT_EQ(CommandPowerCalculator::GetCurrentCommandPower(0, 0, DateTime::MinValue(),
                                                           DateTime::MaxValue()),
            100u);
}

TEST(ArenaTicketRegeneration, OnePerHourUpToTen) {
  struct Case {
    uint32_t lastCount;
    double secondsLater;
    uint32_t now;
  };
  // Full hours count, so 59 minutes add nothing. Unlike command power, a stored count above the
  // limit is cut, even with no time passed or with the clock set back: 15 becomes 10.
  const Case cases[] = {
      {3, 59 * 60, 3}, {3, 60 * 60, 4},      {0, 86400, 10}, {9, 7200, 10},
      {10, 0, 10},     {12, 0, 10},          {12, 3600, 10},  // above 10 is cut to 10
      {4, -3600, 4},   {4, -86400 * 3.0, 4},                  // a clock set back grants nothing
      {15, -3600, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        ArenaTicketCalculator::GetCurrentArenaTicketCount(c.lastCount, T0, After(c.secondsLater)),
        c.now)
        << c.lastCount << " tickets, " << c.secondsLater << " s later";
}

TEST(Expiry, ExpiredAtTheExactDueMoment) {
  const DateTime sent(2024, 2, 27, 9, 30, 0);
  const DateTime due = sent.AddDays(7);
  EXPECT_TRUE(ExpirationChecker::IsExpired(sent, due, 7));
  // The due moment itself already counts as expired; one tick earlier does not.
  EXPECT_FALSE(ExpirationChecker::IsExpired(sent, due.AddTicks(-1), 7));
  EXPECT_TRUE(ExpirationChecker::IsExpired(sent, due.AddTicks(1), 7));
  // With zero days the item is expired at the moment it is sent.
  EXPECT_TRUE(ExpirationChecker::IsExpired(sent, sent, 0));
  EXPECT_EQ(due, DateTime(2024, 3, 5, 9, 30, 0));  // across the leap day
}

TEST(Expiry, HoursLeftTruncatedTowardZero) {
  const DateTime sent(2024, 1, 1, 0, 0, 0);
  const DateTime due = sent.AddDays(1);
  // The first number is how far now lies past the due time in hours, the second the expected hours
  // left. Dropping the fraction gives 0 on both sides of the due moment, for -0.999 as well as
  // 0.5, so a result of 0 does not tell whether the item has expired.
  const std::pair<double, int32_t> cases[] = {
      {-1.9, 1}, {-1.0, 1}, {-0.999, 0}, {0.0, 0}, {0.5, 0}, {1.5, -1}, {-24.0, 24}, {-30.0, 30},
  };
  for (const auto& [hoursFromDue, left] : cases)
    EXPECT_EQ(ExpirationChecker::GetHoursLeft(sent, due.AddHours(hoursFromDue), 1), left)
        << "now = due + " << hoursFromDue << " h";
  // Thirty days are 720 hours, and a caller dividing by 24 gets the full 30 days back.
  EXPECT_EQ(ExpirationChecker::GetHoursLeft(sent, sent, 30) / 24, 30);
}

TEST(DailyLoginReward, TheDayChangesAt0500) {
  const DateTime yesterday0510(2024, 5, 1, 5, 10, 0);
  struct Case {
    DateTime last, now;
    bool available;
  };
  // A game day runs from 05:00 to 05:00, and the reward is available once now lies in a later one
  // than the last claim. A claim on May 1 at 04:00 belongs to April 30, so May 2 at 03:00, still
  // game day May 1, is a new day; a claim on May 2 at 00:30 shares that game day and is not.
  const Case cases[] = {
      {yesterday0510, DateTime(2024, 5, 2, 4, 59, 0), false},
      {yesterday0510, DateTime(2024, 5, 2, 4, 59, 59, 999), false},
      {yesterday0510, DateTime(2024, 5, 2, 5, 0, 0), true},
      {yesterday0510, DateTime(2024, 5, 2, 23, 59, 0), true},
      {DateTime(2024, 5, 2, 5, 0, 0), DateTime(2024, 5, 2, 12, 0, 0), false},  // at the boundary
      {DateTime(2024, 5, 2, 4, 59, 59), DateTime(2024, 5, 2, 12, 0, 0), true},
      {DateTime(2024, 5, 2, 0, 30, 0), DateTime(2024, 5, 2, 3, 0, 0), false},  // same game day
      {DateTime(2024, 5, 1, 4, 0, 0), DateTime(2024, 5, 2, 3, 0, 0), true},
      {DateTime(2024, 2, 29, 6, 0, 0), DateTime(2024, 3, 1, 4, 0, 0), false},  // across a month
      {DateTime(2023, 12, 31, 4, 0, 0), DateTime(2024, 1, 1, 0, 0, 0), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyLoginRewardAvailabilityChecker::IsAvailable(c.last, c.now), c.available)
        << "last " << c.last.ToIsoString() << ", now " << c.now.ToIsoString();
}

}  // namespace
