#pragma once
// Countdown texts to a weekly, daily or monthly moment of the local clock (the reset times on the
// lobby, shop and arena screens). Every second of real time while the component is enabled, the
// text becomes the translation of `localizeKey` followed by `dateForm` (the translation of
// "DATE_FORM", or "HOUR_FORM" for the daily one, taken once) with "{d}", "{h}" and "{m}" replaced
// by the days, hours and minutes left; seconds are not shown. Found disabled at a step, the
// routine ends for good.
//
// Targets ("the set time of a day" = that date + hour hours + minute minutes):
//   weekly   on `targetDay` the set time of today if still ahead, else a week later; on another
//            day the set time of the next `targetDay` ((targetDay + 7 - today) mod 7 days on)
//   daily    the set time of today if still ahead, else of tomorrow
//   monthly  the current month while today is before `dayInMonth`, or is that day with the set
//            time still ahead, else the next month; target = the set time of the month's first
//            day + (dayInMonth - 1) days (so day 31 of a 30-day month is the 1st of the next)
// A target that is not ahead (only scene settings such as a negative hour give one) shows 0 and
// raises `countdownEnded` once.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/Localizer.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvent.h"

namespace Vestrel {

// The parts of a countdown, each 0 or more (a target already past gives all zero).
struct Countdown {
  int32_t days = 0, hours = 0, minutes = 0, seconds = 0;
  bool ended = false;  // the target was not ahead
  static Countdown Between(const engine::DateTime& now, const engine::DateTime& target);
};

class TimeUntil : public engine::Behaviour {
  VESTREL_OBJECT(TimeUntil, engine::Behaviour)
 public:
  static constexpr std::string_view DATE_FORM = TranslationKey("DATE_FORM");

  int32_t targetDay = 0;  // Sunday 0 .. Saturday 6
  int32_t hour = 0;
  int32_t minute = 0;
  std::string localizeKey;
  engine::Ref<engine::Text> text;
  std::string dateForm;
  // Raised once when the countdown is found at or past its target.
  engine::WidgetEvent<> countdownEnded;

  void Awake() override;

  virtual engine::Routine Display();
  // The countdown to the next target from the local clock.
  virtual void GetDHMS(int32_t& d, int32_t& h, int32_t& m, int32_t& s);
  // The target moment after `now`.
  virtual engine::DateTime TargetAfter(const engine::DateTime& now) const;

  // `dateForm` with the placeholders filled.
  static std::string Fill(std::string form, const Countdown& countdown, bool withDays);

 protected:
  void Show(const Countdown& countdown);

  bool endRaised_ = false;
};

class TimeUntilMonthly : public TimeUntil {
  VESTREL_OBJECT(TimeUntilMonthly, TimeUntil)
 public:
  int32_t dayInMonth = 1;

  engine::DateTime TargetAfter(const engine::DateTime& now) const override;
};

class TimeUntilDaily : public engine::Behaviour {
  VESTREL_OBJECT(TimeUntilDaily, engine::Behaviour)
 public:
  static constexpr std::string_view HOUR_FORM = TranslationKey("HOUR_FORM");

  int32_t hour = 0;
  int32_t minute = 0;
  std::string localizeKey;
  engine::Ref<engine::Text> text;
  std::string dateForm;
  engine::WidgetEvent<> countdownEnded;

  void Awake() override;
  engine::Routine Display();
  void GetHMS(int32_t& h, int32_t& m, int32_t& s);
  engine::DateTime TargetAfter(const engine::DateTime& now) const;

 private:
  bool endRaised_ = false;
};

// Where the countdowns read the local clock; the player's clock unless a test installs another.
class CountdownClock {
 public:
  using Source = engine::DateTime (*)();
  static engine::DateTime Now();
  // Null restores the player's clock.
  static void SetSource(Source source);
};

}  // namespace Vestrel
