// The shared parts of the result screen: the stars with the command power of a start and of the
// again button, and the battle clock on game time.

#include <gtest/gtest.h>

#include "battle/flow/BattleResultParts.h"
#include "battle/flow/StageManager.h"
#include "data/logics/Utility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace flowtest {
namespace {

using Vestrel::DisableAgainButtonIfNotEnoughCP;
using Vestrel::StarCounter;
using Vestrel::TimerView;
using Vestrel::Common::Logics::Utility;

TEST(BattleResultStars, StarsAndCommandPowerOfTheStage) {
  struct Stars {
    int32_t start, end;
    float limit, elapsed;
    uint32_t stars;
  };
  for (const Stars& c : {Stars{4, 3, 120, 95, 2}, Stars{4, 4, 120, 95, 3}, Stars{4, 4, 120, 120, 3},
                         Stars{4, 4, 120, 121, 2}, Stars{5, 2, 60, 61, 1}})
    EXPECT_EQ(StarCounter::GetStarCount(c.start, c.end, c.limit, c.elapsed), c.stars)
        << c.start << " -> " << c.end << ", " << c.elapsed << " s of " << c.limit;

  // A start takes a tenth, the end reply the rest.
  struct Price {
    uint32_t required, atStart, atEnd;
  };
  for (const Price& c : {Price{12, 1, 11}, Price{25, 2, 23}, Price{15, 2, 13}}) {
    EXPECT_EQ(Utility::GetCommandPowerOnLost(c.required), c.atStart) << c.required;
    EXPECT_EQ(c.required - Utility::GetCommandPowerOnLost(c.required), c.atEnd) << c.required;
  }

  // The again button for a stage of 15: 20 pays for it (18 is not below 15), 16 does not.
  struct Again {
    int64_t commandPower;
    bool enough;
  };
  for (const Again& c :
       {Again{20, true}, Again{17, true}, Again{16, false}, Again{0, false}, Again{-5, false}})
    EXPECT_EQ(DisableAgainButtonIfNotEnoughCP::Enough(c.commandPower, 15), c.enough)
        << c.commandPower;
}

TEST(BattleResultClock, MinutesAndSecondsOfGameTimeUntilTheEnd) {
  for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
           {0, "0:00"}, {9, "0:09"}, {75, "1:15"}, {3599, "59:59"}, {3600, "0:00"}, {3605, "0:05"}})
    EXPECT_EQ(TimerView::ClockText(seconds), text) << seconds;

  engine::testing::TestEngine engine;
  engine::GameObject* holder = engine::GameObject::Create("Timer");
  auto* text = holder->AddComponent<engine::Text>();
  text->SetText("placeholder");
  auto* timer = holder->AddComponent<TimerView>();
  engine.Step();
  EXPECT_EQ(text->text(), "");
  // Nothing counts before the start.
  engine.RunFor(2);
  EXPECT_EQ(timer->ElapsedTime(), 0);
  Vestrel::StageManager::BattleStart.Invoke();
  engine.Step();
  EXPECT_EQ(text->text(), "0:00");
  // Game time: at double speed 3.5 real seconds are 7 game seconds.
  engine::Time::SetTimeScale(2);
  engine.RunFor(3.5f);
  EXPECT_EQ(timer->ElapsedTime(), 7);
  EXPECT_EQ(text->text(), "0:07");
  // Paused, it stands still.
  engine::Time::SetTimeScale(0);
  engine.RunFor(2);
  EXPECT_EQ(timer->ElapsedTime(), 7);
  // The second under way at the end still counts, then the clock stops.
  engine::Time::SetTimeScale(1);
  engine.RunFor(0.5f);
  Vestrel::StageManager::Win.Invoke();
  engine.RunFor(3);
  EXPECT_EQ(timer->ElapsedTime(), 8);
  EXPECT_EQ(text->text(), "0:07");
}

}  // namespace
}  // namespace flowtest
