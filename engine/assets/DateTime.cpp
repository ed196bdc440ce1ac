/*
 * Does calendar arithmetic, time zone conversion, and text reading and writing on a signed 64-bit
 * count of 100 ns ticks. Dates pass through a day count: TicksFromDate turns year, month and day
 * into ticks, and CivilOf turns ticks back into those fields. Results that could leave the
 * calendar go through Clamp, while spans saturate at the int64 limits instead. The kind matters
 * only where clocks meet: conversions go through UTC ticks and ask the C library for the zone
 * rules, so they depend on the process's zone setting. Parsing builds plain ticks first and
 * applies the zone last.
 */
#include "engine/assets/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int64_t TPS = TimeSpan::TICKS_PER_SECOND;
constexpr int64_t TPD = TimeSpan::TICKS_PER_DAY;
constexpr int64_t DAYS_TO_UNIX_EPOCH = DateTime::UNIX_EPOCH_TICKS / TPD;  // 719162

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months of the previous year, which puts the leap day at the very
  // end of a year that starts in March.
  y -= m <= 2;
  // Eras are blocks of 400 years. Subtracting 399 first makes the truncating division round down
  // for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31, May gives (153
  // * 2 + 2) / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
  // 1970-01-01: era 4, yoe 369, doy 306, doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

// Undoes DaysFromCivil step by step. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is
// 1 January of 1969 + 1.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 would otherwise give 146000 / 365 = 400, a year past the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the year before, so the calendar year is one higher for
  // them.
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// Does not check the date; callers validate it first. 0001-01-01 gives 0.
int64_t TicksFromDate(int year, int month, int day) {
  return (DaysFromCivil(year, month, day) + DAYS_TO_UNIX_EPOCH) * TPD;
}

// The division truncates, so ticks must not be negative, or the time of day would push the result
// onto the wrong day.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TPD - DAYS_TO_UNIX_EPOCH); }

// `what` names the operation in the warning; a value already in range passes silently.
int64_t Clamp(int64_t ticks, const char* what) {
  if (ticks < DateTime::MIN_TICKS || ticks > DateTime::MAX_TICKS) {
    Log::Warning(Str("DateTime: ", what, " leaves the range 0001-01-01 .. 9999-12-31; clamped"));
    return ticks < DateTime::MIN_TICKS ? DateTime::MIN_TICKS : DateTime::MAX_TICKS;
  }
  return ticks;
}

// `ticks` + `delta` clamped to the calendar range, without signed overflow.
int64_t AddClamped(int64_t ticks, int64_t delta, const char* what) {
  int64_t sum;
  // A sum overflows only when both operands have the same sign, so the sign of delta tells which
  // end was passed. Clamp then brings it to the calendar limit.
  if (__builtin_add_overflow(ticks, delta, &sum)) sum = delta < 0 ? INT64_MIN : INT64_MAX;
  return Clamp(sum, what);
}

// A double amount of `unit` ticks, rounded to the nearest tick, saturated to the int64 range.
int64_t RoundTicks(double amount, int64_t unit) {
  // A double holds every whole number only up to 2^53, about 28.5 years in ticks; larger amounts
  // may land on a neighbouring tick.
  const double ticks = std::round(amount * static_cast<double>(unit));
  // NaN fails both comparisons below and would reach the integer cast, which is undefined for it.
  if (std::isnan(ticks)) return 0;
  // The literal is 2^63. INT64_MAX itself has no exact double, so the test must be >= to keep 2^63
  // out of the cast.
  if (ticks >= 9.2233720368547758e18) return INT64_MAX;
  if (ticks <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(ticks);
}

// Rounds toward minus infinity where C++ truncates toward zero: -1 by 12 gives -1, not 0. Callers
// need this for month indexes and for instants before 1970.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Offset of local time from UTC, in seconds, at the UTC instant `unixSeconds`.
int64_t LocalOffsetAtUtc(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // If the C library cannot convert the instant, local time is treated as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

// UTC ticks of a local wall-clock time (mktime decides gaps and overlaps of daylight saving).
int64_t LocalTicksToUtc(int64_t localTicks) {
  const Civil c = CivilOf(localTicks);
  const int64_t secondsOfDay = (localTicks % TPD) / TPS;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0.
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = static_cast<int>(secondsOfDay / 3600);
  tm.tm_min = static_cast<int>(secondsOfDay / 60 % 60);
  tm.tm_sec = static_cast<int>(secondsOfDay % 60);
  // A negative value makes mktime work out from the zone rules whether daylight saving applies.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) {
    // Outside what the C library can convert: fall back to the zone's current offset.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return localTicks - LocalOffsetAtUtc(now) * TPS;
  }
  // mktime works in whole seconds, so the part below a second is carried around it and added back.
  const int64_t subSecond = localTicks % TPS;
  return static_cast<int64_t>(t) * TPS + DateTime::UNIX_EPOCH_TICKS + subSecond;
}

int64_t UtcTicksToLocal(int64_t utcTicks) {
  // Rounding down keeps the second right before 1970: half a second before the epoch belongs to
  // second -1, not 0.
  const int64_t unixSeconds = FloorDiv(utcTicks - DateTime::UNIX_EPOCH_TICKS, TPS);
  return utcTicks + LocalOffsetAtUtc(unixSeconds) * TPS;
}

int64_t SystemUtcTicks() {
  using namespace std::chrono;
  // The system clock counts from the Unix epoch; 100 ns make one tick.
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime::UNIX_EPOCH_TICKS + since / 100;
}

// Digits come out lowest first into the buffer and are then copied in reverse. The value must not
// be negative. Width is a minimum: 5 at width 2 gives "05", while a longer number is written
// whole.
void AppendDigits(std::string& out, int64_t value, int width) {
  char buffer[24];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || n < width);
  while (n > 0) out += buffer[--n];
}

// A small cursor over the text being parsed, so each error can name its position.
struct Cursor {
  // A view, so the text must outlive the cursor.
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  // Gives a null character at the end, so Eat fails there for any visible character without its
  // own check.
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  // Moves only on a match, so callers can try alternatives in turn.
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
  // Exactly `count` decimal digits.
  bool Digits(int count, int& value) {
    // The length is checked before any character is read. On failure neither pos nor value
    // changes, so the error points at the start of the field.
    if (pos + count > text.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
      char c = text[pos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    value = v;
    pos += count;
    return true;
  }
  Error Fail(std::string_view what) const {
    // Positions are reported counting from 1.
    return Error{Str("cannot read the date-time \"", text, "\": ", what, " at character ", pos + 1),
                 ErrorKind::Malformed};
  }
};

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind)
    : ticks_(Clamp(ticks, "a tick count")), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  if (!IsValid(year, month, day, hour, minute, second, millisecond)) {
    Log::Error(Str("DateTime: invalid date or time ", year, "-", month, "-", day, " ", hour, ":",
                   minute, ":", second, ".", millisecond));
    ticks_ = 0;
    return;
  }
  // The fields were validated above, so the sum stays inside the calendar and needs no Clamp.
  ticks_ = TicksFromDate(year, month, day) + hour * TimeSpan::TICKS_PER_HOUR +
           minute * TimeSpan::TICKS_PER_MINUTE + second * TPS +
           millisecond * TimeSpan::TICKS_PER_MILLISECOND;
}

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Second 60 is refused, so leap seconds cannot be represented.
bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second,
                       int millisecond) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::UtcNow() { return DateTime(SystemUtcTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() {
  // The offset is looked up for this very instant, so daylight saving is included.
  return DateTime(UtcTicksToLocal(SystemUtcTicks()), DateTimeKind::Local);
}
DateTime DateTime::Today() { return Now().Date(); }

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % TPD / TimeSpan::TICKS_PER_HOUR); }
// A day is a whole number of minutes, so the day part drops out with % 60; the smaller units work
// the same way.
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MINUTE % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TPS % 60); }
int DateTime::Millisecond() const {
  return static_cast<int>(ticks_ / TimeSpan::TICKS_PER_MILLISECOND % 1000);
}
// Subtracts the day number of 1 January of the same year; adding 1 makes that day number 1.
int DateTime::DayOfYear() const {
  const int year = Year();
  return static_cast<int>(ticks_ / TPD - TicksFromDate(year, 1, 1) / TPD) + 1;
}
// Day 0 gives (0 + 1) % 7 = 1, Monday. For 1970-01-01, (719162 + 1) % 7 = 4, Thursday.
engine::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / TPD + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TPD, kind_); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TPD); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
DateTime DateTime::AddTicks(int64_t ticks) const {
  // Copying keeps the kind; the ticks are assigned directly because AddClamped has already limited
  // them.
  DateTime out = *this;
  out.ticks_ = AddClamped(ticks_, ticks, "an addition");
  return out;
}
DateTime DateTime::AddMilliseconds(double ms) const {
  return AddTicks(RoundTicks(ms, TimeSpan::TICKS_PER_MILLISECOND));
}
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(RoundTicks(seconds, TPS)); }
DateTime DateTime::AddMinutes(double minutes) const {
  return AddTicks(RoundTicks(minutes, TimeSpan::TICKS_PER_MINUTE));
}
DateTime DateTime::AddHours(double hours) const {
  return AddTicks(RoundTicks(hours, TimeSpan::TICKS_PER_HOUR));
}
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundTicks(days, TPD)); }

DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilOf(ticks_);
  // Months are counted in one running index, 64 bits wide so that even extreme arguments cannot
  // overflow. January 2024 plus 1 is 2024 * 12 + 0 + 1 = 24289, which splits into year 2024 and
  // remainder 1, February.
  const int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
  // Rounding down keeps the remainder within 0..11 even when the index is negative.
  const int64_t year = FloorDiv(index, 12);
  if (year < 1 || year > 9999) {
    Log::Warning("DateTime: adding months leaves the range 0001-01-01 .. 9999-12-31; clamped");
    // The result is the very end of the range; day and time of day are not kept.
    return DateTime(year < 1 ? MIN_TICKS : MAX_TICKS, kind_);
  }
  const int month = static_cast<int>(index - year * 12) + 1;
  // 31 January 2024 plus one month becomes the 29th.
  const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
  DateTime out = *this;
  out.ticks_ = TicksFromDate(static_cast<int>(year), month, day) + ticks_ % TPD;
  return out;
}
DateTime DateTime::AddYears(int years) const {
  // Keeps years * 12 within int. 10000 years already leaves the calendar from any date, so the
  // clamped result is the same as for a larger amount.
  if (years > 10000 || years < -10000) years = years > 0 ? 10000 : -10000;
  return AddMonths(years * 12);
}

TimeSpan DateTime::operator-(const DateTime& other) const {
  return TimeSpan(ticks_ - other.ticks_);  // both lie in 0 .. MAX_TICKS: no overflow
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Clamping here names the conversion in the warning; the constructor's own check then finds the
  // value in range.
  return DateTime(Clamp(LocalTicksToUtc(ticks_), "a conversion to UTC"), DateTimeKind::Utc);
}
DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(Clamp(UtcTicksToLocal(ticks_), "a conversion to local time"),
                  DateTimeKind::Local);
}
TimeSpan DateTime::UtcOffset() const {
  switch (kind_) {
    case DateTimeKind::Utc: return TimeSpan(0);
    case DateTimeKind::Local:
    // Local minus UTC, so positive east of Greenwich. It uses the unclamped conversion, so the
    // offset stays right close to the ends of the calendar.
    case DateTimeKind::Unspecified: return TimeSpan(ticks_ - LocalTicksToUtc(ticks_));
  }
  return TimeSpan(0);
}

int64_t DateTime::ToFileTime() const {
  const int64_t utc = ToUniversalTime().ticks_;
  return utc < FILE_TIME_EPOCH_TICKS ? 0 : utc - FILE_TIME_EPOCH_TICKS;
}
DateTime DateTime::FromFileTimeUtc(int64_t fileTime) {
  if (fileTime < 0) fileTime = 0;
  // A huge file time ends at the calendar's maximum instead of overflowing; negative ones were
  // raised to 1601 above.
  return DateTime(AddClamped(FILE_TIME_EPOCH_TICKS, fileTime, "a file time"), DateTimeKind::Utc);
}
DateTime DateTime::FromFileTime(int64_t fileTime) {
  return FromFileTimeUtc(fileTime).ToLocalTime();
}

std::string DateTime::ToIsoString() const {
  const Civil c = CivilOf(ticks_);
  std::string out;
  // The longest text: 19 characters of date and time, 8 of fraction, 6 of offset.
  out.reserve(33);
  AppendDigits(out, c.year, 4);
  out += '-';
  AppendDigits(out, c.month, 2);
  out += '-';
  AppendDigits(out, c.day, 2);
  out += 'T';
  AppendDigits(out, Hour(), 2);
  out += ':';
  AppendDigits(out, Minute(), 2);
  out += ':';
  AppendDigits(out, Second(), 2);
  int64_t fraction = ticks_ % TPS;
  if (fraction != 0) {
    int digits = 7;
    // Dropping zeros must also reduce the width, or leading zeros would be wrong: 0.05 s is 500000
    // ticks, which becomes 5 at width 2, written ".05". The loop ends because fraction is not 0.
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += '.';
    AppendDigits(out, fraction, digits);
  }
  if (kind_ == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    const int64_t minutes = UtcOffset().Ticks() / TimeSpan::TICKS_PER_MINUTE;
    // The sign is written apart because AppendDigits takes no negative values: -210 minutes gives
    // "-03:30".
    out += minutes < 0 ? '-' : '+';
    AppendDigits(out, std::abs(minutes) / 60, 2);
    out += ':';
    AppendDigits(out, std::abs(minutes) % 60, 2);
  }
  return out;
}

Result<DateTime> DateTime::Parse(std::string_view text) {
  Cursor in{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!in.Digits(4, year)) return in.Fail("expected a four-digit year");
  if (!in.Eat('-')) return in.Fail("expected '-'");
  if (!in.Digits(2, month)) return in.Fail("expected a two-digit month");
  if (!in.Eat('-')) return in.Fail("expected '-'");
  if (!in.Digits(2, day)) return in.Fail("expected a two-digit day");
  if (month < 1 || month > 12) return in.Fail("month out of range");
  // The day is checked against its month and year, so 29 February passes only in leap years.
  if (year < 1 || day < 1 || day > DaysInMonth(year, month)) return in.Fail("no such date");
  int64_t fraction = 0;
  // A date alone means midnight. A zone is accepted only after a time.
  if (!in.AtEnd()) {
    if (!in.Eat('T') && !in.Eat(' ')) return in.Fail("expected 'T' before the time");
    if (!in.Digits(2, hour)) return in.Fail("expected a two-digit hour");
    if (!in.Eat(':')) return in.Fail("expected ':'");
    if (!in.Digits(2, minute)) return in.Fail("expected two-digit minutes");
    if (in.Eat(':')) {
      if (!in.Digits(2, second)) return in.Fail("expected two-digit seconds");
      if (in.Eat('.') || in.Eat(',')) {
        int digits = 0;
        while (!in.AtEnd() && in.Peek() >= '0' && in.Peek() <= '9') {
          // Digits past the seventh are below one tick; they are dropped.
          if (digits < 7) fraction = fraction * 10 + (in.Peek() - '0');
          // Counts the dropped digits too, so the padding below is skipped when seven or more were
          // given.
          ++digits;
          ++in.pos;
        }
        if (digits == 0) return in.Fail("expected digits after the decimal point");
        // Scales to ticks: ".5" reads as 5 and takes six more zeros, 5000000.
        for (int d = digits; d < 7; ++d) fraction *= 10;
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return in.Fail("time out of range");
  }
  int64_t ticks = TicksFromDate(year, month, day) + hour * TimeSpan::TICKS_PER_HOUR +
                  minute * TimeSpan::TICKS_PER_MINUTE + second * TPS + fraction;
  if (in.AtEnd()) return DateTime(ticks, DateTimeKind::Unspecified);
  if (in.Eat('Z') || in.Eat('z')) {
    if (!in.AtEnd()) return in.Fail("unexpected text after the zone");
    return DateTime(ticks, DateTimeKind::Utc);
  }
  const char sign = in.Peek();
  if (sign != '+' && sign != '-') return in.Fail("expected a zone ('Z' or an offset)");
  ++in.pos;
  int offsetHours = 0, offsetMinutes = 0;
  if (!in.Digits(2, offsetHours)) return in.Fail("expected a two-digit offset hour");
  if (!in.AtEnd()) {
    // The colon is optional, so the result of Eat is ignored on purpose.
    in.Eat(':');
    if (!in.Digits(2, offsetMinutes)) return in.Fail("expected two-digit offset minutes");
  }
  if (!in.AtEnd()) return in.Fail("unexpected text after the offset");
  if (offsetHours > 14 || offsetMinutes > 59 || (offsetHours == 14 && offsetMinutes > 0))
    return in.Fail("offset out of range");
  int64_t offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TICKS_PER_MINUTE;
  // Local time is UTC plus the offset, so the offset is taken away: 09:00+09:00 is 00:00 UTC.
  const int64_t utc = sign == '+' ? ticks - offset : ticks + offset;
  // Input outside the calendar is an error here, whereas arithmetic clamps.
  if (utc < MIN_TICKS || utc > MAX_TICKS) return in.Fail("the instant lies outside the calendar");
  // The time is moved to this machine's zone; the offset written in the text is not kept.
  return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// --- TimeSpan ---

namespace {
TimeSpan SpanFrom(double amount, int64_t unit) { return TimeSpan(RoundTicks(amount, unit)); }

// Stops at the int64 limits, not at the calendar's, since a span is not a date.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}
}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return SpanFrom(ms, TICKS_PER_MILLISECOND); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFrom(seconds, TICKS_PER_SECOND); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanFrom(minutes, TICKS_PER_MINUTE); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFrom(hours, TICKS_PER_HOUR); }
TimeSpan TimeSpan::FromDays(double days) { return SpanFrom(days, TICKS_PER_DAY); }

TimeSpan TimeSpan::Duration() const {
  // INT64_MIN has no positive counterpart and negating it would overflow, so it maps to INT64_MAX.
  return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : (ticks_ < 0 ? -ticks_ : ticks_));
}
TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(SaturatingAdd(ticks_, other.ticks_));
}
TimeSpan TimeSpan::operator-(TimeSpan other) const { return *this + (-other); }
TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_); }

std::string TimeSpan::ToString() const {
  std::string out;
  // Work on the magnitude as unsigned, so MinValue has a text too.
  uint64_t magnitude =
      ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  if (ticks_ < 0) out += '-';
  const uint64_t days = magnitude / TICKS_PER_DAY;
  const uint64_t rest = magnitude % TICKS_PER_DAY;
  if (days) {
    out += std::to_string(days);
    out += '.';
  }
  AppendDigits(out, static_cast<int64_t>(rest / TICKS_PER_HOUR), 2);
  out += ':';
  AppendDigits(out, static_cast<int64_t>(rest / TICKS_PER_MINUTE % 60), 2);
  out += ':';
  AppendDigits(out, static_cast<int64_t>(rest / TICKS_PER_SECOND % 60), 2);
  // Unlike ToIsoString, this writes all seven digits: half a second is ".5000000".
  if (const uint64_t fraction = rest % TICKS_PER_SECOND) {
    out += '.';
    AppendDigits(out, static_cast<int64_t>(fraction), 7);
  }
  return out;
}

Result<TimeSpan> TimeSpan::Parse(std::string_view text) {
  auto fail = [&](std::string_view what) {
    return Error{Str("cannot read the time span \"", text, "\": ", what), ErrorKind::Malformed};
  };
  size_t pos = 0;
  // Reads at most maxDigits and leaves the rest for the next check: in "1:234" the minutes are 23
  // and the 4 is refused as unexpected text. The limits also keep the value from overflowing.
  auto number = [&](uint64_t& value, int maxDigits) {
    int digits = 0;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
      value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
      ++pos;
      ++digits;
    }
    return digits > 0;
  };
  const bool negative = pos < text.size() && text[pos] == '-';
  if (negative) ++pos;
  uint64_t first = 0;
  // Whether this is days or hours depends on what follows: "5" is five days, "5:00" five hours,
  // "5.00:00" five days again.
  if (!number(first, 8)) return fail("expected a number");
  uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  if (pos == text.size()) {
    days = first;
  } else {
    if (text[pos] == '.') {
      days = first;
      ++pos;
      if (!number(hours, 2)) return fail("expected hours after the days");
    } else {
      hours = first;
    }
    if (pos >= text.size() || text[pos] != ':') return fail("expected ':' after the hours");
    ++pos;
    if (!number(minutes, 2)) return fail("expected minutes");
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!number(seconds, 2)) return fail("expected seconds");
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const size_t start = pos;
        if (!number(fraction, 7)) return fail("expected digits after the decimal point");
        // Pads to seven digits by the number actually read, so ".05" becomes 500000 ticks.
        for (size_t d = pos - start; d < 7; ++d) fraction *= 10;
      }
    }
    if (pos != text.size()) return fail("unexpected text at the end");
    // Hours stop at 23 even without a day part; a full day is written "1.00:00", not "24:00".
    if (hours > 23 || minutes > 59 || seconds > 59) return fail("a part is out of range");
  }
  // Leaves one day of room below the int64 limit, so adding the time of day, always less than a
  // day, cannot overflow. The largest day count accepted is 10675198.
  if (days > static_cast<uint64_t>(INT64_MAX / TICKS_PER_DAY) - 1) return fail("too long");
  const int64_t ticks =
      static_cast<int64_t>(days) * TICKS_PER_DAY + static_cast<int64_t>(hours) * TICKS_PER_HOUR +
      static_cast<int64_t>(minutes) * TICKS_PER_MINUTE +
      static_cast<int64_t>(seconds) * TICKS_PER_SECOND + static_cast<int64_t>(fraction);
  // The magnitude is below INT64_MAX, so the negation cannot overflow.
  return TimeSpan(negative ? -ticks : ticks);
}

// --- JSON ---

bool ValueTraits<DateTime>::ReadJson(const Json& j, DateTime& v, JsonReader& r) {
  if (!j.is_string()) return r.FailKind(j, "an ISO 8601 date-time text");
  Result<DateTime> parsed = DateTime::Parse(j.get_ref<const std::string&>());
  if (!parsed) return r.Fail(parsed.errorMessage());
  // Assigned only after a successful parse; on failure the caller's value is left as it was.
  v = parsed.value();
  return true;
}

// Follows the same steps as the DateTime reader: a non-text value fails by kind, bad text fails
// with the parser's message, and v changes only on success.
bool ValueTraits<TimeSpan>::ReadJson(const Json& j, TimeSpan& v, JsonReader& r) {
  if (!j.is_string()) return r.FailKind(j, "a time span text");
  Result<TimeSpan> parsed = TimeSpan::Parse(j.get_ref<const std::string&>());
  if (!parsed) return r.Fail(parsed.errorMessage());
  v = parsed.value();
  return true;
}

}  // namespace engine
