// The story battle's result screen against the stand-in server: a won battle's stars, end call and
// reply (clear, silver, command power, EXP, intimacy, garnets, loot); a drop of an item stack and
// silver with the quests the clear raises; a refused end call; a loss.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/BattleResultView.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "data/logics/Utility.h"
#include "devserver/Service.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::BattleLogger;
using Vestrel::PVEResultViewBehaviour;
using Vestrel::PVEStageManager;
using Vestrel::TimerView;
using Vestrel::Client::MyInfo;
using Vestrel::Common::Logics::Utility;

// Plays story stage 1-1 in its scene and checks what the result panel shows, what the end call's
// reply grants, and what stays unchanged when no usable reply comes. A battle test opens the
// stage, gets the panel, notes the cached values it will compare, starts the battle and then
// forces the outcome by dealing huge damage to one side. MyInfo is shared state that the start
// call already changes, so the notes must be taken before Start and the expectations are
// differences from them. The verdict is read from the fixture's wins and losses, and network
// effects are awaited by polling the caches or the message boxes.
class StoryResult : public BattleFlowWorld {
 protected:
  // The scene's result panel (beside its clock "Timer"), after its start step.
  PVEResultViewBehaviour* MakeResultScreen() {
    engine::GameObject* holder = engine::GameObject::Find("BattleResultCanvas/Result");
    // EXPECT instead of ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a pointer.
    EXPECT_NE(holder, nullptr);
    auto* view = holder ? holder->GetComponent<PVEResultViewBehaviour>() : nullptr;
    EXPECT_NE(view, nullptr);
    StepFrames(1);
    if (view) {
      // These sizes are what the tests rely on when they index stars up to 2 and itemCounts up to
      // 4.
      EXPECT_EQ(view->stars.size(), 3u);
      EXPECT_EQ(view->itemImages.size(), 5u);
      EXPECT_EQ(view->itemCounts.size(), 5u);
    }
    return view;
  }
  // Starts the battle and returns once GreenArea is hidden, the sign that the battle is under way.
  // An ASSERT that fails in here leaves just this helper, not the calling test.
  void Start(PVEStageManager* manager) {
    manager->StartBattle();
    engine::Ref<engine::GameObject> greenArea(engine::GameObject::Find("GreenArea"));
    // A missing or destroyed GreenArea keeps the condition false, so the wait runs into its limit
    // instead of passing by mistake.
    ASSERT_TRUE(WaitUntil([&] { return greenArea && !greenArea->activeSelf(); }, 30));
  }
  // Forces a win by killing the enemies on each check until the fixture has counted a verdict.
  void WinByClearingTheField() {
    ASSERT_TRUE(StepUntil(
        [&] {
          // The enemies are looked up anew at each check, so those that enter the field later are
          // killed too. The isAlive test keeps damage off units that are already dead.
          for (auto* enemy : engine::FindObjectsOfType<Vestrel::NurseBehaviour>())
            if (enemy->isAlive) enemy->GetTrueDamage(nullptr, 1000000);
          return wins + losses > 0;
        },
        60 * 60));
    // The loop also ends on a loss, so this tells the two apart; it also fails if one battle is
    // counted as two wins.
    ASSERT_EQ(wins, 1);
  }
};

TEST_F(StoryResult, AWinIsRecordedAndRewardedOnTheEndReply) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  // Cost and rewards are read from the stage's own data, so the expectations below follow a change
  // of that data.
  const Vestrel::StageDataModel& stage = *manager->stageInfo();
  PVEResultViewBehaviour* view = MakeResultScreen();
  EXPECT_EQ(view->maidEntry, (std::vector<std::string>{ROVEZOD, AKINA}));
  EXPECT_EQ(view->startMaidCount, 2);
  ASSERT_TRUE(view->timerView);

  // Noted before Start, since part of the command power is taken at the start and the rest on the
  // end reply. With a cost of 10, a note taken after Start would already be 1 too low.
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  const int32_t silver = MyInfo::Wallet->Silver;
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  const int64_t exp = MyInfo::Player->PlayerEXP;
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  const uint32_t intimacy = MyInfo::MyMaids->GetMaidInstantiationData(ROVEZOD)->intimacy;
  // Adds up the counts of the stacks, not the number of entries, so a drop that joins an existing
  // stack is noticed as well.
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
  // The expected stars come from the same StarCounter, fed with 2 maids at the start, the units
  // left, the time limit and the elapsed time. This checks the inputs the view passes on, not the
  // star rule itself.
  const uint32_t stars = Vestrel::StarCounter::GetStarCount(
      2, static_cast<int32_t>(view->party->myUnits.size()), static_cast<float>(stage.timeLimit),
      view->timerView->ElapsedTime());
  EXPECT_EQ(view->starCount, stars);
  // The stars light up from the left: with 2 stars, indexes 0 and 1 are active and index 2 is not.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(view->stars[i]->activeSelf(), i < stars) << i;
  // Nothing granted before the reply: not even the garnets of the new stars.
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  // The end reply takes the rest of the command power.
  ASSERT_TRUE(WaitUntil(
      [&] {
        // Compares with <= so that a charge that is too high also ends the wait; the exact check
        // below then reports the wrong amount instead of a timeout.
        return MyInfo::Wallet->CommandPower <=
               commandPower - static_cast<int32_t>(stage.requiredCommandPower);
      },
      30));
  // A worse run must not lower the stored best, hence the maximum of the old and the new stars.
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), std::max(best, stars));
  // Four garnets for each star above the old best: from 1 to 3 stars gives (3 - 1) * 4 = 8, an
  // equal or worse run gives 0. The comparison comes first because the unsigned difference would
  // wrap when best is the larger.
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet,
            garnets + static_cast<int32_t>(best < stars ? (stars - best) * 4 : 0));
  // The drop is an item (no silver reward): the stage's silver only.
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + static_cast<int32_t>(stage.silverEarned));
  EXPECT_EQ(MyInfo::Wallet->CommandPower,
            commandPower - static_cast<int32_t>(stage.requiredCommandPower));
  EXPECT_EQ(MyInfo::Player->PlayerEXP, exp + stage.playerExpEarned);
  // A win adds 1 intimacy up to the cap: 99 becomes 100, and 100 stays 100.
  EXPECT_EQ(MyInfo::MyMaids->GetMaidInstantiationData(ROVEZOD)->intimacy,
            std::min<uint32_t>(intimacy + 1, 100));
  // The stand-in's drop: one item, stored and shown in the first slot without a count.
  EXPECT_EQ(itemCount(), items + 1);
  EXPECT_EQ(view->itemCounts[0]->text(), "");
  // Each counter's caption ends short of its number ("Silver 1500", not "Silver1500").
  for (const char* row : {"Silver", "Exp"}) {
    SCOPED_TRACE(row);
    const std::string panel = std::string("BattleResultCanvas/Result/Panel/") + row;
    engine::GameObject* caption = engine::GameObject::Find(panel + "/Caption");
    engine::GameObject* number = engine::GameObject::Find(panel + "/Number");
    ASSERT_TRUE(caption && number);
    engine::Vector3 left[4], right[4];
    static_cast<engine::RectTransform*>(caption->transform())->GetWorldCorners(left);
    static_cast<engine::RectTransform*>(number->transform())->GetWorldCorners(right);
    // Corner 2 gives the caption's right edge and corner 0 the number's left edge. A caption
    // ending at x 100 needs its number to begin at 112 or further right; a negative difference
    // would mean that they overlap.
    EXPECT_GE(right[0].x - left[2].x, 12.0f) << "the caption's right edge to the number's left";
  }
}

TEST_F(StoryResult, ARefusedEndCallGrantsNothingAndWritesTheLogAgain) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  const int32_t silver = MyInfo::Wallet->Silver;
  const uint32_t best = MyInfo::StageClearManager->GetStageStar("1-1");
  Start(manager);
  // Stopped after Start has seen the battle begin, so it is the end call that finds no server.
  // Stopping it earlier would keep the battle from starting.
  server->Stop();
  WinByClearingTheField();
  // The message box marks the point where the failure has been handled. Without this wait the
  // checks below would pass simply because nothing had happened yet.
  ASSERT_TRUE(WaitUntil([&] { return !boxes->boxes.empty(); }, 30));
  // The stars come from the battle itself, so the panel has them even though none are recorded.
  EXPECT_GT(view->starCount, 0u);
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), best);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver);
  // One log file from the battle's end and a second one written because the end call failed.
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
  // Has to come before URL("End") below: that address is built from this setting, and cutting
  // base.size() characters off its front leaves the path to route only if it begins with base.
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, base);
  garbled.Route("POST",
                Vestrel::Client::Controllers::BattleController::URL("End").substr(base.size()),
                engine::testing::ScriptedReply{.body = "{\"Star\": [unclosed"});
  WinByClearingTheField();
  // Both conditions are needed: the request count proves that the end call reached this server,
  // and the box that its reply was turned down. A box alone could also come from a failed
  // connection.
  ASSERT_TRUE(WaitUntil([&] { return garbled.RequestCount() > 0 && !boxes->boxes.empty(); }, 30));
  EXPECT_GT(view->starCount, 0u);
  EXPECT_EQ(MyInfo::StageClearManager->GetStageStar("1-1"), best);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver);
  EXPECT_EQ(LogFiles().size(), 2u);
}

// Hands the view seven rewards for its five slots directly, without playing a battle, to show that
// what does not fit on the panel is still stored.
TEST_F(StoryResult, MoreRewardsThanSlotsFillTheSlotsAndStoreEveryReward) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  PVEResultViewBehaviour* view = MakeResultScreen();
  std::vector<Vestrel::Client::Models::BattleReward> rewards;
  // Six stacks with counts 1 to 6 and separate ids 901 to 906, together 1 + 2 + 3 + 4 + 5 + 6 = 21
  // items.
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
  // The lines about missing slots are looked for at debug level. The level is global, so the old
  // one is put back right after the two calls.
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  // Showing and storing are separate steps: ShowLoot fills the slots, AddRewards changes the
  // caches.
  view->ShowLoot(rewards);
  view->AddRewards(rewards);
  engine::Log::SetMinimumLevel(level);
  // A count of 1 is shown as empty text. The stack of 6 and the silver come after the fifth slot
  // and leave just a log line.
  const std::vector<std::string> shown = {"", "2", "3", "4", "5"};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(view->itemCounts[i]->text(), shown[i]) << i;
  EXPECT_TRUE(messages->Contains("result screen: no slot for MATERIAL_ELEMENTARYBATTLEREPORT x6"));
  EXPECT_TRUE(messages->Contains("result screen: no slot for SILVER x500"));
  EXPECT_EQ(itemCount(), items + 21);
  // Exactly the reward's 500, with no stage silver on top, because no end reply was handled here.
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 500);
}

// The stand-in drops three superb battle reports and 500 silver for every finished battle.
class StoryResultWithDrop : public StoryResult {
 protected:
  static constexpr const char* REPORT = "MATERIAL_SUPERBBATTLEREPORT";
  void ChangeStandIn(devserver::Options& options) override {
    // One reward for the inventory and one for the wallet, so both ways of storing a drop are
    // covered by one battle.
    options.battleDrop = {{"Item", REPORT, 3}, {"Silver", "MONEYITEM_SILVER", 500}};
  }
};

TEST_F(StoryResultWithDrop, TheDropReachesTheCachesAndTheClearRaisesItsQuests) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  const Vestrel::StageDataModel& stage = *manager->stageInfo();
  PVEResultViewBehaviour* view = MakeResultScreen();
  const int32_t silver = MyInfo::Wallet->Silver;
  const uint32_t reports = MyInfo::Inventory->GetNonProperItemQuantity(REPORT);
  const uint32_t level = MyInfo::Player->PlayerLevel();
  std::vector<std::string> raised;
  // An event can carry several ids. They are appended as they arrive, so both the order and a
  // quest raised twice show up in the comparison below.
  auto listener = Vestrel::Client::QuestEventHandler::questEvent().Add(
      [&](const std::vector<std::string>& ids) {
        raised.insert(raised.end(), ids.begin(), ids.end());
      });
  Start(manager);
  StepFrames(120);
  WinByClearingTheField();
  // Waits for the requests in flight as well, because the server's own totals are read further
  // down and must already include the quest updates.
  ASSERT_TRUE(WaitUntil([&] { return !raised.empty() && client->InFlightCount() == 0; }, 30));
  Vestrel::Client::QuestEventHandler::questEvent().Remove(listener);
  ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes.front().message;

  // Both rewards shown with their counts, and stored on top of the stage's own silver.
  EXPECT_EQ(view->itemCounts[0]->text(), "3");
  EXPECT_EQ(view->itemCounts[1]->text(), "500");
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(REPORT), reports + 3);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + static_cast<int32_t>(stage.silverEarned) + 500);

  // The seeded player stays on its level, has chapter 1 cleared and no quest done yet: a clear
  // of 1-1 counts the stage quests, the chapter's and the stage's guide quest, once each.
  ASSERT_EQ(MyInfo::Player->PlayerLevel(), level);
  ASSERT_TRUE(MyInfo::StageClearManager->ChapterIsClear("Chapter1"));
  std::vector<std::string> expected = {"ClearFiveStages",
                                       "ClearThirtyStages",
                                       "WIN_10_STAGE_ACHIEVEMENT",
                                       "WIN_50_STAGE_ACHIEVEMENT",
                                       "WIN_100_STAGE_ACHIEVEMENT",
                                       "WIN_500_STAGE_ACHIEVEMENT",
                                       "WIN_1000_STAGE_ACHIEVEMENT",
                                       "CLEAR_CHAPTER_1_ACHIEVEMENT",
                                       "CLEAR_1-1_GUIDE"};
  // Compares in the order of raising, so it has to stay ahead of the sort of expected at the end.
  EXPECT_EQ(raised, expected);
  for (const std::string& id : raised) EXPECT_EQ(MyInfo::QuestManager->GetProgress(id), 1) << id;

  // What the server holds now agrees with the caches: the reports and every quest counted once.
  std::optional<Vestrel::Client::Controllers::GameController::Total> total;
  bool failed = false;
  // Asks the server for its totals through a routine run by the view. Either callback ends the
  // wait, so a failed request is reported at once instead of after the full limit.
  view->StartRoutine(Vestrel::Client::Controllers::GameController::Start(
      [&](const Vestrel::Client::Controllers::GameController::Total& t) { total = t; },
      [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
  ASSERT_TRUE(WaitUntil([&] { return total || failed; }, 30));
  ASSERT_TRUE(total);
  // Summed over the entries, since the server may list one type in more than one stack.
  uint32_t held = 0;
  for (const auto& item : total->items)
    if (item.type == REPORT) held += item.count;
  EXPECT_EQ(held, reports + 3);
  std::vector<std::string> counted;
  for (const auto& quest : total->quests) {
    counted.push_back(quest.type);
    EXPECT_EQ(quest.doneCount, 1u) << quest.type;
  }
  // The server's list need not follow the order of raising, so both sides are sorted. A duplicate
  // would still make them differ.
  std::sort(counted.begin(), counted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(counted, expected);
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
        // Kills the player's own side, the units with faction set, in the same way the winning
        // tests clear the enemies.
        for (auto* unit : engine::FindObjectsOfType<Vestrel::UnitBehaviour>())
          if (unit->isAlive && unit->faction) unit->GetTrueDamage(nullptr, 1000000);
        return wins + losses > 0;
      },
      60 * 60));
  ASSERT_EQ(losses, 1);
  EXPECT_TRUE(view->panel->activeSelf());
  for (const auto& star : view->stars) EXPECT_FALSE(star->activeSelf());
  // An end call that must not happen gives nothing to wait for, so 30 frames pass in which a wrong
  // one could still change the caches.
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
