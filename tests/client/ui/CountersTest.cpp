/*
 * Tests the animated number counter, the countdown texts and the toast that shows a gained item.
 * Countdowns ask CountdownClock for the time, and the fixture points it at testNow, so a test sets
 * the date by assignment while engine steps drive the frames and the periodic text updates. Target
 * dates are also checked directly through TargetAfter, which needs no scene object. Components
 * that read their settings on activation are configured while their object is inactive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/SlidingNumberCounter.h"
#include "client/ui/TimeUntil.h"
#include "client/ui/YouveGotBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/client/ui/LocalizerFixture.h"

namespace {

using namespace Vestrel;

using engine::DateTime;
using engine::GameObject;
using engine::UiFactory;

// Calendar time and engine time are separate here: stepping the engine doesn't move testNow.
DateTime testNow;
DateTime TestClock() { return testNow; }

class CountersTest : public LocalizerTest {
 protected:
  void SetUp() override {
    // The RESET texts end in a space because the formatted time is appended straight after them.
    // DATE_FORM has a place for days and HOUR_FORM has none.
    tables[Localizer::MAIN_TABLE] =
        "Key\tKorean\tEnglish\tJapanese\n"
        "DATE_FORM\t{d}일 {h}시간 {m}분\t{d}d {h}h {m}m\t{d}日{h}時間{m}分\n"
        "HOUR_FORM\t{h}시간 {m}분\t{h}h {m}m\t{h}時間{m}分\n"
        "RESET\t초기화 \tReset in \tリセット \n";
    LocalizerTest::SetUp();
    engine::SceneManager::RegisterScene("Counters", [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Counters"));
    canvas = UiFactory::CreateCanvas("Canvas");
    CountdownClock::SetSource(&TestClock);
  }
  void TearDown() override {
    // Removes the test clock, so that later tests don't read a frozen testNow.
    CountdownClock::SetSource(nullptr);
    LocalizerTest::TearDown();
  }
  engine::Text* NewText(const char* name) {
    return UiFactory::CreateText(canvas, name, "", {0, 0}, {300, 40});
  }

  // Steps of a sixtieth of a second, so RunFor(1) is about 60 frames.
  engine::testing::TestEngine engine{1.0f / 60};
  GameObject* canvas = nullptr;
};

TEST_F(CountersTest, SlidingNumberSequence) {
  engine::Text* text = NewText("Score");
  auto* counter = text->gameObject()->AddComponent<SlidingNumberCounter>();
  // Records the text right after the start and after each frame until currentNumber is back at 0,
  // the sign that the run has ended. The limit of 40 frames stops a counter that never finishes.
  auto shown = [&](uint32_t end) {
    std::vector<std::string> out;
    counter->SetToNumber(end);
    out.push_back(text->text());
    for (int frame = 0; frame < 40 && counter->currentNumber != 0; ++frame) {
      engine.Step();
      out.push_back(text->text());
    }
    return out;
  };
  // The step grows with the number: ones up to 10, then tens. For 15 the step from 10 lands on 20,
  // which is shown for a frame before the exact end value replaces it.
  EXPECT_EQ(shown(15), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                 "20", "15"}));
  EXPECT_EQ(counter->currentNumber, 0u);
  // currentNumber is already 0 after the call, so no frame is stepped and the list holds one text.
  EXPECT_EQ(shown(0), std::vector<std::string>{"0"}) << "written at once and reset";
  std::vector<std::string> big = shown(5000);
  EXPECT_EQ(big.size(), 10u + 9u + 9u + 1u + 1u);  // 1..10, 20..100, 200..1000, 5000, 5000
  // Third from the end, because two entries of 5000 follow it. The 30 entries in total stay below
  // the helper's frame limit.
  EXPECT_EQ(big[big.size() - 3], "1000");
  EXPECT_EQ(big.back(), "5000");
}

struct DailyCase {
  DateTime now;
  int32_t hours, minutes;
  const char* text;
};

TEST_F(CountersTest, DailyCountdownToFive) {
  engine::Text* text = NewText("Daily");
  // Inactive while the component is added, so that hour and localizeKey are set before it starts.
  text->gameObject()->SetActive(false);
  auto* daily = text->gameObject()->AddComponent<TimeUntilDaily>();
  daily->hour = 5;
  daily->localizeKey = "RESET";
  text->gameObject()->SetActive(true);
  // Seconds are cut off, not rounded: at 05:00:01 there are 23:59:59 left, shown as 23h 59m. At
  // exactly 05:00 the target is already the next day, and the 24 hours count as one day, which
  // this text has no place for, leaving 0h 0m.
  const DailyCase cases[] = {
      {DateTime(2026, 3, 10, 4, 59, 0), 0, 1, "Reset in 0h 1m"},
      {DateTime(2026, 3, 10, 5, 0, 0), 0, 0, "Reset in 0h 0m"},  // tomorrow: a whole day
      {DateTime(2026, 3, 10, 5, 0, 1), 23, 59, "Reset in 23h 59m"},
      {DateTime(2026, 3, 31, 23, 30, 0), 5, 30, "Reset in 5h 30m"},  // over a month end
      {DateTime(2024, 2, 29, 12, 0, 0), 17, 0, "Reset in 17h 0m"},
  };
  for (const DailyCase& c : cases) {
    testNow = c.now;
    // Starting at -1 exposes a value that GetHMS fails to write.
    int32_t h = -1, m = -1, s = -1;
    daily->GetHMS(h, m, s);
    EXPECT_EQ(h, c.hours) << c.text;
    EXPECT_EQ(m, c.minutes) << c.text;
    // Gives the countdown time to update its text with the new testNow.
    engine.RunFor(1);
    EXPECT_EQ(text->text(), c.text);
  }
  EXPECT_EQ(daily->TargetAfter(DateTime(2026, 3, 31, 23, 30, 0)), DateTime(2026, 4, 1, 5, 0, 0));
}

TEST_F(CountersTest, WeeklyAndMonthlyTargets) {
  // These stand alone without a game object, which is enough because TargetAfter works from the
  // fields and the time passed in.
  TimeUntil weekly;  // Monday 05:00
  weekly.targetDay = 1;
  weekly.hour = 5;
  TimeUntilMonthly monthly;
  monthly.hour = 5;
  struct Case {
    const char* what;
    const TimeUntil* countdown;
    int32_t dayInMonth;
    DateTime now, target;
  };
  // A time equal to the target counts as past, as "day 1, after" shows. Days beyond the month's
  // end run on into the next month: day 31 of April is 1 May, and day 31 of a 28-day February is 3
  // March.
  const Case cases[] = {
      // 2026-03-09 is a Monday.
      {"target day, before", &weekly, 0, DateTime(2026, 3, 9, 4, 0, 0),
       DateTime(2026, 3, 9, 5, 0, 0)},
      {"target day, after", &weekly, 0, DateTime(2026, 3, 9, 6, 0, 0),
       DateTime(2026, 3, 16, 5, 0, 0)},
      {"Sunday", &weekly, 0, DateTime(2026, 3, 15, 23, 0, 0), DateTime(2026, 3, 16, 5, 0, 0)},
      {"Tuesday", &weekly, 0, DateTime(2026, 3, 10, 5, 0, 0), DateTime(2026, 3, 16, 5, 0, 0)},
      {"day 1, before", &monthly, 1, DateTime(2026, 3, 1, 4, 0, 0), DateTime(2026, 3, 1, 5, 0, 0)},
      {"day 1, after", &monthly, 1, DateTime(2026, 3, 1, 5, 0, 0), DateTime(2026, 4, 1, 5, 0, 0)},
      {"year end", &monthly, 1, DateTime(2026, 12, 20, 0, 0, 0), DateTime(2027, 1, 1, 5, 0, 0)},
      {"31 in a 30-day month", &monthly, 31, DateTime(2026, 4, 10, 0, 0, 0),
       DateTime(2026, 5, 1, 5, 0, 0)},
      {"31 in February", &monthly, 31, DateTime(2026, 2, 28, 6, 0, 0),
       DateTime(2026, 3, 3, 5, 0, 0)},
      {"15, after", &monthly, 15, DateTime(2026, 1, 15, 6, 0, 0), DateTime(2026, 2, 15, 5, 0, 0)},
  };
  for (const Case& c : cases) {
    // The monthly rows share one object, so its day is set anew per row. Weekly rows don't use it.
    monthly.dayInMonth = c.dayInMonth;
    EXPECT_EQ(c.countdown->TargetAfter(c.now), c.target) << c.what;
  }
  // On the target day after the target time: 6 days and some hours.
  Countdown left =
      Countdown::Between(DateTime(2026, 3, 9, 6, 0, 0), DateTime(2026, 3, 16, 5, 0, 0));
  EXPECT_EQ(left.days, 6);
  EXPECT_EQ(left.hours, 23);
}

TEST_F(CountersTest, ACountdownToAMomentPastShowsZeroAndEndsOnce) {
  Localizer::SetLanguage(Language::Korean);
  engine::Text* text = NewText("Monthly");
  text->gameObject()->SetActive(false);
  auto* monthly = text->gameObject()->AddComponent<TimeUntilMonthly>();
  // Counted from the first of the month, day -40 of March is 19 January and day -40 of April is 19
  // February. Both lie before testNow, so moving on by a month doesn't help.
  monthly->dayInMonth = -40;  // a scene setting that puts the target in the past
  int ended = 0;
  monthly->countdownEnded.Add([&] { ++ended; });
  testNow = DateTime(2026, 3, 10, 12, 0, 0);
  text->gameObject()->SetActive(true);
  // The text is there on activation, before any step, and the negative remainder is shown as
  // zeros.
  EXPECT_EQ(text->text(), "0일 0시간 0분");
  // Long enough for several updates, so an event raised on each of them would be counted more than
  // once.
  engine.RunFor(3.5f);
  EXPECT_EQ(text->text(), "0일 0시간 0분");
  EXPECT_EQ(ended, 1);

  // Disabled: the routine ends for good.
  monthly->dayInMonth = 20;
  // Day 20 lies ahead of testNow, so a routine that resumed after re-enabling would show a time
  // above zero. The unchanged text proves it stayed ended.
  monthly->SetEnabled(false);
  engine.RunFor(1.5f);
  monthly->SetEnabled(true);
  engine.RunFor(1.5f);
  EXPECT_EQ(text->text(), "0일 0시간 0분");
}

TEST_F(CountersTest, YouveGotShowsTheIconAndSignedAmount) {
  // Empty sprites are enough, since icons are compared by address.
  engine::Sprite cp, at, silver, garnet, medal;
  engine::Image* icon = UiFactory::CreateImage(canvas, "Icon", {0, 0}, {10, 10});
  engine::Text* amount = NewText("Amount");
  auto* toast = canvas->AddComponent<YouveGotBehaviour>();
  toast->cp = &cp;
  toast->at = &at;
  toast->silver = &silver;
  toast->garnet = &garnet;
  toast->image = icon;
  toast->amountText = amount;
  toast->Set("garnet", 30);
  EXPECT_EQ(icon->sprite(), &garnet);
  EXPECT_EQ(amount->text(), "+30");
  toast->Set("attackPower", 0);
  EXPECT_EQ(icon->sprite(), &at);
  // Zero takes a plus sign too; a minus appears for negative amounts alone.
  EXPECT_EQ(amount->text(), "+0");
  toast->Set("potion", -5);
  EXPECT_EQ(icon->sprite(), &at) << "another type keeps the icon";
  EXPECT_EQ(amount->text(), "-5");
  // Takes the sprite itself, so an icon outside the four known ones can be shown, at half scale.
  toast->SetHalfSize(&medal, 2);
  EXPECT_EQ(icon->sprite(), &medal);
  EXPECT_EQ(icon->transform()->localScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
  // The smallest int32_t has no positive counterpart in its type, so formatting it by negating
  // first would overflow.
  EXPECT_EQ(YouveGotBehaviour::AmountText(INT32_MIN), "-2147483648");
}

}  // namespace
