/*
 * Builds one fixed battle and steps it until a side has won. SetUp and TearDown wrap the base
 * world with the enemy controllers and a raised phase level. Play spawns the units, names them,
 * starts the battle and calls the boss's skill handlers itself. The seed, the spawn order and the
 * positions all shape the resulting log, so changing one of them changes what the golden
 * comparison sees.
 */
#include "tests/battle/framework/ScriptedWave.h"

#include <memory>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/BossBehaviour.h"
#include "battle/framework/TowerBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/EnemyControllers.h"

using namespace Vestrel;

void ScriptedWave::SetUp() {
  BattleTestWorld::SetUp();
  enemytest::RegisterEnemyControllers();
  StageManager::currentPhaseUnitLevel = 2;
}

void ScriptedWave::TearDown() {
  // The level is static and outlives the fixture, so it goes back to 1 for the tests that follow.
  StageManager::currentPhaseUnitLevel = 1;
  BattleTestWorld::TearDown();
}

template <typename T>
T* ScriptedWave::SpawnEnemy(const std::string& name, float x, float y) {
  engine::GameObject* go = Spawn(name, false, x, y);
  if (!go) return nullptr;
  go->transform()->SetParent(enemyUnits->transform());
  return go->GetComponent<T>();
}

bool ScriptedWave::Play() {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 2028));
  auto* left = SpawnUnit<TestFighter>("TestRovezod", true, -6, 1);
  auto* right = SpawnUnit<TestFighter>("TestRovezod", true, -6, -2);
  auto* guard = SpawnUnit<TestFighter>("TestNurse", true, -4, 0);
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, -5, 3);
  auto* grunt = SpawnEnemy("TestGrunt", 9, 1);
  auto* specter = SpawnEnemy("TestSpecter", 10, -2);
  auto* boss = SpawnEnemy<BossBehaviour>("TestBoss", 18, 0);
  auto* tower = SpawnUnit<TowerBehaviour>("TestOutpost", false, 12, 4);
  // One check covers a failed spawn as well as a missing component, and it must come before the
  // first dereference below.
  if (!(left && right && guard && summon && grunt && specter && boss && tower)) return false;
  summon->InitializeFromSummoner(left, 3, 12);
  names = {{left->InstanceID(), "left"},    {right->InstanceID(), "right"},
           {guard->InstanceID(), "guard"},  {summon->InstanceID(), "summon"},
           {grunt->InstanceID(), "grunt"},  {specter->InstanceID(), "specter"},
           {boss->InstanceID(), "boss"},    {tower->InstanceID(), "tower"},
           {BattleLogger::aoeCode, "area"}, {0, "none"}};
  party->OnLastPhase();
  StageManager::BattleStart.Invoke();

  // The boss's skill clips carry no events here: each one's event comes half a second in.
  float inSkill = 0;
  return harness->RunUntil(
      [&] {
        ++frames;
        if (boss && boss->isAlive && boss->animator->currentStateName().rfind("Skill", 0) == 0) {
          // An accumulator of 0 marks the first frame of a clip, so a cast is recorded once.
          if (inSkill == 0) skills.push_back(boss->animator->currentStateName());
          inSkill += harness->frameDelta();
          if (inSkill >= 0.5f) {
            // The name is copied before Idle replaces the state, because the comparisons below
            // need the clip that was left.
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
}
