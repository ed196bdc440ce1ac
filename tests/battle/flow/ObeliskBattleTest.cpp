// The obelisk battle on the stand-in server: set-up, the floor name, the time limit, the win that
// waits for the start reply, the keeper choice and the end reply, the loot slots, a rejected log.

#include <gtest/gtest.h>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/DesignateKeeperBehaviour.h"
#include "battle/flow/ObeliskResultView.h"
#include "battle/flow/ObeliskStageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/RefereeBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::BattleLogger;
using Vestrel::DesignateKeeperBehaviour;
using Vestrel::ObeliskResultViewBehaviour;
using Vestrel::ObeliskStageManager;
using Vestrel::StageManager;
using Vestrel::TimerViewObelisk;
using Vestrel::UnitBehaviour;
using Vestrel::Client::MyInfo;

class ObeliskBattle : public BattleFlowWorld {
 protected:
  ObeliskResultViewBehaviour* Result() {
    return engine::FindObjectOfType<ObeliskResultViewBehaviour>();
  }
  // The living enemy units (nurses leave the container for the scene's top level).
  std::vector<UnitBehaviour*> Enemies() {
    // Searches all units rather than one container. The referee is a unit as well, so it is
    // filtered out; otherwise it could keep the list from becoming empty.
    std::vector<UnitBehaviour*> out;
    for (UnitBehaviour* unit : engine::FindObjectsOfType<UnitBehaviour>())
      if (!unit->faction && unit->isAlive && !dynamic_cast<Vestrel::RefereeBehaviour*>(unit))
        out.push_back(unit);
    return out;
  }
  // Enemies() returns a vector of its own, so deaths during the loop do not disturb the iteration.
  void KillEnemies() {
    for (UnitBehaviour* unit : Enemies()) unit->GetTrueDamage(nullptr, 1000000);
  }
  engine::Text* TimerText() {
    return engine::GameObject::Find("ObeliskCanvas/Timer")->GetComponent<engine::Text>();
  }
};

// Runs one battle through its two server calls. The start reply is held back by taking the client
// out of the engine, so the test can clear the field first and see that the win waits for it;
// later the keeper choice leads on to the end reply.
TEST_F(ObeliskBattle, SetsTheFloorUpThenWinsOnlyOnceTheStartReplyHasCome) {
  const std::vector<std::string> squad = {ROVEZOD, AKINA, "MAID_ADELHEID_NAME"};
  ObeliskStageManager* manager = OpenObelisk(squad, Floor("OF_0_0"));
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->hasFloorInfo());
  EXPECT_NE(manager->FloorInfo(), Floor("OF_0_0"));  // the manager's own copy
  EXPECT_EQ(Children("MyUnits").size(), 3u);
  // One ghost per entry, its sprite the entry's; the map; the referee.
  ASSERT_EQ(manager->indicators.size(), 4u);
  auto* ghost =
      manager->indicators[3]->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->sprite(), manager->FloorInfo()->obeliskSpawnStructs[3].ghostSprite.Get());
  EXPECT_NE(engine::GameObject::Find("GameManager/Map"), nullptr);
  EXPECT_TRUE(manager->referee);
  // The result screen started after the manager: it holds the floor and the squad.
  ASSERT_NE(Result(), nullptr);
  EXPECT_EQ(Result()->floor, manager->FloorInfo());
  EXPECT_EQ(Result()->floorNum, 0u);
  EXPECT_EQ(Result()->maidEntry, squad);

  // Start, twice; every enemy falls while the start reply is held back: no win yet.
  engine->RemoveSystem(client.get());
  // BattleStart is raised by the first call itself, before any frame or reply; the second call
  // must leave the counter at 1.
  manager->StartBattle();
  manager->StartBattle();
  EXPECT_EQ(battleStarts, 1);
  for (const engine::Ref<engine::GameObject>& marker : manager->indicators)
    EXPECT_FALSE(marker->activeSelf());
  StepFrames(1);
  ASSERT_EQ(Enemies().size(), 4u);
  // The enemy maid: the entry's level, skill levels 1, no chips, a hidden button.
  auto* akina = Children("EnemyUnits").back()->GetComponent<Vestrel::MaidBehaviour>();
  ASSERT_NE(akina, nullptr);
  auto* data = akina->GetComponent<Vestrel::BattleInstantiationData>();
  EXPECT_EQ(data->level, 15u);
  EXPECT_EQ(data->ultimateLevel, 1);
  EXPECT_TRUE(data->chips.empty());
  EXPECT_EQ(Children(StageManager::HIDDEN_MAID_BUTTON_PANEL).size(), 1u);
  manager->Surrender();  // not while the start call is out
  // The predicate does the killing, so an enemy that appears in a later frame falls too. 600
  // frames are 10 s of game time at normal speed.
  ASSERT_TRUE(StepUntil(
      [&] {
        KillEnemies();
        return Enemies().empty();
      },
      600));
  // Two more game seconds with an empty field, in which a win that did not wait for the reply
  // would show.
  StepFrames(120);
  EXPECT_TRUE(manager->startCallOut());
  EXPECT_EQ(wins, 0);
  // Still the battle scene, so the Surrender above had no effect.
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Obelisk");
  engine->AddSystem(client.get());
  // Waits by wall clock, because the server now has to answer; a frame count would tie the test to
  // the machine's speed.
  ASSERT_TRUE(WaitUntil([&] { return !manager->startCallOut(); }, 30));

  // The reply: LastPhase finds the field empty and the roster's final check wins the battle.
  EXPECT_FALSE(manager->greenArea->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return wins > 0; }, 200));
  EXPECT_EQ(losses, 0);
  BattleLogger* logger = Logger();
  ASSERT_TRUE(StepUntil([&] { return logger->InspectResult != BattleLogger::Result::notYet; }, 5));
  EXPECT_EQ(logger->battleType, BattleLogger::BattleType::obelisk);
  EXPECT_EQ(logger->battleLog.clearedStageName, "OF_0_0");
  // Only an accepted log leads on to the popup; a failed verdict ends in an alert box instead, as
  // the rejected-log test below shows.
  ASSERT_EQ(logger->InspectResult, BattleLogger::Result::success) << logger->inspectNumber;

  // The keeper popup: the squad of three, two portraits hidden; the first touch decides.
  DesignateKeeperBehaviour* popup = Result()->designateKeeperBehaviour.Get();
  ASSERT_TRUE(StepUntil([&] { return popup && popup->gameObject()->activeSelf(); }, 5));
  ASSERT_EQ(popup->maidPortraitButtonBehaviours.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(popup->maidPortraitButtonBehaviours[i]->gameObject()->activeSelf(), i < 3) << i;
  EXPECT_EQ(popup->maidPortraitButtonBehaviours[1]->MaidKey(), AKINA);
  // Copied now, because the end reply changes both.
  const uint32_t floorBefore = MyInfo::Player->user.obeliskFloor;
  const size_t keepers = MyInfo::obeliskKeeperMaids.size();
  // The first click picks AKINA and closes the popup; the second, on another portrait, is ignored,
  // so the chosen keeper stays AKINA.
  popup->SlotClicked(popup->maidPortraitButtonBehaviours[1].Get());
  popup->SlotClicked(popup->maidPortraitButtonBehaviours[0].Get());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(Result()->designatedKeeperType, AKINA);
  EXPECT_TRUE(Result()->panel->activeSelf());

  // The reply: the next floor, the keeper of this one, the stand-in's one item in slot 0.
  ASSERT_TRUE(WaitUntil([&] { return MyInfo::Player->user.obeliskFloor != floorBefore; }, 30));
  EXPECT_EQ(MyInfo::Player->user.obeliskFloor, floorBefore + 1);
  ASSERT_EQ(MyInfo::obeliskKeeperMaids.size(), keepers + 1);
  // The keeper is recorded for the floor just cleared, not for the new one.
  EXPECT_EQ(MyInfo::obeliskKeeperMaids.back().floor, floorBefore);
  EXPECT_EQ(MyInfo::obeliskKeeperMaids.back().maidId, MyInfo::MyMaids->GetMaidId(AKINA));
  // A count of one is shown as an empty text; larger counts are written out.
  EXPECT_EQ(Result()->itemCounts[0]->text(), "");
  EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ObeliskBattle, TheFloorNameGivesFloorAndChamber) {
  struct Case {
    const char* name;
    bool ok;
    uint32_t floor, chamber;
  };
  // Both numbers must consist of digits alone: 3a, x, -1 and an empty chamber are refused, and so
  // is 99999999999, which exceeds the 4294967295 a uint32_t can hold. Text after a further
  // underscore is ignored, as in OF_3_0_b.
  const Case cases[] = {
      {"OF_3_0", true, 3, 0},   {"OF_12_4", true, 12, 4}, {"OF_3_0_b", true, 3, 0},
      {"OF_3", false, 0, 0},    {"OF_x_0", false, 0, 0},  {"OF_3_", false, 0, 0},
      {"OF_-1_0", false, 0, 0}, {"OF_3a_0", false, 0, 0}, {"OF_99999999999_0", false, 0, 0},
  };
  for (const Case& c : cases) {
    // 77 occurs in none of the names, so finding it in `floor` after a refusal shows that the
    // parser did not write there.
    uint32_t floor = 77;
    uint32_t chamber = 77;
    EXPECT_EQ(ObeliskStageManager::ParseFloorName(c.name, floor, chamber), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(floor, c.floor) << c.name;
      EXPECT_EQ(chamber, c.chamber) << c.name;
    } else {
      EXPECT_EQ(floor, 77u) << c.name;
    }
  }
}

TEST_F(ObeliskBattle, AFloorNameWithoutNumbersStopsTheStartWithItsBox) {
  ObeliskStageManager* manager = OpenObelisk({ROVEZOD}, FloorCopy("OF_0_0", "OF_x_0", 0));
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  // The scene opens normally with such a name; the error comes only from StartBattle, and it
  // leaves no enemy on the field and no start call out.
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].message, "START_BATTLE_ERROR_ALERT_BOX");
  EXPECT_TRUE(boxes->boxActions[0]);
  EXPECT_TRUE(Enemies().empty());
  EXPECT_FALSE(manager->startCallOut());
}

TEST_F(ObeliskBattle, TheTimeLimitLosesAnUndecidedBattleAndLeavesADecidedOne) {
  // No enemies: nothing decides the battle but the clock.
  Vestrel::ObeliskFloorDataModel* floor = FloorCopy("OF_0_0", "", 90);
  // This edits the private copy, and before the scene opens; the bundle's floor keeps its enemies.
  floor->obeliskSpawnStructs = Vestrel::SharedList<Vestrel::ObeliskSpawnStruct>();
  ObeliskStageManager* manager = OpenObelisk({ROVEZOD}, floor);
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  StepFrames(1);
  EXPECT_EQ(TimerText()->text(), "1:30");
  // Game time at x4: the limit counts game seconds.
  engine::Time::SetTimeScale(4);
  // Collects the successive clock texts without repeats. At x4, 90 game seconds take 22.5 s of
  // stepped time, or 1350 frames, which fits in the limit of 1800.
  std::vector<std::string> shown;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (shown.empty() || shown.back() != TimerText()->text())
          shown.push_back(TimerText()->text());
        return losses > 0 || wins > 0;
      },
      60 * 30));
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(TimerText()->text(), "Time Up!");
  ASSERT_GE(shown.size(), 3u);
  // The predicate first runs before any step, so shown[0] is the starting 1:30 and the first
  // change is at index 1.
  EXPECT_EQ(shown[1], "1:29");
  // "0:00" gives way to "Time Up!" in the same step.
  EXPECT_EQ(shown[shown.size() - 2], "0:01");
  EXPECT_GE(manager->elapsedTime, 90.0f);

  // A battle already decided is not changed by the time-out.
  OpenObelisk({ROVEZOD}, FloorCopy("OF_0_0", "", 90));
  // The result is set by hand and the time-out raised directly. `losses` still holds the 1 of the
  // first battle, so staying at 1 means that no second loss was raised.
  StageManager::result = StageManager::Result::win;
  TimerViewObelisk::TimeOut.Invoke();
  EXPECT_EQ(losses, 1);
}

TEST_F(ObeliskBattle, LootFillsTheSlotsThereAreAndStoresEveryReward) {
  ObeliskStageManager* manager = OpenObelisk({ROVEZOD, AKINA}, Floor("OF_0_0"));
  ASSERT_NE(manager, nullptr);
  ObeliskResultViewBehaviour* view = Result();
  ASSERT_NE(view, nullptr);
  // Takes the place of the popup's choice; the callback is then called directly, without a battle
  // or a server reply.
  view->designatedKeeperType = ROVEZOD;
  MyInfo::Player->user.obeliskFloor = 4;
  const int32_t silver = MyInfo::Wallet->Silver;
  auto reward = [](const char* category, const char* type, int32_t count, int64_t id) {
    Vestrel::Client::Models::BattleReward r;
    r.Category = category;
    r.Type = type;
    r.Count = count;
    r.rewardId = id;
    return r;
  };
  const std::string item = "MATERIAL_ELEMENTARYBATTLEREPORT";
  const uint32_t before = MyInfo::Inventory->GetNonProperItemQuantity(item);
  ObeliskResultViewBehaviour::ObeliskResult result;
  result.rewards = {reward("Item", item.c_str(), 3, 900),
                    reward("Silver", "MONEYITEM_SILVER", 1, 0)};
  view->EndObeliskCallback(result);
  // The item shows its 3 and the single silver an empty text, yet both are added to the account.
  EXPECT_EQ(view->itemCounts[0]->text(), "3");
  EXPECT_EQ(view->itemCounts[1]->text(), "");
  EXPECT_EQ(view->itemImages[0]->sprite(),
            Vestrel::LoadedData::FindItemData(item)->thumbnail.Get());
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(item), before + 3);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 1);
  // The callback moves the player from floor 4 to 5 and files the keeper under 4.
  EXPECT_EQ(MyInfo::Player->user.obeliskFloor, 5u);
  EXPECT_EQ(MyInfo::obeliskKeeperMaids.back().floor, 4u);
  EXPECT_EQ(MyInfo::obeliskKeeperMaids.back().maidId, MyInfo::MyMaids->GetMaidId(ROVEZOD));

  // Seven rewards for five slots: five shown, all seven stored.
  result.rewards.clear();
  // Counts 10 to 16: the fifth slot shows 14, while the wallet gains the full 91, the last two
  // rewards included. The extra 1 in the sum is from the first callback.
  for (int i = 0; i < 7; ++i)
    result.rewards.push_back(reward("Silver", "MONEYITEM_SILVER", 10 + i, 0));
  view->EndObeliskCallback(result);
  EXPECT_EQ(view->itemCounts[4]->text(), "14");
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 1 + 10 + 11 + 12 + 13 + 14 + 15 + 16);
}

TEST_F(ObeliskBattle, ARejectedLogIsUploadedAndItsBoxLeadsToTheLobby) {
  ObeliskStageManager* manager = OpenObelisk({ROVEZOD}, Floor("OF_0_0"));
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  ASSERT_TRUE(WaitUntil([&] { return !manager->startCallOut(); }, 30));
  const uint32_t floorBefore = MyInfo::Player->user.obeliskFloor;
  // The verdict of a refused log, handed to the screen as a win would.
  BattleLogger* logger = Logger();
  // Set by hand, so the outcome does not depend on how the logger would judge this battle.
  logger->InspectResult = BattleLogger::Result::fail;
  logger->inspectNumber = 80;
  Result()->OnStageClear();
  ASSERT_TRUE(WaitUntil([&] { return !boxes->boxes.empty(); }, 30));
  EXPECT_EQ(boxes->boxes[0],
            (RecordingAlertBoxCreator::Box{"Local", "Failed to authorize the battle."}));
  DesignateKeeperBehaviour* popup = Result()->designateKeeperBehaviour.Get();
  EXPECT_TRUE(!popup || !popup->gameObject()->activeSelf());
  EXPECT_EQ(MyInfo::Player->user.obeliskFloor, floorBefore);
  ASSERT_TRUE(boxes->boxActions[0]);
  // Runs the box's action as pressing it would; the scene change may take some frames, hence the
  // wait.
  boxes->boxActions[0]();
  ASSERT_TRUE(
      WaitUntil([] { return engine::SceneManager::activeSceneName() == "ObeliskLobby"; }, 10));
}

TEST_F(ObeliskBattle, ALossShowsTheDefeatPanelAndSendsNothing) {
  ObeliskStageManager* manager = OpenObelisk({ROVEZOD}, Floor("OF_0_0"));
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  ASSERT_TRUE(WaitUntil([&] { return !manager->startCallOut(); }, 30));
  const uint32_t floorBefore = MyInfo::Player->user.obeliskFloor;
  // Raises the event directly, so no unit has to fall.
  StageManager::Lose.Invoke();
  // Half a second of frames, in which a popup or a floor change that must not come could show.
  StepFrames(30);
  EXPECT_TRUE(Result()->panel->activeSelf());
  DesignateKeeperBehaviour* popup = Result()->designateKeeperBehaviour.Get();
  EXPECT_TRUE(!popup || !popup->gameObject()->activeSelf());
  EXPECT_EQ(MyInfo::Player->user.obeliskFloor, floorBefore);
  // Surrender after the result does nothing; the back button leads to the lobby.
  manager->Surrender();
  StepFrames(5);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Obelisk");
  Result()->OnBackButtonPressed();
  ASSERT_TRUE(
      WaitUntil([] { return engine::SceneManager::activeSceneName() == "ObeliskLobby"; }, 10));
}

TEST(ObeliskClock, ShowsMinutesAndTwoDigitSeconds) {
  // Minutes are unpadded and seconds have two digits: 59 gives 0:59 and 600 gives 10:00. A
  // negative rest is shown as 0:00, so a step that overruns the limit puts no minus sign on the
  // clock.
  const std::pair<float, const char*> cases[] = {{90, "1:30"}, {150, "2:30"},  {59, "0:59"},
                                                 {0, "0:00"},  {600, "10:00"}, {-1, "0:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(TimerViewObelisk::LimitText(seconds), text) << seconds;
}

}  // namespace
}  // namespace flowtest
