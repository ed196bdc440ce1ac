#pragma once
// TimeSpan: a signed length of time in 100-nanosecond ticks, the unit the server and the data files
// use. Parts (Days(), Hours(), ...) are whole numbers that carry the span's sign; the Total*()
// values are the whole length as a fraction ("seconds" and "hours" of a span in the game's rules).
// Text form is locale-independent: "[-][d.]hh:mm:ss[.fffffff]".

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
  static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
  static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks_(hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE + seconds * TICKS_PER_SECOND) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
      : ticks_(days * TICKS_PER_DAY + hours * TICKS_PER_HOUR + minutes * TICKS_PER_MINUTE +
               seconds * TICKS_PER_SECOND + milliseconds * TICKS_PER_MILLISECOND) {}

  // Fractional lengths are rounded to the nearest tick; lengths beyond the 64-bit tick range are
  // clamped to it (and logged), never wrapped.
  static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  static TimeSpan FromMilliseconds(double ms);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);
  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr int Days() const { return static_cast<int>(ticks_ / TICKS_PER_DAY); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TICKS_PER_HOUR % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TICKS_PER_MINUTE % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TICKS_PER_SECOND % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks_ / TICKS_PER_MILLISECOND % 1000);
  }

  double TotalDays() const { return static_cast<double>(ticks_) / TICKS_PER_DAY; }
  double TotalHours() const { return static_cast<double>(ticks_) / TICKS_PER_HOUR; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TICKS_PER_MINUTE; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TICKS_PER_SECOND; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TICKS_PER_MILLISECOND; }

  TimeSpan Duration() const;  // the absolute length (MinValue saturates to MaxValue)

  // Arithmetic saturates at the ends of the range instead of overflowing.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]": days only when non-zero, the fraction only when non-zero.
  std::string ToString() const;
  // Reads that form, and also "[-]d" (whole days), "hh:mm" and fractions of 1 to 7 digits.
  static Result<TimeSpan> Parse(std::string_view text);

 private:
  int64_t ticks_ = 0;
};

}  // namespace engine
