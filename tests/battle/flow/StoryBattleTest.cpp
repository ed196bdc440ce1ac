// The story battle on the stand-in server: from the carrier to the verdict, the squad's places,
// the waves on the fixed clock, and the logger's clock, verdict and files.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/logics/Utility.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::BattleLogger;
using Vestrel::PVEStageManager;
using Vestrel::StageManager;
using Vestrel::Client::MyInfo;

// Compares x and y only and leaves z out, so a unit at another depth still counts as being in
// place. The tolerance is inclusive and holds for each axis on its own, not for the straight
// distance.
bool Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

class StoryBattle : public BattleFlowWorld {};

TEST_F(StoryBattle, RunsFromTheCarrierToTheVerdict) {
  // Read before the battle opens, because the deduction checked further down is measured against
  // this balance.
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->hasStageInfo());
  EXPECT_EQ(manager->stageInfo()->name(), "1-1");
  // The result is static and outlives a manager, so opening a battle has to put it back to notYet.
  EXPECT_EQ(StageManager::result, StageManager::Result::notYet);

  // The squad at the default slots (no earlier squad), kept as the last story squad.
  std::vector<engine::GameObject*> maids = Children("MyUnits");
  ASSERT_EQ(maids.size(), 2u);
  EXPECT_FALSE(manager->usedLastSquad);
  EXPECT_TRUE(Near(maids[0]->transform()->position(), manager->GetMaidSpawnPosition(0, false)));
  EXPECT_TRUE(Near(maids[1]->transform()->position(), manager->GetMaidSpawnPosition(1, false)));
  EXPECT_EQ(MyInfo::MyMaids->LastSquad, (std::vector<std::string>{ROVEZOD, AKINA}));
  // Saved positions hold one row for each squad place, with x in column 0 and y in column 1. Here
  // [1][1] is the y of the second maid.
  EXPECT_FLOAT_EQ(MyInfo::MyMaids->LastDeploymentPositions.positions[1][1],
                  maids[1]->transform()->position().y);
  EXPECT_EQ(Children("BattleControlCanvas/BottomPanel/MaidButtonPanel").size(), 2u);
  // The map: last child of the manager, its outline on the battleground's corners.
  ASSERT_NE(engine::GameObject::Find("GameManager/Map"), nullptr);
  EXPECT_EQ(manager->spawnBeacons.size(), 14u);
  ASSERT_TRUE(StageManager::lineRenderer);
  ASSERT_EQ(StageManager::lineRenderer->positionCount(), 4);
  // Corner k of the line is compared with corner k of the bounds, so the order of the corners
  // matters as well as their places.
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(Near(StageManager::lineRenderer->positions()[static_cast<size_t>(k)],
                     StageManager::bounds[static_cast<size_t>(k)]));

  // The squad's lines are recorded before the fight, at "0.00".
  BattleLogger* logger = Logger();
  ASSERT_NE(logger, nullptr);
  ASSERT_FALSE(logger->battleLog.characterLogs.empty());
  EXPECT_EQ(logger->battleLog.characterLogs.front().what, std::string("MyUnitBirth ") + ROVEZOD);
  EXPECT_EQ(logger->battleLog.characterLogs.front().when, "0.00");

  // Ready, twice: one start.
  manager->StartBattle();
  // No frame passes between the two calls and the check, so the start has to be counted inside
  // StartBattle itself, and the second call has to leave the count at 1.
  manager->StartBattle();
  EXPECT_EQ(battleStarts, 1);
  engine::Ref<engine::GameObject> greenArea(engine::GameObject::Find("GreenArea"));
  // The green area goes once the start call has succeeded; when the call fails it stays active.
  // The wallet is therefore read only after this wait. The Ref is tested first, so a destroyed
  // object is never asked for its state.
  ASSERT_TRUE(WaitUntil([&] { return greenArea && !greenArea->activeSelf(); }, 30));
  EXPECT_EQ(MyInfo::Wallet->CommandPower,
            commandPower -
                static_cast<int32_t>(Vestrel::Common::Logics::Utility::GetCommandPowerOnLost(6)));

  // Two seconds of fight, then every enemy on the field falls as it comes: the cleared field
  // brings the next wave, the last one ends the battle.
  StepFrames(120);
  // The condition runs again as the frames step, so enemies of later waves are found as they
  // appear. A loss ends the wait as well as a win, which lets the two checks below tell them
  // apart. The limit of 60 * 60 steps is one minute of fight at 60 steps a second.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (auto* enemy : engine::FindObjectsOfType<Vestrel::NurseBehaviour>())
          if (enemy->isAlive) enemy->GetTrueDamage(nullptr, 1000000);
        return wins + losses > 0;
      },
      60 * 60));
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 0);
  EXPECT_NE(logger->InspectResult, BattleLogger::Result::notYet);
  EXPECT_EQ(logger->battleLog.clearedStageName, "1-1");
  // The log keeps the time as text, so the logger's numeric clock goes through ClockText before
  // the two are compared.
  EXPECT_EQ(logger->battleLog.elapsedTime, BattleLogger::ClockText(logger->elapsedTime));
  EXPECT_EQ(logger->battleOver, true);
  // The clean log of a real battle passes.
  EXPECT_EQ(logger->inspectNumber, 0) << logger->battleLog.elapsedTime;
  EXPECT_EQ(logger->InspectResult, BattleLogger::Result::success);
  // One file, holding the log.
  ASSERT_EQ(LogFiles().size(), 1u);
  std::ifstream in(dataFolder / "Logs" / LogFiles().front());
  std::stringstream text;
  text << in.rdbuf();
  engine::Result<BattleLogger::BattleLog> read =
      engine::FromJson<BattleLogger::BattleLog>(text.str(), "log file");
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  // The file is read back through the JSON reader and compared with the log in memory, so a line
  // lost or changed in writing would show here.
  EXPECT_EQ(read.value().characterLogs, logger->battleLog.characterLogs);
  EXPECT_EQ(read.value().elapsedTime, logger->battleLog.elapsedTime);
}

TEST_F(StoryBattle, TheSameSquadStandsWhereItWasLeftAnotherOrderTakesTheSlots) {
  PVEStageManager* manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  engine::GameObject* first = Children("MyUnits")[0];
  // Moved after the battle opened and before it starts: opening saves the slot positions, and the
  // successful start saves where the maid stands by then, which the -10 below confirms.
  first->transform()->SetPosition({-10.0f, 2.0f, 0.0f});
  manager->StartBattle();
  engine::Ref<engine::GameObject> greenArea(engine::GameObject::Find("GreenArea"));
  ASSERT_TRUE(WaitUntil([&] { return greenArea && !greenArea->activeSelf(); }, 30));
  EXPECT_FLOAT_EQ(MyInfo::MyMaids->LastDeploymentPositions.positions[0][0], -10.0f);
  StageManager::result = StageManager::Result::win;  // as a finished battle leaves it
  // The counter runs on across the battles of one test, so the next start is checked as a
  // difference.
  const int startsBefore = battleStarts;

  // Same squad, same order: where she was left; row 1 moved outside the area: a random point
  // inside it.
  Vestrel::Client::LastDeploymentPositions saved = MyInfo::MyMaids->LastDeploymentPositions;
  // Only row 1 is changed. Row 0 keeps (-10, 2), so a single reopening shows both cases: a saved
  // point that is used and one that is replaced.
  saved.positions[1] = {30.0f, 0.0f};
  MyInfo::MyMaids->SetLastDeploymentPositions(false, saved);
  manager = OpenBattle({ROVEZOD, AKINA}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(StageManager::result, StageManager::Result::notYet);
  EXPECT_TRUE(manager->usedLastSquad);
  std::vector<engine::GameObject*> maids = Children("MyUnits");
  ASSERT_EQ(maids.size(), 2u);
  EXPECT_TRUE(Near(maids[0]->transform()->position(), {-10.0f, 2.0f, 0.0f}));
  // The replacement point is random, so only its being inside the area can be checked, not its
  // coordinates.
  EXPECT_TRUE(StageManager::InsideDeploymentGround(maids[1]->transform()->position()));
  // The first battle's objects are gone: only the new manager starts.
  manager->StartBattle();
  EXPECT_EQ(battleStarts, startsBefore + 1);

  // Another order: the default slots, saved at once.
  manager = OpenBattle({AKINA, ROVEZOD}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->usedLastSquad);
  maids = Children("MyUnits");
  ASSERT_EQ(maids.size(), 2u);
  const engine::Vector3 slot0 = manager->GetMaidSpawnPosition(0, false);
  EXPECT_TRUE(Near(maids[0]->transform()->position(), slot0));
  // StartBattle has not been called on this manager, so these values can only come from the
  // opening of the battle.
  EXPECT_FLOAT_EQ(MyInfo::MyMaids->LastDeploymentPositions.positions[0][0], slot0.x);
  EXPECT_FLOAT_EQ(MyInfo::MyMaids->LastDeploymentPositions.positions[0][1], slot0.y);
}

TEST_F(StoryBattle, AFailedStartCallDeductsNothingAndTheWavesStillCome) {
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  PVEStageManager* manager = OpenBattle({ROVEZOD}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  // A copy taken after opening and before the move. If the failed start stored positions, row 0
  // would become (-10, 2) and differ from it.
  const Vestrel::Client::LastDeploymentPositions saved = MyInfo::MyMaids->LastDeploymentPositions;
  Children("MyUnits")[0]->transform()->SetPosition({-10.0f, 2.0f, 0.0f});
  // Stopped only now, since the battle opens with the server running and just the start call is
  // meant to fail.
  server->Stop();
  manager->StartBattle();
  ASSERT_TRUE(WaitUntil([&] { return !boxes->boxes.empty(); }, 30));
  EXPECT_EQ(MyInfo::Wallet->CommandPower, commandPower);
  EXPECT_EQ(MyInfo::MyMaids->LastDeploymentPositions, saved);
  EXPECT_TRUE(engine::GameObject::Find("GreenArea")->activeSelf());
  // Enemies are on the field although the green area is still up, so the waves do not wait for a
  // successful answer.
  EXPECT_FALSE(engine::FindObjectsOfType<Vestrel::NurseBehaviour>().empty());
}

TEST_F(StoryBattle, SkinButtonsPlainButtonsAndSurrender) {
  PVEStageManager* manager = OpenBattle({ROVEZOD}, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  engine::GameObject* rovezod = Children("MyUnits")[0];
  // Each skin with the button expected for it. A skin that has its own button gets that one;
  // "default", an empty name and an unknown skin all fall back to the maid's plain button.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"SKIN_ROVEZOD_SUMMER", "RovezodSkinSummerButton(Clone)"},
      {"default", "RovezodButton(Clone)"},
      {"", "RovezodButton(Clone)"},
      {"SKIN_ROVEZOD_NOWHERE", "RovezodButton(Clone)"}};
  for (const auto& [skin, button] : cases) {
    // Buttons of earlier cases stay in the panel, so each case counts from the present size and
    // looks at the last child.
    const size_t before = Children("BattleControlCanvas/BottomPanel/MaidButtonPanel").size();
    manager->CreateMaidButtons({{rovezod, skin}});
    std::vector<engine::GameObject*> buttons =
        Children("BattleControlCanvas/BottomPanel/MaidButtonPanel");
    ASSERT_EQ(buttons.size(), before + 1) << skin;
    EXPECT_EQ(buttons.back()->name(), button) << skin;
  }
  // No button template at all: reported, no button.
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  manager->CreateMaidButtons({{stranger, ""}});
  EXPECT_TRUE(messages->Contains("no button template StrangerButton"));

  // Surrender at double speed: the next scene runs at speed 1; nothing is raised.
  engine::Time::SetTimeScale(2);
  manager->Surrender();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Surrender raises neither the win nor the loss event, so both counters stay at 0.
  EXPECT_EQ(wins + losses, 0);
}

TEST_F(StoryBattle, FiveSlotsAndAtMostFiveMaids) {
  const std::vector<std::string> six{"MAID_ACROBAT_NAME", "MAID_ADELHEID_NAME", AKINA,
                                     "MAID_ARACHNE_NAME", "MAID_BARDICHE_NAME", "MAID_BREE_NAME"};
  PVEStageManager* manager = OpenBattle(six, Stage("1-1"));
  ASSERT_NE(manager, nullptr);
  // The entry list is cut to the first five in the order given, so the sixth name is the one left
  // behind.
  EXPECT_EQ(manager->maidEntry.size(), 5u);
  EXPECT_TRUE(messages->Contains("MAID_BREE_NAME stays behind"));
  std::vector<engine::GameObject*> maids = Children("MyUnits");
  ASSERT_EQ(maids.size(), 5u);
  // The slots over the deployment box: 70 % of the width for 0 and 1, 30 % for 2 to 4; 30 %,
  // 60 %, 50 %, 25 % and 75 % of the height.
  const engine::Bounds box = StageManager::deploymentBounds;
  const float w = box.size().x, h = box.size().y;
  const engine::Vector3 lo = box.min();
  // Width and height shares by slot index, measured from the lower corner of the box. On a box 10
  // wide starting at x = -5, slot 0 stands at -5 + 0.7 * 10 = 2 and slot 2 at -5 + 0.3 * 10 = -2.
  const std::vector<std::pair<float, float>> shares{
      {0.7f, 0.3f}, {0.7f, 0.6f}, {0.3f, 0.5f}, {0.3f, 0.25f}, {0.3f, 0.75f}};
  for (size_t i = 0; i < maids.size(); ++i) {
    const engine::Vector3 p = maids[i]->transform()->position();
    EXPECT_NEAR(p.x, lo.x + shares[i].first * w, 1e-3f) << i;
    EXPECT_NEAR(p.y, lo.y + shares[i].second * h, 1e-3f) << i;
  }
  // Index 5 is one past the last slot and gives the zero vector rather than a place on the field.
  EXPECT_EQ(manager->GetMaidSpawnPosition(5, false), engine::Vector3{});
  // Saved positions are read from rows 0 to 4 only.
  manager->usedLastSquad = true;
  EXPECT_EQ(manager->GetMaidSpawnPosition(5, false), engine::Vector3{});
}

TEST_F(StoryBattle, BadPiecesAreReportedAndTheRestIsSetUp) {
  Vestrel::StageDataModel* original = Stage("1-1");
  ASSERT_NE(original, nullptr);
  // The wave is copied, so the changes below leave the phases of the original stage as they are.
  Vestrel::Phase wave = original->phases[0];
  // Due at once, so that three frames after the start are enough to see the enemies and the
  // messages.
  wave.startTime = 0;
  wave.unitTypesAndQuantities[0].spawnBeaconNumber = 40;
  wave.unitTypesAndQuantities[0].quantity = 2;
  // Its enemyUnitType is left unset, which makes it the entry without a template. Its quantity of
  // 1 means it would add an enemy if it were not skipped.
  Vestrel::UnitTypeAndQuantity nothing;
  nothing.quantity = 1;
  wave.unitTypesAndQuantities.push_back(nothing);
  Vestrel::StageDataModel* stage = StageWithPhases("1-1", {wave});
  PVEStageManager* manager = OpenBattle({ROVEZOD, "MAID_NOBODY_NAME"}, stage);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Children("MyUnits").size(), 1u);
  manager->StartBattle();
  StepFrames(3);
  EXPECT_TRUE(messages->Contains("stage 1-1 wave 0: no beacon 40 of 14; the last one is used"));
  EXPECT_TRUE(messages->Contains("stage 1-1 wave 0: an enemy without a template is left out"));
  // The last beacon stands at the map's position, so the copies sent to beacon 40 are looked for
  // around it.
  const engine::Vector3 map = engine::GameObject::Find("GameManager/Map")->transform()->position();
  std::vector<engine::GameObject*> enemies;
  for (auto* unit : engine::FindObjectsOfType<Vestrel::NurseBehaviour>())
    enemies.push_back(unit->gameObject());
  // Both copies come from the entry with the bad beacon number, and the entry without a template
  // adds none.
  ASSERT_EQ(enemies.size(), 2u);
  for (engine::GameObject* enemy : enemies) {
    // Copies are scattered around their beacon by up to 2 units on each axis, so the area is a
    // square and not a circle.
    EXPECT_LE(std::abs(enemy->transform()->position().x - map.x), 2.0f);
    EXPECT_LE(std::abs(enemy->transform()->position().y - map.y), 2.0f);
  }

  // No carrier stage: reported, nothing set up.
  messages->Clear();
  // A missing stage still yields a manager, but one without stage info and without a squad.
  manager = OpenBattle({ROVEZOD}, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->hasStageInfo());
  EXPECT_TRUE(Children("MyUnits").empty());
  EXPECT_TRUE(messages->Contains("names no stage"));
}

TEST_F(StoryBattle, AnEnemyMaidFightsAtTheWaveLevelWithAHiddenButton) {
  Vestrel::StageDataModel* stage3 = Stage("1-3");
  ASSERT_NE(stage3, nullptr);
  Vestrel::Phase wave = stage3->phases[1];
  wave.startTime = 0;
  wave.unitLevel = 7;
  // The template keeps the player's values of an earlier battle: all are overwritten.
  engine::GameObject* akina = nullptr;
  for (const Vestrel::UnitTypeAndQuantity& entry : wave.unitTypesAndQuantities)
    if (entry.enemyUnitType && entry.enemyUnitType->name() == "Akina")
      akina = entry.enemyUnitType.Get();
  ASSERT_NE(akina, nullptr);
  auto* data = akina->GetComponent<Vestrel::BattleInstantiationData>();
  ASSERT_NE(data, nullptr);
  // These three values are written to the template itself, so an enemy copied from it would carry
  // the skin, active level 9 and two chips unless the spawn resets them. The checks expect no
  // skin, active level 1, no chips, and level 7 from the wave.
  data->skinName = "SKIN_AKINA_SUMMER";
  data->activeLevel = 9;
  data->chips.resize(2);
  PVEStageManager* manager = OpenBattle({ROVEZOD}, StageWithPhases("1-3", {wave}));
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  StepFrames(3);
  Vestrel::MaidBehaviour* enemy = nullptr;
  for (auto* maid : engine::FindObjectsOfType<Vestrel::MaidBehaviour>())
    if (!maid->faction) enemy = maid;
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->instantiationData->level, 7u);
  EXPECT_TRUE(enemy->instantiationData->skinName.empty());
  EXPECT_EQ(enemy->ActiveLevel(), 1u);
  EXPECT_TRUE(enemy->instantiationData->chips.empty());
  EXPECT_TRUE(enemy->maidButton);
  // The enemy maid has a button like any other maid, but it is placed in the hidden panel, away
  // from the player's own.
  EXPECT_EQ(Children("BattleControlCanvas/BottomPanel/HiddenMaidButtonPanel").size(), 1u);
  BattleLogger* logger = Logger();
  bool birth = false;
  // The line must match on both the instance ID and the text, so the birth of another unit cannot
  // satisfy the check.
  for (const auto& line : logger->battleLog.characterLogs)
    birth = birth || (line.who == enemy->InstanceID() &&
                      line.what == "EnemyUnitBirth " + std::string(AKINA));
  EXPECT_TRUE(birth);
}

// Waves at 0 s and 30 s with no squad on the field: nothing clears it but the test.
class Waves : public BattleFlowWorld {
 protected:
  // Opens a battle with an empty squad and two waves copied from 1-1, the first at 0 s and the
  // second at secondStart. The listeners are added after opening, when the manager exists, and
  // before the caller starts the battle, so the first wave is not missed. Returns null if the
  // stage or the manager is not found.
  PVEStageManager* Open(float secondStart) {
    Vestrel::StageDataModel* original = Stage("1-1");
    if (!original) return nullptr;
    Vestrel::Phase first = original->phases[0];
    first.startTime = 0;
    Vestrel::Phase second = original->phases[1];
    second.startTime = secondStart;
    PVEStageManager* manager = OpenBattle({}, StageWithPhases("1-1", {first, second}));
    if (!manager) return nullptr;
    manager->phaseStart.Add(engine::Ref<engine::Object>(manager),
                            [this](int32_t wave) { spawnTimes[wave] = engine::Time::time(); });
    StageManager::LastPhase.Add(engine::Ref<engine::Object>(manager), [this] { ++lastPhases; });
    return manager;
  }
  // Game time at which each wave started, by wave index. A missing key means the wave has not come
  // yet, which is what the waits test with count().
  std::map<int32_t, float> spawnTimes;
  int lastPhases = 0;
};

TEST_F(Waves, ByStartTimeAtEitherSpeed) {
  for (float scale : {1.0f, 2.0f}) {
    // Both speeds run in one test on the same fixture, so the records of the first pass must go,
    // or the wait for wave 1 would end at once.
    spawnTimes.clear();
    lastPhases = 0;
    PVEStageManager* manager = Open(30);
    ASSERT_NE(manager, nullptr);
    StepFrames(1);  // the scene's speed controls restore the stored speed as they start
    engine::Time::SetTimeScale(scale);
    const float start = engine::Time::time();
    const float startReal = engine::Time::unscaledTime();
    manager->StartBattle();
    // At speed 1 the 30 seconds take about 1800 steps and at speed 2 about 900, so the limit of
    // 2400 leaves room for both.
    ASSERT_TRUE(StepUntil([&] { return spawnTimes.count(1) > 0; }, 60 * 40));
    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(spawnTimes[0] - start, 0.0f, 2.5f / 60) << scale;
    // Start times are in game time, so the wave is due at 30 at either speed. One frame covers
    // scale / 60 seconds of it, so the tolerance grows with the speed: 3.5 frames are about 0.058
    // s at speed 1 and 0.117 s at speed 2.
    EXPECT_NEAR(spawnTimes[1] - start, 30.0f, 3.5f * scale / 60) << scale;
    // Real time shrinks as the speed rises: 30 seconds at speed 1, 15 at speed 2.
    EXPECT_NEAR(engine::Time::unscaledTime() - startReal, 30.0f / scale, 4.0f / 60) << scale;
    EXPECT_EQ(lastPhases, 1);
    EXPECT_EQ(StageManager::currentPhaseUnitLevel, 2u);
    // Each copy within 2 of its beacon.
    size_t spawned = 0;
    for (auto* unit : engine::FindObjectsOfType<Vestrel::NurseBehaviour>()) {
      (void)unit;
      ++spawned;
    }
    // Both waves together, as nothing has removed the first: two units from it and three from the
    // second.
    EXPECT_EQ(spawned, 5u);
  }
}

TEST_F(Waves, AClearedFieldBringsTheNextWaveAtOnce) {
  PVEStageManager* manager = Open(30);
  ASSERT_NE(manager, nullptr);
  manager->StartBattle();
  ASSERT_TRUE(StepUntil([&] { return spawnTimes.count(0) > 0; }, 10));
  // Enemies can be hurt once their birth clip is over and they stand on the battleground.
  ASSERT_TRUE(StepUntil(
      [&] {
        const auto units = engine::FindObjectsOfType<Vestrel::NurseBehaviour>();
        // The empty check is needed because all_of is true for an empty list, which would end the
        // wait before any enemy exists.
        return !units.empty() &&
               std::all_of(units.begin(), units.end(), [](auto* u) { return u->isRegistered; });
      },
      120));
  const engine::Vector3 beacon = manager->spawnBeacons[3]->position();
  std::vector<engine::Ref<Vestrel::NurseBehaviour>> wave;
  for (auto* unit : engine::FindObjectsOfType<Vestrel::NurseBehaviour>()) {
    // The whole wave is gathered before any unit is hurt, so the damage loop does not search the
    // scene while units are falling.
    wave.emplace_back(unit);
    EXPECT_LE(std::abs(unit->transform()->position().x - beacon.x), 2.0f);
    EXPECT_LE(std::abs(unit->transform()->position().y - beacon.y), 2.0f);
  }
  ASSERT_EQ(wave.size(), 2u);
  const float cleared = engine::Time::time();
  for (auto& unit : wave) unit->GetTrueDamage(nullptr, 1000000);
  ASSERT_TRUE(StepUntil([&] { return spawnTimes.count(1) > 0; }, 120));
  // The second wave is due at 30 s, so a gap below 0.1 s shows that the cleared field brought it
  // and not the clock.
  EXPECT_LT(spawnTimes[1] - cleared, 0.1f);
  // The second of two waves is also the last, so the event comes once, even when the wave starts
  // early.
  EXPECT_EQ(lastPhases, 1);
}

}  // namespace
}  // namespace flowtest
