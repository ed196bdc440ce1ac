#pragma once
// A headless battle for tests: a test engine with a fixed frame, a physics world, the roster, the
// unit containers "MyUnits" and "EnemyUnits", the sample unit bundle (packed from content/ once
// per run) and the test fighters of tests/fixtures/battle, a recorder of the battle log and of
// error boxes.
//
// Test fighters: TestFighter (a fighting unit that computes its stats at `level`, registers with
// the roster by the side its parent names and starts fighting at once), TestSummon (a summoned unit
// at level 1), TestTower (a tower of the side its parent names, registered and targetable at once)
// and TestMissile (a projectile that hits its target when fired, for the shot's wiring).
// CountingArea is an area kind that counts its ticks. Projectile and area templates come from
// tests/fixtures/battle/projectiles.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BossBehaviour.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/TowerBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"

using namespace Vestrel;

class TestFighter : public AttackingUnitBehaviour {
  VESTREL_OBJECT(TestFighter, AttackingUnitBehaviour)
 public:
  uint32_t level = 1;
  bool startFight = true;
  int targetsFound = 0;
  int targetHits = 0;
  int skillsCast = 0;

  void Awake() override;
  // Plays "Skill" for half a second, then ends as a skill's animation event does.
  engine::Routine ActiveSkill() override;
  void OnTargetFound() override { ++targetsFound; }
  void OnTargetHit() override { ++targetHits; }
};

// A boss with the usual skill list 1, 2, 3 (the fixture "TestBoss").
class TestBoss : public Vestrel::BossBehaviour {
  VESTREL_OBJECT(TestBoss, Vestrel::BossBehaviour)
 public:
  void Awake() override {
    Vestrel::BossBehaviour::Awake();
    skillSequence = {1, 2, 3};
  }
};

class TestSummon : public SummonedMaidBehaviour {
  VESTREL_OBJECT(TestSummon, SummonedMaidBehaviour)
 public:
  void Awake() override;
};

class TestTower : public TowerBehaviour {
  VESTREL_OBJECT(TestTower, TowerBehaviour)
 public:
  void Awake() override;
};

class TestSupplyBox : public UnitBehaviour {
  VESTREL_OBJECT(TestSupplyBox, UnitBehaviour)
 public:
  bool HasDeathEffect() const override { return false; }
};

class TestMissile : public MissileBehaviour {
  VESTREL_OBJECT(TestMissile, MissileBehaviour)
 public:
  int fired = 0;
  using MissileBehaviour::Fire;
  engine::Routine Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                       BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine Fire(AttackingUnitBehaviour* shooter, engine::Vector3 point,
                       BattleNumber attackPower, BattleNumber magicAttackPower) override;
};

// An area kind that counts its ticks (its own, and those of every area, which outlive it) and
// deals `damage` as true damage to each listed unit at every tick.
class CountingArea : public AOEBehaviour {
  VESTREL_OBJECT(CountingArea, AOEBehaviour)
 public:
  static int allTicks;
  int ticks = 0;
  BattleNumber damage = 0;
  void Effect() override;
};

// A buff kind with a name and no change: the base rules of buffs.
struct NamedBuff : Buff {
  NamedBuff(engine::Ref<UnitBehaviour> caster, std::string name) : Buff(caster) {
    buffName = std::move(name);
  }
  std::shared_ptr<Buff> InstantiateBuff() override {
    return std::make_shared<NamedBuff>(caster, buffName);
  }
};

// A random source that answers the queued values (as Random::value() reads them) and then a
// fixed generator.
class ScriptedRandom : public engine::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<float> values = {}, uint32_t seed = 7)
      : values_(std::move(values)), engine_(seed) {}
  uint32_t NextUInt() override;
  void Push(float value) { values_.push_back(value); }

 private:
  std::vector<float> values_;
  size_t next_ = 0;
  std::mt19937 engine_;
};

// A random source that answers one value, changed by the test (every roll lands below it or not).
class FixedRandom : public engine::RandomSource {
 public:
  explicit FixedRandom(float roll = 0.5f) : roll(roll) {}
  float roll;
  uint32_t NextUInt() override {
    return static_cast<uint32_t>(static_cast<double>(roll) * 4294967295.0);
  }
};

struct LogLine {
  int32_t who;
  std::string what;
  bool operator==(const LogLine&) const = default;
};

class BattleTestWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A copy of the fixture template `name` under "MyUnits" or "EnemyUnits" at (x, y).
  engine::GameObject* Spawn(const std::string& name, bool mySide, float x, float y);
  template <typename T>
  T* SpawnUnit(const std::string& name, bool mySide, float x, float y) {
    engine::GameObject* go = Spawn(name, mySide, x, y);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // The fixture template itself.
  engine::GameObject* Template(const std::string& name);
  // The lines of one writer, or all lines.
  std::vector<std::string> LinesOf(int32_t who) const;
  size_t CountLines(const std::string& what) const;
  // The log as text, a line each ("<clock>\t<writer>\t<line>"), with instance ids (writers and
  // ids inside the lines) written as `names`, so that it reads the same on every run.
  std::string LogText(const std::map<int32_t, std::string>& names) const;
  // Compares `text` with the fixture file battle/<file>; VESTREL_UPDATE_GOLDEN=1 writes it anew.
  static void ExpectGolden(const std::string& text, const std::string& file);

  std::unique_ptr<engine::testing::TestEngine> harness;
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<RecordingAlertBoxCreator> boxes;
  std::unique_ptr<engine::LogCapture> debugLog;
  Party* party = nullptr;
  engine::GameObject* myUnits = nullptr;
  engine::GameObject* enemyUnits = nullptr;
  std::vector<LogLine> log;
  std::vector<float> logTimes;  // the scaled battle clock of each line
  int wins = 0;
  int losses = 0;
  int phaseClears = 0;
  engine::ListenerId logListener = 0;
};
