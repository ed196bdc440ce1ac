// The dispatch list order, the duration texts and the mission timer's countdown into the collect
// button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "lobby/DispatchTimerView.h"

namespace {

using namespace Vestrel;

// Checks the dispatch screen's time texts, the order of its mission templates and the timer view's
// passage from countdown to collect button. The text and number checks call static helpers, while
// sorting and the timer work on game objects inside a test engine. The timer test steps frames by
// hand, so each expected text follows from the time run so far.
TEST(DispatchTimeTest, DurationsDropTheHourPartWhenItIsZeroAndCountdownsKeepIt) {
  struct Case {
    double seconds;
    const char* duration;
    const char* countdown;
  };
  // Fractions are cut, not rounded: 59.9 shows 59 seconds. 4400 is 3600 + 13 * 60 + 20, and 90000
  // is 25 hours, of which 1 remains once the day is dropped.
  const Case cases[] = {
      {5400, "01h:30m:00s", "01h:30m:00s"}, {300, "05m:00s", "00h:05m:00s"},
      {4400, "01h:13m:20s", "01h:13m:20s"}, {0, "00m:00s", "00h:00m:00s"},
      {59.9, "00m:59s", "00h:00m:59s"},     {90000, "01h:00m:00s", "01h:00m:00s"},  // a day dropped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DispatchTime::Duration(c.seconds), c.duration) << c.seconds;
    EXPECT_EQ(DispatchTime::Countdown(c.seconds), c.countdown) << c.seconds;
  }
}

TEST(DispatchTimeTest, TemplatesAreOrderedByTheNumberAfterTheFirstSpace) {
  EXPECT_EQ(DispatchCanvasBehaviour::OrderNumber("Mission 10"), 10);
  EXPECT_EQ(DispatchCanvasBehaviour::OrderNumber("Mission 2"), 2);
  // After the first space comes "Mission 3", which is not a number, so the trailing 3 does not
  // count.
  EXPECT_EQ(DispatchCanvasBehaviour::OrderNumber("Long Mission 3"), std::nullopt);
  EXPECT_EQ(DispatchCanvasBehaviour::OrderNumber("Mission"), std::nullopt);
  EXPECT_EQ(DispatchCanvasBehaviour::OrderNumber("Mission x"), std::nullopt);

  engine::testing::TestEngine engine;
  std::vector<engine::GameObject*> templates;
  for (const char* name : {"Mission 10", "Bonus", "Mission 2", "Mission 1"})
    templates.push_back(engine::GameObject::Create(name));
  // Sorted by value, not as text, which would put "Mission 10" before "Mission 2"; a name without
  // a number goes last.
  DispatchCanvasBehaviour::Order(templates);
  std::vector<std::string> names;
  for (const engine::GameObject* t : templates) names.push_back(t->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Mission 1", "Mission 2", "Mission 10", "Bonus"}));
}

TEST(DispatchTimerViewTest, CountsDownInRealSecondsThenBecomesTheCollectButton) {
  // A quarter second per frame, so RunFor(1.0f) is four frames.
  engine::testing::TestEngine engine{0.25f};
  engine::SceneManager::RegisterScene("Dispatch", [](engine::Scene&) { return engine::Ok(); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Dispatch"));
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Canvas");
  engine::Button* button = engine::UiFactory::CreateButton(canvas, "Timer", "", {0, 0}, {200, 60});
  engine::GameObject* object = button->gameObject();
  // Kept inactive until both sprites are set, so the view first becomes active with them in place.
  object->SetActive(false);
  auto* timer = object->AddComponent<DispatchTimerView>();
  // The sprites stay empty: the checks compare their addresses to tell which look the button has.
  engine::Sprite normal, complete;
  timer->normalButtonSprite = engine::Ref<engine::Sprite>(&normal);
  timer->completeButtonSprite = engine::Ref<engine::Sprite>(&complete);
  object->SetActive(true);
  int finished = 0;
  timer->Finished.Add([&finished] { ++finished; });

  timer->ShowDispatchName("MISSION_1");
  EXPECT_EQ(timer->textUI->text(), "MISSION_1");  // an untranslated key shows itself
  EXPECT_EQ(object->GetComponent<engine::Image>()->sprite(), &normal);

  timer->ShowTimeLength(2);
  engine.Step();
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(timer->textUI->text(), "00h:00m:02s");
  engine.RunFor(1.0f);
  EXPECT_EQ(timer->textUI->text(), "00h:00m:01s");
  EXPECT_EQ(finished, 0);
  // 2.5 seconds have been run since the first step, past the 2 asked for, yet Finished was raised
  // only once.
  engine.RunFor(1.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(timer->textUI->text(), timer->finishedText);
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(object->GetComponent<engine::Image>()->sprite(), &complete);

  // Time already over when the view starts: collect at once.
  timer->ShowTimeLength(-30);
  engine.Step();
  // The count rises from 1 to 2: a new ShowTimeLength lets Finished be raised again, and a
  // negative length ends on the next frame.
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(button->interactable());
}

}  // namespace
