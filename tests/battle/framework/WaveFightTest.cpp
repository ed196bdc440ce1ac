// A scripted wave on a fixed clock and a fixed random source: a grunt, a specter, a test boss and
// an enemy tower against two ranged sample maids, a melee fighter and a summon. Its log is
// compared line by line with a golden file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/BossBehaviour.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"
#include "tests/battle/framework/EnemyControllers.h"

using namespace Vestrel;

namespace {

class WaveFight : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    enemytest::RegisterEnemyControllers();
    StageManager::currentPhaseUnitLevel = 2;
  }
  void TearDown() override {
    StageManager::currentPhaseUnitLevel = 1;
    BattleTestWorld::TearDown();
  }
  template <typename T = NurseBehaviour>
  T* SpawnEnemy(const std::string& name, float x, float y) {
    engine::GameObject* go = Spawn(name, false, x, y);
    if (!go) return nullptr;
    go->transform()->SetParent(enemyUnits->transform());
    return go->GetComponent<T>();
  }
};

// Instance ids are written as the units' names; set VESTREL_UPDATE_GOLDEN=1 to write the file
// anew after a deliberate change and read the difference before committing it.
TEST_F(WaveFight, ScriptedWaveGivesTheGoldenLog) {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 2028));
  auto* left = SpawnUnit<TestFighter>("TestRovezod", true, -6, 1);
  auto* right = SpawnUnit<TestFighter>("TestRovezod", true, -6, -2);
  auto* guard = SpawnUnit<TestFighter>("TestNurse", true, -4, 0);
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, -5, 3);
  auto* grunt = SpawnEnemy("TestGrunt", 9, 1);
  auto* specter = SpawnEnemy("TestSpecter", 10, -2);
  auto* boss = SpawnEnemy<BossBehaviour>("TestBoss", 18, 0);
  auto* tower = SpawnUnit<TowerBehaviour>("TestOutpost", false, 12, 4);
  ASSERT_TRUE(left && right && guard && summon && grunt && specter && boss && tower);
  summon->InitializeFromSummoner(left, 3, 12);
  std::map<int32_t, std::string> names{
      {left->InstanceID(), "left"},    {right->InstanceID(), "right"},
      {guard->InstanceID(), "guard"},  {summon->InstanceID(), "summon"},
      {grunt->InstanceID(), "grunt"},  {specter->InstanceID(), "specter"},
      {boss->InstanceID(), "boss"},    {tower->InstanceID(), "tower"},
      {BattleLogger::aoeCode, "area"}, {0, "none"}};
  party->OnLastPhase();
  StageManager::BattleStart.Invoke();

  // The boss's skill clips carry no events here: each one's event comes half a second in.
  float inSkill = 0;
  std::vector<std::string> skills;
  const bool ended = harness->RunUntil(
      [&] {
        if (boss && boss->isAlive && boss->animator->currentStateName().rfind("Skill", 0) == 0) {
          if (inSkill == 0) skills.push_back(boss->animator->currentStateName());
          inSkill += harness->frameDelta();
          if (inSkill >= 0.5f) {
            const std::string s = boss->animator->currentStateName();
            boss->animator->Play("Idle");
            inSkill = 0;
            if (s == "Skill") boss->OnAnimationSkill();
            if (s == "Skill2") boss->OnAnimationSkill2();
            if (s == "Skill3") boss->OnAnimationSkill3();
            if (s == "Skill4") boss->OnAnimationSkill4();
          }
        }
        return wins + losses > 0;
      },
      60 * 120);
  ASSERT_TRUE(ended);

  const std::string text = LogText(names);
  ExpectGolden(text, "WaveFight.log");
  // What the wave must show, whatever the numbers.
  const std::string all = text;
  EXPECT_EQ(wins, 1);
  EXPECT_NE(all.find("grunt\tEnemyUnitBirth NURSE_TESTGRUNT_NAME\n"), std::string::npos);
  EXPECT_NE(all.find("summon\tSetLevel 3\n"), std::string::npos);
  EXPECT_NE(all.find("tower\tDead\n"), std::string::npos);
  EXPECT_NE(all.find("boss\tDead\n"), std::string::npos);
  EXPECT_FALSE(skills.empty());
}

}  // namespace
