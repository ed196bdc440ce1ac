/*
 * Shows the time left to a repeating moment, refreshed by a routine that Awake starts. A step
 * reads the clock, asks TargetAfter for the next moment, splits the difference with
 * Countdown::Between and writes the label and the filled form. The monthly class replaces only the
 * target rule, while the daily one is a separate behaviour with its own loop that borrows Fill.
 * They all take the time from CountdownClock, whose source is one shared pointer.
 */
#include "client/ui/TimeUntil.h"

#include <string_view>

#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

namespace {

CountdownClock::Source clockSource = nullptr;
VESTREL_ENGINE_STATE(clockSource);

// The parts are added to the start of the day, so an hour of 25 lands at 1:00 on the following
// day.
engine::DateTime SetTimeOf(const engine::DateTime& day, int32_t hour, int32_t minute) {
  return day.Date().AddHours(hour).AddMinutes(minute);
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop
  // forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Label(const std::string& key) {
  if (key.empty()) return {};
  // A key without a translation is shown itself.
  return Localizer::KeyToTerm(key).value_or(key);
}

// Unlike Label, a missing translation gives an empty form, so only the label is shown.
std::string FormText(std::string_view key) { return Localizer::KeyToTerm(key).value_or(""); }

}  // namespace

// ---- clock

engine::DateTime CountdownClock::Now() {
  return clockSource ? clockSource() : Client::MyInfo::NowLocalTime();
}

void CountdownClock::SetSource(Source source) { clockSource = source; }

Countdown Countdown::Between(const engine::DateTime& now, const engine::DateTime& target) {
  engine::TimeSpan span = target - now;
  Countdown c;
  // A target equal to `now` counts as ended too.
  if (span.Ticks() <= 0) {
    c.ended = true;
    return c;
  }
  // These are parts, not totals: 26 hours and 5 minutes ahead gives days 1, hours 2, minutes 5.
  c.days = span.Days();
  c.hours = span.Hours();
  c.minutes = span.Minutes();
  c.seconds = span.Seconds();
  return c;
}

// ---- weekly and monthly

std::string TimeUntil::Fill(std::string form, const Countdown& countdown, bool withDays) {
  // Without days a "{d}" in the form stays as written.
  if (withDays) ReplaceAll(form, "{d}", std::to_string(countdown.days));
  ReplaceAll(form, "{h}", std::to_string(countdown.hours));
  ReplaceAll(form, "{m}", std::to_string(countdown.minutes));
  return form;
}

void TimeUntil::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  StartRoutine(Display());
}

engine::Routine TimeUntil::Display() {
  // Replaces whatever dateForm held before the routine started.
  dateForm = FormText(DATE_FORM);
  engine::WaitForSecondsRealtime second(1);
  // The text is written before the first wait, so it does not stay unfilled for a second.
  while (enabled()) {
    int32_t d = 0, h = 0, m = 0, s = 0;
    GetDHMS(d, h, m, s);
    Show(Countdown{d, h, m, s});
    co_await second;
  }
}

void TimeUntil::Show(const Countdown& countdown) {
  if (engine::Text* t = text.Get())
    t->SetText(Label(localizeKey) + Fill(dateForm, countdown, true));
}

void TimeUntil::GetDHMS(int32_t& d, int32_t& h, int32_t& m, int32_t& s) {
  engine::DateTime now = CountdownClock::Now();
  // Target and difference use the same reading; a second one could already lie past the target.
  Countdown c = Countdown::Between(now, TargetAfter(now));
  d = c.days;
  h = c.hours;
  m = c.minutes;
  s = c.seconds;
  // The flag is set before Invoke, so a listener that calls GetDHMS again does not raise the event
  // twice. Nothing in these classes clears it.
  if (c.ended && !endRaised_) {
    endRaised_ = true;
    countdownEnded.Invoke();
  }
}

engine::DateTime TimeUntil::TargetAfter(const engine::DateTime& now) const {
  int today = static_cast<int>(now.DayOfWeek());
  engine::DateTime setToday = SetTimeOf(now, hour, minute);
  // The comparison is strict: exactly at the set time the target is already next week's.
  if (today == targetDay) return setToday > now ? setToday : setToday.AddDays(7);
  // With targetDay in 0 to 6 this adds 1 to 6 days. From Wednesday (3) to Monday (1) it is (1 + 7
  // - 3) % 7 = 5.
  return setToday.AddDays((targetDay + 7 - today) % 7);
}

engine::DateTime TimeUntilMonthly::TargetAfter(const engine::DateTime& now) const {
  engine::DateTime setToday = SetTimeOf(now, hour, minute);
  bool thisMonth = now.Day() < dayInMonth || (now.Day() == dayInMonth && setToday > now);
  engine::DateTime first(now.Year(), now.Month(), 1, 0, 0, 0, 0, now.Kind());
  // The step is taken from the first of the month, a day that exists in the next month too. With
  // dayInMonth 5, 10 March goes to 1 April, and the 4 days added below give 5 April.
  if (!thisMonth) first = first.AddMonths(1);
  return SetTimeOf(first, hour, minute).AddDays(dayInMonth - 1);
}

// ---- daily

void TimeUntilDaily::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  StartRoutine(Display());
}

engine::Routine TimeUntilDaily::Display() {
  dateForm = FormText(HOUR_FORM);
  engine::WaitForSecondsRealtime second(1);
  while (enabled()) {
    int32_t h = 0, m = 0, s = 0;
    GetHMS(h, m, s);
    if (engine::Text* t = text.Get())
      t->SetText(Label(localizeKey) + TimeUntil::Fill(dateForm, Countdown{0, h, m, s}, false));
    co_await second;
  }
}

void TimeUntilDaily::GetHMS(int32_t& h, int32_t& m, int32_t& s) {
  engine::DateTime now = CountdownClock::Now();
  Countdown c = Countdown::Between(now, TargetAfter(now));
  h = c.hours;
  m = c.minutes;
  s = c.seconds;
  if (c.ended && !endRaised_) {
    endRaised_ = true;
    countdownEnded.Invoke();
  }
}

// At 05:00 with a set time of 04:00 the target is 04:00 tomorrow, 23 hours ahead.
engine::DateTime TimeUntilDaily::TargetAfter(const engine::DateTime& now) const {
  engine::DateTime setToday = SetTimeOf(now, hour, minute);
  return setToday > now ? setToday : setToday.AddDays(1);
}

// Lookups by name, as TextSubstitution does them, go by these strings and not by the C++ members.
VESTREL_TYPE(TimeUntil) {
  type.Field("targetDay", &TimeUntil::targetDay);
  type.Field("hour", &TimeUntil::hour);
  type.Field("minute", &TimeUntil::minute);
  type.Field("localizeKey", &TimeUntil::localizeKey);
  type.Field("text", &TimeUntil::text);
  type.Field("dateForm", &TimeUntil::dateForm);
  type.Field("countdownEnded", &TimeUntil::countdownEnded);
}

// Lists only the field this class adds; the inherited ones are registered with TimeUntil.
VESTREL_TYPE(TimeUntilMonthly) { type.Field("dayInMonth", &TimeUntilMonthly::dayInMonth); }

VESTREL_TYPE(TimeUntilDaily) {
  type.Field("hour", &TimeUntilDaily::hour);
  type.Field("minute", &TimeUntilDaily::minute);
  type.Field("localizeKey", &TimeUntilDaily::localizeKey);
  type.Field("text", &TimeUntilDaily::text);
  type.Field("dateForm", &TimeUntilDaily::dateForm);
  type.Field("countdownEnded", &TimeUntilDaily::countdownEnded);
}

}  // namespace Vestrel
