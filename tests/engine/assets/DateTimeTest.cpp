/*
 * Exercises date-times and time spans from text to ticks and back: ISO parsing and printing,
 * calendar arithmetic, zone conversion, file times and JSON. Tests that need a known local zone
 * run in a fixture that sets the process's TZ variable before the test body and restores it
 * afterwards, since an offset in a text is turned into local time. Most tests walk a table of rows
 * through one loop and print the row's text or date on failure, so a new case is usually one more
 * row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/assets/DateTime.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Pins the local zone for a test (POSIX TZ rules need no zone database).
class ZoneTest : public ::testing::Test {
 protected:
  // Changes state of the whole process. The tzset call makes the C library read the new value, as
  // not every time function does so by itself. A test may call this again to switch zones midway,
  // and TearDown still restores the first value.
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // Unset and empty are kept apart, because restoring an unset variable as an empty text could
    // select another zone than the system's own.
    hadZone_ = old != nullptr;
    // The text is copied because the pointer from getenv may become invalid once setenv replaces
    // the variable.
    if (old) oldZone_ = old;
    UseZone("KST-9");  // UTC+9, no daylight saving
  }
  void TearDown() override {
    if (hadZone_)
      setenv("TZ", oldZone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string oldZone_;
};

using DateTimeIso = ZoneTest;

// Each text is already in the form the printer writes: no trailing zeros in the fraction, and an
// offset only where it matches the pinned zone. With another zone set, "03:04:05+09:00" would come
// back with different digits, although it names the same instant.
TEST_F(DateTimeIso, RoundTripsItsOwnText) {
  const char* texts[] = {
      "0001-01-01T00:00:00",          "9999-12-31T23:59:59.9999999",
      "2024-02-29T23:59:59.9999999Z", "2023-06-15T12:30:00.5Z",
      "2023-06-15T12:30:00.0000001Z", "2024-01-02T03:04:05+09:00",
      "1999-12-31T23:59:59.25+09:00",
  };
  for (const char* text : texts) {
    Result<DateTime> parsed = DateTime::Parse(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.errorMessage();
    EXPECT_EQ(parsed->ToIsoString(), text);
  }
}

// Shorter or looser spellings map to one canonical text. Offsets go through UTC: midnight at
// -01:30 is 01:30 UTC, which is 10:30 at UTC+9. Midnight on 1 January at +14:00 is 10:00 UTC on
// the day before, hence 19:00 on 31 December.
TEST_F(DateTimeIso, ReadsTheAcceptedForms) {
  struct Case {
    const char* text;
    const char* canonical;
    DateTimeKind kind;
  } cases[] = {
      {"2024-01-02", "2024-01-02T00:00:00", DateTimeKind::Unspecified},
      {"2024-01-02T03:04", "2024-01-02T03:04:00", DateTimeKind::Unspecified},
      {"2024-01-02 03:04:05", "2024-01-02T03:04:05", DateTimeKind::Unspecified},
      {"2024-01-02T03:04:05,5", "2024-01-02T03:04:05.5", DateTimeKind::Unspecified},
      // digits below one tick are dropped, not rounded
      {"2024-01-02T03:04:05.123456789Z", "2024-01-02T03:04:05.1234567Z", DateTimeKind::Utc},
      {"2024-01-02T03:04:05z", "2024-01-02T03:04:05Z", DateTimeKind::Utc},
      // an offset gives the same instant as local time (here UTC+9)
      {"2024-01-02T00:00:00+00:00", "2024-01-02T09:00:00+09:00", DateTimeKind::Local},
      {"2024-01-02T00:00:00-0130", "2024-01-02T10:30:00+09:00", DateTimeKind::Local},
      {"2024-01-02T18:00:00+09", "2024-01-02T18:00:00+09:00", DateTimeKind::Local},
      {"2024-01-01T00:00:00+14:00", "2023-12-31T19:00:00+09:00", DateTimeKind::Local},
  };
  for (const Case& c : cases) {
    Result<DateTime> parsed = DateTime::Parse(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.errorMessage();
    EXPECT_EQ(parsed->ToIsoString(), c.canonical) << c.text;
    EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
  }
}

// A well-formed number that is out of range gets another message than a malformed one, so each row
// pins the check that should refuse it. The last row is readable in every part, but its offset
// moves it one hour before the first representable time.
TEST(DateTimeParse, RejectsMalformedTextsAndSaysWhere) {
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"", "four-digit year"},
      {"2024-1-01", "two-digit month"},
      {"2024-13-01", "month out of range"},
      {"2023-02-29", "no such date"},
      {"0000-01-01", "no such date"},
      {"2024-01-01T24:00", "time out of range"},
      {"2024-01-01T10:60", "time out of range"},
      {"2024-01-01T10:00:00.", "digits after the decimal point"},
      {"2024-01-01T10:00:00Zjunk", "after the zone"},
      {"2024-01-01T10:00:00+15:00", "offset out of range"},
      {"2024-01-01T10:00:00+09:0", "offset minutes"},
      {"2024-01-01X10:00", "expected 'T'"},
      {"0001-01-01T00:00:00+01:00", "outside the calendar"},
  };
  for (const Case& c : cases) {
    Result<DateTime> parsed = DateTime::Parse(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.errorMessage().find(c.fragment), std::string::npos)
        << c.text << " -> " << parsed.errorMessage();
    // The position is expected for range errors too, not only for syntax errors.
    EXPECT_NE(parsed.errorMessage().find("at character"), std::string::npos);
  }
}

TEST(DateTimeCalendar, DayOfWeekOverTheCalendar) {
  struct Case {
    int y, m, d;
    DayOfWeek expected;
  } cases[] = {
      {1, 1, 1, DayOfWeek::Monday},      {1970, 1, 1, DayOfWeek::Thursday},
      {2000, 2, 29, DayOfWeek::Tuesday}, {2024, 1, 1, DayOfWeek::Monday},
      {2024, 3, 3, DayOfWeek::Sunday},   {2024, 3, 9, DayOfWeek::Saturday},
      {2025, 1, 2, DayOfWeek::Thursday}, {9999, 12, 31, DayOfWeek::Friday},
  };
  for (const Case& c : cases) {
    // The last second of the day is used so that a day count that rounds up instead of down would
    // give the next weekday and the next date.
    DateTime t(c.y, c.m, c.d, 23, 59, 59);
    EXPECT_EQ(t.DayOfWeek(), c.expected) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(23, 59, 59));
  }
}

// The day is kept if the target month has it, otherwise the month's last day is taken: 31 January
// plus one month is 29 February in 2024 but 28 February in 2023. Going back 13 months from January
// 2024 crosses two year borders and ends in December 2022.
TEST(DateTimeCalendar, MonthArithmeticKeepsTheDayOrMovesToTheMonthEnd) {
  struct Case {
    DateTime start;
    int months;
    DateTime expected;
  } cases[] = {
      {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
      {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
      {DateTime(2024, 12, 15, 4, 30, 0), 1, DateTime(2025, 1, 15, 4, 30, 0)},
      {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
      {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.start.AddMonths(c.months), c.expected) << c.start.ToIsoString() << " " << c.months;
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

  // 1900 is divisible by 100 but not by 400 and so is no leap year, while 2000 is one. Month 13
  // yields 0 days rather than an error, so callers can use the result as a validity check.
  struct Days {
    int year, month, days;
  } lengths[] = {{2024, 2, 29}, {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
                 {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}};
  for (const Days& d : lengths) EXPECT_EQ(DateTime::DaysInMonth(d.year, d.month), d.days);
}

TEST(DateTimeCalendar, AddingKeepsTheKindAndClampsAtTheEnds) {
  DateTime utc(2024, 12, 31, 23, 0, 0, DateTimeKind::Utc);
  // 23:00 plus 90 minutes crosses day, month and year at once, and the trailing Z shows that the
  // sum is still UTC.
  DateTime next = utc.AddHours(1.5);
  EXPECT_EQ(next.ToIsoString(), "2025-01-01T00:30:00Z");
  EXPECT_EQ(utc.AddSeconds(0.25).ToIsoString(), "2024-12-31T23:00:00.25Z");
  // 2024 has 366 days, so this lands on the same day and hour of 2023.
  EXPECT_EQ(utc.AddDays(-366).ToIsoString(), "2023-12-31T23:00:00Z");

  // Declared ahead of the out-of-range calls, whose messages it is searched for below.
  LogCapture log;
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddMonths(1), DateTime::MaxValue());
  // INT64_MIN has no positive counterpart, so a range check that negates the argument first would
  // overflow here.
  EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
  EXPECT_TRUE(log.Contains("clamped"));

  // The constructor has no way to return an error, so an impossible date becomes the minimum value
  // and leaves a log line.
  DateTime invalid(2023, 2, 29);
  EXPECT_EQ(invalid, DateTime::MinValue());
  EXPECT_TRUE(log.Contains("invalid date"));
}

TEST(DateTimeDifference, WholeAndFractionalParts) {
  DateTime a(2024, 3, 1, 4, 59, 30);
  DateTime b(2024, 3, 2, 6, 30, 0);
  // From 04:59:30 to 06:30:00 on the next day is 1 day, 1 hour, 30 minutes and 30 seconds, or
  // 86400 + 3600 + 1830 = 91830 seconds. Hours() is the part left after whole days, while
  // TotalHours() covers the whole span.
  TimeSpan span = b - a;
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 1);
  EXPECT_EQ(span.Minutes(), 30);
  EXPECT_EQ(span.Seconds(), 30);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 91830.0);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 25.508333333333333);

  TimeSpan back = a - b;  // negative spans carry the sign in every part
  EXPECT_EQ(back.Days(), -1);
  EXPECT_EQ(back.Hours(), -1);
  EXPECT_EQ(back.Minutes(), -30);
  EXPECT_DOUBLE_EQ(back.TotalHours(), -25.508333333333333);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
  // The total keeps its fraction and the cast cuts it off, so 1.9 hours count as 1 and not 2.
  EXPECT_EQ(static_cast<int>(TimeSpan::FromHours(1.9).TotalHours()), 1);
  EXPECT_EQ(DateTime::MaxValue() - DateTime::MinValue(), TimeSpan(DateTime::MAX_TICKS));
}

using DateTimeZones = ZoneTest;

// In POSIX rules the sign is reversed: "KST-9" is nine hours ahead of UTC and "EST5EDT" five
// behind. The July rows show daylight saving, where New York time is four hours behind, so 12:00
// UTC reads 08:00. Each row goes to local time, back to UTC, and through the local text.
TEST_F(DateTimeZones, ConvertsBetweenUtcAndLocalIncludingDaylightSaving) {
  struct Case {
    const char* zone;
    const char* utc;
    const char* local;
  } cases[] = {
      {"KST-9", "2024-01-01T15:00:00Z", "2024-01-02T00:00:00+09:00"},
      {"UTC0", "2024-01-01T15:00:00Z", "2024-01-01T15:00:00+00:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-01-15T12:00:00Z", "2024-01-15T13:00:00+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-07-01T12:00:00Z", "2024-07-01T14:00:00+02:00"},
      {"EST5EDT,M3.2.0,M11.1.0", "2024-07-01T12:00:00.5Z", "2024-07-01T08:00:00.5-04:00"},
  };
  for (const Case& c : cases) {
    // Replaces the fixture's default zone for this row, and must come before any conversion or
    // parsing of the row.
    UseZone(c.zone);
    DateTime utc = DateTime::Parse(c.utc).value();
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToIsoString(), c.local) << c.zone;
    EXPECT_EQ(local.ToUniversalTime(), utc) << c.zone;
    EXPECT_EQ(DateTime::Parse(c.local).value(), local) << c.zone;
  }
}

TEST_F(DateTimeZones, UnspecifiedTimesFollowTheServerRuntimeRules) {
  // Without a kind, each conversion assumes the time is in the other zone, so both move it by nine
  // hours in opposite directions.
  DateTime plain(2024, 1, 1, 12, 0, 0);
  EXPECT_EQ(plain.ToUniversalTime().ToIsoString(), "2024-01-01T03:00:00Z");   // taken as local
  EXPECT_EQ(plain.ToLocalTime().ToIsoString(), "2024-01-01T21:00:00+09:00");  // taken as UTC
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  // The clock is read twice, so the values may differ slightly. Five seconds allow for a slow
  // machine but still expose a missed zone conversion.
  EXPECT_LT((DateTime::Now().ToUniversalTime() - DateTime::UtcNow()).Duration(),
            TimeSpan::FromSeconds(5));
}

// File times count steps of 100 nanoseconds. From 1601 to 1970 there are 134774 days of
// 864000000000 steps, which gives 116444736000000000. 09:00 local time at UTC+9 is that same
// instant, and times before 1601 give 0 instead of a negative count.
TEST_F(DateTimeZones, FileTimesCountFrom1601InUtc) {
  struct Case {
    DateTime time;
    int64_t fileTime;
  } cases[] = {
      {DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc), 0},
      {DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), 116444736000000000},
      {DateTime(1970, 1, 1, 9, 0, 0, DateTimeKind::Local), 116444736000000000},
      {DateTime(2024, 5, 6, 7, 8, 9, 10, DateTimeKind::Utc), 133594528890100000},
      {DateTime(1600, 12, 31, 0, 0, 0, DateTimeKind::Utc), 0},  // before the epoch
  };
  for (const Case& c : cases) EXPECT_EQ(c.time.ToFileTime(), c.fileTime) << c.time.ToIsoString();
  DateTime t(2024, 5, 6, 7, 8, 9, 10, DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromFileTimeUtc(t.ToFileTime()), t);
  EXPECT_EQ(DateTime::FromFileTime(t.ToFileTime()).ToIsoString(), "2024-05-06T16:08:09.01+09:00");
  // Local time as a file name: only digits, so it sorts and never depends on the locale.
  EXPECT_EQ(std::to_string(DateTime(2024, 5, 6, 16, 8, 9, 10, DateTimeKind::Local).ToFileTime()),
            "133594528890100000");
}

// One constructor argument is a tick count, three are hours, minutes and seconds, and four or more
// start with days. A fraction is written with all seven digits, unlike in the ISO text of a
// date-time, and left out when it is zero.
TEST(TimeSpanText, FormatsAndParsesItsForm) {
  struct Case {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {TimeSpan(0), "00:00:00"},
      {TimeSpan(1, 2, 3), "01:02:03"},
      {TimeSpan(3, 4, 5, 6, 0), "3.04:05:06"},
      {TimeSpan::FromSeconds(-90.5), "-00:01:30.5000000"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    if (c.span != TimeSpan::MinValue()) {  // its magnitude has no positive twin
      EXPECT_EQ(TimeSpan::Parse(c.text).value(), c.span) << c.text;
    }
  }
  // A lone number means days, while two parts mean hours and minutes.
  EXPECT_EQ(TimeSpan::Parse("2").value(), TimeSpan(2, 0, 0, 0));
  EXPECT_EQ(TimeSpan::Parse("12:30").value(), TimeSpan(12, 30, 0));
  // Hours stop at 23 in this form, so a full day has to be written as "1.00:00:00". Dangling
  // separators and trailing spaces are refused as well.
  for (const char* bad : {"", "-", "1:2:3:4", "24:00:00", "01:60", "x", "1.", "01:02:03.", "1:2 "})
    EXPECT_FALSE(TimeSpan::Parse(bad)) << bad;
}

// Results beyond the 64-bit range stop at the nearest end. NaN lies in no direction and becomes
// zero.
TEST(TimeSpanArithmetic, SaturatesInsteadOfWrapping) {
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan(0));
}

TEST(DateTimeJson, TimesAreIsoTextsAndMayBeNullWhenOptional) {
  Result<std::vector<DateTime>> list =
      FromJson<std::vector<DateTime>>(R"(["2024-01-02T03:04:05Z", "2024-01-02"])");
  ASSERT_TRUE(list) << list.errorMessage();
  EXPECT_EQ(ToJson(list.value()), R"(["2024-01-02T03:04:05Z","2024-01-02T00:00:00"])");

  Result<std::optional<DateTime>> none = FromJson<std::optional<DateTime>>("null");
  // Two layers are checked: the read succeeded, and the optional it produced is empty.
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());

  // The text is well formed but February has no 30th, so the date parser's refusal has to surface
  // with the source name and the list index.
  Result<std::vector<DateTime>> bad =
      FromJson<std::vector<DateTime>>(R"(["2024-02-30"])", "x.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.errorMessage().find("x.json: at [0]: cannot read the date-time"), std::string::npos)
      << bad.errorMessage();
  EXPECT_FALSE(FromJson<DateTime>("null"));  // a time that may be absent is an optional
  EXPECT_EQ(ToJson(TimeSpan(1, 2, 3)), R"("01:02:03")");
  EXPECT_EQ(FromJson<TimeSpan>(R"("1.00:00:00")").value(), TimeSpan(1, 0, 0, 0));
}

}  // namespace
}  // namespace engine
