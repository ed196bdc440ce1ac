#pragma once
// DateTime: a calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00, with a
// kind that says which clock the ticks are on (UTC, the machine's local zone, or unspecified).
//
// Clocks: Now() and UtcNow() read the system calendar clock, not the engine's frame clock; the
// game's player clocks (server time + real seconds since start) are built on top by the client.
// Local time follows the C library's zone rules (the TZ variable), so tests can pin a zone.
//
// Comparisons and differences look at the ticks only, whatever the kinds (convert first when the
// kinds differ). Results outside 0001-01-01 .. 9999-12-31 are clamped to the range and logged;
// nothing wraps. Text forms never depend on the locale.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/TimeSpan.h"
#include "engine/core/Result.h"
#include "engine/core/ValueTraits.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t MIN_TICKS = 0;
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks from 0001-01-01 to the epochs of Unix time and of file times.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
  static constexpr int64_t FILE_TIME_EPOCH_TICKS = 504'911'232'000'000'000;

  constexpr DateTime() = default;  // 0001-01-01 00:00:00, unspecified
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // An invalid date or time (month 13, 30 February, hour 24 ...) is API misuse: it is logged and
  // gives MinValue() of that kind. Use IsValid to check outside data first.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
      : DateTime(year, month, day, hour, minute, second, 0, kind) {}

  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  static DateTime Now();     // local
  static DateTime UtcNow();  // UTC
  static DateTime Today();   // local, at midnight
  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MAX_TICKS); }

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfYear() const;  // 1..366
  engine::DayOfWeek DayOfWeek() const;
  DateTime Date() const;       // the same day at 00:00, same kind
  TimeSpan TimeOfDay() const;  // since midnight

  // Fractional amounts are rounded to the nearest tick.
  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double ms) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar months and years: the day is kept, or moved back to the last day of a shorter month
  // (31 January + 1 month = 28 or 29 February).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  TimeSpan operator-(const DateTime& other) const;
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  // Conversions between clocks. As in the server's runtime, an unspecified time is taken as local
  // by ToUniversalTime and as UTC by ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
    value.kind_ = kind;
    return value;
  }
  // The local zone's offset from UTC at this instant (zero for UTC times).
  TimeSpan UtcOffset() const;

  // File time: 100-ns intervals since 1601-01-01 00:00 UTC (local and unspecified times are
  // converted to UTC first). Times before 1601 give 0. FromFileTime gives local time.
  int64_t ToFileTime() const;
  static DateTime FromFileTime(int64_t fileTime);
  static DateTime FromFileTimeUtc(int64_t fileTime);

  // ISO 8601 round-trip text, "yyyy-MM-ddTHH:mm:ss[.fffffff]" with trailing zeros of the fraction
  // dropped, then "Z" for UTC, "+hh:mm"/"-hh:mm" for local, nothing for unspecified.
  std::string ToIsoString() const;
  std::string ToString() const { return ToIsoString(); }
  // Reads "yyyy-MM-dd", optionally followed by 'T' (or a space) and "HH:mm[:ss[.f...]]", and an
  // optional zone: "Z" gives a UTC time; an offset ("+09:00", "+0900", "+09") gives the same
  // instant as local time; no zone gives an unspecified time. Errors say what and where.
  static Result<DateTime> Parse(std::string_view text);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Fields of these types read and write their text forms: ISO 8601 for DateTime, "[-][d.]hh:mm:ss"
// for TimeSpan. A time that may be absent is a std::optional<DateTime> (null in JSON).
template <>
struct ValueTraits<DateTime> : ScalarTraits<DateTime> {
  static std::string ToText(const DateTime& v) { return v.ToIsoString(); }
  static bool ReadJson(const Json& j, DateTime& v, JsonReader& r);
  static void WriteJson(const DateTime& v, JsonWriter& w) { w.String(v.ToIsoString()); }
};
template <>
struct ValueTraits<TimeSpan> : ScalarTraits<TimeSpan> {
  static std::string ToText(const TimeSpan& v) { return v.ToString(); }
  static bool ReadJson(const Json& j, TimeSpan& v, JsonReader& r);
  static void WriteJson(const TimeSpan& v, JsonWriter& w) { w.String(v.ToString()); }
};

}  // namespace engine
