// The story battle's result screen against the stand-in server: a won battle's stars, end call and
// reply (clear, silver, command power, EXP, intimacy, garnets, loot); a refused end call; a loss.

#include <gtest/gtest.h>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/BattleResultView.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/net/controllers/BattleController.h"
#include "client/state/MyInfo.h"
#include "data/logics/Utility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::BattleLogger;
using Vestrel::PVEResultViewBehaviour;
using Vestrel::PVEStageManager;
using Vestrel::TimerView;
using Vestrel::Client::MyInfo;
using Vestrel::Common::Logics::Utility;

class StoryResult : public BattleFlowWorld {
 protected:
  // The scene's result panel (beside its clock "Timer"), after its start step.
  PVEResultViewBehaviour* MakeResultScreen() {
    engine::GameObject* holder = engine::GameObject::Find("BattleResultCanvas/Result");
    EXPECT_NE(holder, nullptr);
    auto* view = holder ? holder->GetComponent<PVEResultViewBehaviour>() : nullptr;
    EXPECT_NE(view, nullptr);
    StepFrames(1);
    if (view) {
      EXPECT_EQ(view->stars.size(), 3u);
      EXPECT_EQ(view->itemImages.size(), 5u);
      EXPECT_EQ(view->itemCounts.size(), 5u);
    }
    return view;
  }
  void Start(PVEStageManager* manager) {
    manager->StartBattle();
    engine::Ref<engine::GameObject> greenArea(engine::GameObject::Find("GreenArea"));
    ASSERT_TRUE(WaitUntil([&] { return greenArea && !greenArea->activeSelf(); }, 30));
  }
  void WinByClearingTheField() {
    ASSERT_TRUE(StepUntil(
        [&] {
          for (auto* enemy : engine::FindObjectsOfType<Vestrel::NurseBehaviour>())
            if (enemy->isAlive) enemy->GetTrueDamage(nullptr, 1000000);
          return wins + losses > 0;
        },
        60 * 60));
    ASSERT_EQ(wins, 1);
  }
};

TEST_F(StoryResult, AWinIsRecordedAndRewardedOnTheEndReply) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  const Vestrel::StageDataModel& stage = *manager->stageInfo();
  PVEResultViewBehaviour* view = MakeResultScreen();
  EXPECT_EQ(view->maidEntry, (std::vector<std::string>{ROVEZOD, AKINA}));
  EXPECT_EQ(view->startMaidCount, 2);
  ASSERT_TRUE(view->timerView);

  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  const int32_t silver = MyInfo::Wallet->Silver;
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  const int64_t exp = MyInfo::Player->PlayerEXP;
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  const uint32_t intimacy = MyInfo::MyMaids->GetMaidInstantiationData(ROVEZOD)->intimacy;
  auto itemCount = [] {
    uint64_t total = 0;
    for (const auto& item : MyInfo::Inventory->items) total += item.count;
    return total;
  };
  const uint64_t items = itemCount();
  Start(manager);
  StepFrames(120);
  WinByClearingTheField();
  EXPECT_TRUE(view->panel->activeSelf());
  // The verdict comes the same frame; the stars the next one.
  StepFrames(1);
  ASSERT_EQ(Logger()->InspectResult, BattleLogger::Result::success);
  const uint32_t stars = Vestrel::StarCounter::GetStarCount(
      2, static_cast<int32_t>(view->party->myUnits.size()), static_cast<float>(stage.timeLimit),
      view->timerView->ElapsedTime());
  EXPECT_EQ(view->starCount, stars);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(view->stars[i]->activeSelf(), i < stars) << i;
  // Nothing granted before the reply: not even the garnets of the new stars.
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  // The end reply takes the rest of the command power.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return MyInfo::Wallet->CommandPower <=
               commandPower - static_cast<int32_t>(stage.requiredCommandPower);
      },
      30));
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), std::max(best, stars));
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet,
            garnets + static_cast<int32_t>(best < stars ? (stars - best) * 4 : 0));
  // The drop is an item (no silver reward): the stage's silver only.
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + static_cast<int32_t>(stage.silverEarned));
  EXPECT_EQ(MyInfo::Wallet->CommandPower,
            commandPower - static_cast<int32_t>(stage.requiredCommandPower));
  EXPECT_EQ(MyInfo::Player->PlayerEXP, exp + stage.playerExpEarned);
  EXPECT_EQ(MyInfo::MyMaids->GetMaidInstantiationData(ROVEZOD)->intimacy,
            std::min<uint32_t>(intimacy + 1, 100));
  // The stand-in's drop: one item, stored and shown in the first slot without a count.
  EXPECT_EQ(itemCount(), items + 1);
  EXPECT_EQ(view->itemCounts[0]->text(), "");
}

TEST_F(StoryResult, ARefusedEndCallGrantsNothingAndWritesTheLogAgain) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  const int32_t silver = MyInfo::Wallet->Silver;
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  Start(manager);
  server->Stop();
  WinByClearingTheField();
  ASSERT_TRUE(WaitUntil([&] { return !boxes->boxes.empty(); }, 30));
  EXPECT_GT(view->starCount, 0u);
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), best);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver);
  EXPECT_EQ(LogFiles().size(), 2u);
}

TEST_F(StoryResult, AnUndecodableEndReplyGrantsNothingAndWritesTheLogAgain) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  const int32_t silver = MyInfo::Wallet->Silver;
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  Start(manager);
  // From here on the server answers the end call with a body that is no reply.
  engine::testing::LoopbackHttpServer garbled;
  ASSERT_TRUE(garbled.running()) << garbled.startError();
  const std::string base = garbled.Url("");
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, base);
  garbled.Route("POST",
                Vestrel::Client::Controllers::BattleController::URL("End").substr(base.size()),
                engine::testing::ScriptedReply{.body = "{\"Star\": [unclosed"});
  WinByClearingTheField();
  ASSERT_TRUE(WaitUntil([&] { return garbled.RequestCount() > 0 && !boxes->boxes.empty(); }, 30));
  EXPECT_GT(view->starCount, 0u);
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), best);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver);
  EXPECT_EQ(LogFiles().size(), 2u);
}

TEST_F(StoryResult, MoreRewardsThanSlotsFillTheSlotsAndStoreEveryReward) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  std::vector<Vestrel::Client::Models::BattleReward> rewards;
  for (uint32_t count = 1; count <= 6; ++count) {
    Vestrel::Client::Models::BattleReward reward;
    reward.Category = "Item";
    reward.Type = "MATERIAL_ELEMENTARYBATTLEREPORT";
    reward.Count = count;
    reward.rewardId = 900 + count;
    rewards.push_back(reward);
  }
  Vestrel::Client::Models::BattleReward silverReward;
  silverReward.Category = "Silver";
  silverReward.Type = "SILVER";
  silverReward.Count = 500;
  rewards.push_back(silverReward);
  auto itemCount = [] {
    uint64_t total = 0;
    for (const auto& item : MyInfo::Inventory->items) total += item.count;
    return total;
  };
  const uint64_t items = itemCount();
  const int32_t silver = MyInfo::Wallet->Silver;
  const engine::LogLevel level = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  view->ShowLoot(rewards);
  view->AddRewards(rewards);
  engine::Log::SetMinimumLevel(level);
  const std::vector<std::string> shown = {"", "2", "3", "4", "5"};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(view->itemCounts[i]->text(), shown[i]) << i;
  EXPECT_TRUE(messages->Contains("result screen: no slot for MATERIAL_ELEMENTARYBATTLEREPORT x6"));
  EXPECT_TRUE(messages->Contains("result screen: no slot for SILVER x500"));
  EXPECT_EQ(itemCount(), items + 21);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 500);
}

TEST_F(StoryResult, ALossShowsDefeatAndMakesNoEndCall) {
  PVEStageManager* manager = OpenBattle({ROVEZOD}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  Start(manager);
  ASSERT_TRUE(StepUntil(
      [&] {
        for (auto* unit : engine::FindObjectsOfType<Vestrel::UnitBehaviour>())
          if (unit->isAlive && unit->faction) unit->GetTrueDamage(nullptr, 1000000);
        return wins + losses > 0;
      },
      60 * 60));
  ASSERT_EQ(losses, 1);
  EXPECT_TRUE(view->panel->activeSelf());
  for (const auto& star : view->stars) EXPECT_FALSE(star->activeSelf());
  StepFrames(30);
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), best);
  // Only the tenth taken at the start.
  EXPECT_EQ(MyInfo::Wallet->CommandPower,
            commandPower - static_cast<int32_t>(Utility::GetCommandPowerOnLost(
                               manager->stageInfo()->requiredCommandPower)));
  EXPECT_EQ(view->starCount, 0u);
}

}  // namespace
}  // namespace flowtest
