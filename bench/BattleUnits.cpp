// The battle units' hot paths, headless:
// - FindTarget over 200 candidates (goal: under 2 µs a query, no allocation);
// - a frame of five fighters against sixty enemies at 60 frames a second (goal: under 1 ms of CPU
//   a frame on average; the p99 is reported too);
// - the same with projectiles and areas: five ranged fighters against sixty enemies, thirty of
//   them shooting arcs and ten shooting ricochets or piercers, and eight areas ticking (goal:
//   under 1 ms of CPU a frame on average, p99 reported; allocations per shot are counted);
// - a wave of twenty sample enemies made in one frame, with their pools, bars and numbers (goal:
//   under 4 ms of CPU for that frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

using namespace Vestrel;

namespace {

std::atomic<uint64_t> allocations{0};

}  // namespace

// Counts allocations in release builds; the sanitizers keep their own allocator (the counter then
// reads 0).
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

// A fighter that takes its stats straight from its definition and registers by its side.
class BenchFighter : public AttackingUnitBehaviour {
  VESTREL_OBJECT(BenchFighter, AttackingUnitBehaviour)
 public:
  void Awake() override {
    AttackingUnitBehaviour::Awake();
    if (!ready()) return;
    faction = gameObject()->name().rfind("Mine", 0) == 0;
    runtimeStat = *character->initialStat;
    fieldStat = runtimeStat;
    if (!faction) party->RegisterAsTotalEnemy(this);
    party->RegisterUnit(this);
    FightReference = StartRoutine(Fight());
  }
};
VESTREL_TYPE(BenchFighter) {}

namespace {
std::atomic<uint64_t> shots{0};
std::atomic<uint64_t> allocationsInShots{0};  // made while a shot is fired
}  // namespace

// A ranged fighter whose shots, and the allocations made while firing them, are counted.
class BenchShooter : public BenchFighter {
  VESTREL_OBJECT(BenchShooter, BenchFighter)
 public:
  void Shoot() override {
    shots.fetch_add(1, std::memory_order_relaxed);
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    BenchFighter::Shoot();
    allocationsInShots.fetch_add(allocations.load(std::memory_order_relaxed) - before,
                                 std::memory_order_relaxed);
  }
};
VESTREL_TYPE(BenchShooter) {}

// A ranged fighter whose normal shot is a ricochet over the enemies in its range (at most four)
// or a piercer along the line to its target.
class BenchSpecialShooter : public BenchFighter {
  VESTREL_OBJECT(BenchSpecialShooter, BenchFighter)
 public:
  void Shoot() override {
    shots.fetch_add(1, std::memory_order_relaxed);
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    FireSpecial();
    allocationsInShots.fetch_add(allocations.load(std::memory_order_relaxed) - before,
                                 std::memory_order_relaxed);
  }

 private:
  void FireSpecial() {
    engine::GameObject* missile = comingOut ? comingOut->NormalMissile() : nullptr;
    if (!missile || !HasTarget()) return;
    if (auto* rico = missile->GetComponent<RicochetMissileBehaviour>()) {
      hops_.clear();
      hops_.push_back(target.Get());
      for (const engine::Ref<UnitBehaviour>& unit : party->myUnits) {
        if (hops_.size() >= 4) break;
        if (unit.Get() != target.Get() && unit->isAlive) hops_.push_back(unit.Get());
      }
      StartRoutine(rico->FireRico(this, hops_, 4, fieldStat.attackPower, 0));
    } else if (auto* piercer = missile->GetComponent<PenetrationMissileBehaviour>()) {
      const engine::Vector3 to = target->transform()->position() - transform()->position();
      StartRoutine(piercer->Fire(this, engine::Vector2{to.x, to.y}, fieldStat.attackPower, 0));
    }
  }

  std::vector<UnitBehaviour*> hops_;
};
VESTREL_TYPE(BenchSpecialShooter) {}

// An area that hurts everyone listed at each tick.
class BenchArea : public AOEBehaviour {
  VESTREL_OBJECT(BenchArea, AOEBehaviour)
 public:
  void Effect() override {
    for (const engine::Ref<UnitBehaviour>& unit : affectedUnits)
      if (UnitBehaviour* u = unit.Get()) u->Attacked(10, 0, caster.Get(), false);
  }
};
VESTREL_TYPE(BenchArea) {}

namespace {

std::unique_ptr<Unit> MakeUnit(const char* key, Vestrel::Common::Species species, int64_t hp) {
  auto unit = std::make_unique<Unit>();
  unit->unitKey = key;
  unit->species = species;
  unit->initialStat = std::make_shared<Stat>();
  Stat& s = *unit->initialStat;
  s.hp = hp;
  s.attackRange = 1.5f;
  s.attackPower = 40;
  s.defense = 20;
  s.dexterity = 60;
  s.agility = 30;
  unit->speed = 1.3f;
  unit->baseNormalAttackCooldown = 1.2f;
  return unit;
}

struct BattleScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  std::unique_ptr<Unit> maid =
      MakeUnit("MAID_ROVEZOD_NAME", Vestrel::Common::Species::maid, 1 << 30);
  std::unique_ptr<Unit> nurse = MakeUnit("NURSE_E2_NAME", Vestrel::Common::Species::nurse, 1 << 30);
  Party* party = nullptr;
  std::vector<BenchFighter*> units;

  BattleScene(int mine, int theirs) {
    BattleLayers::Define();
    engine::Random::InitState(11);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    for (int i = 0; i < mine + theirs; ++i) {
      const bool my = i < mine;
      engine::GameObject* go = engine::GameObject::Create(my ? "Mine" : "Theirs");
      go->SetActive(false);
      go->transform()->SetPosition(
          {my ? -6.0f - static_cast<float>(i % 3) : 4.0f + static_cast<float>(i % 10),
           -6.0f + static_cast<float>((i * 7) % 13), 0});
      go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      go->AddComponent<engine::CircleCollider2D>();
      go->AddComponent<engine::Animator>();
      auto* fighter = go->AddComponent<BenchFighter>();
      fighter->character = my ? maid.get() : nurse.get();
      go->SetActive(true);
      units.push_back(fighter);
    }
  }
};

void BM_FindTargetOver200Candidates(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  BattleScene scene(1, 200);
  for (BenchFighter* unit : scene.units) unit->StopAllRoutines();
  UnitBehaviour* attacker = scene.units.front();
  scene.party->FindTarget(attacker, Criteria::normalAttack, false);  // grows the scratch list
  const uint64_t before = allocations.load();
  for (auto _ : state)
    benchmark::DoNotOptimize(scene.party->FindTarget(attacker, Criteria::normalAttack, false));
  state.counters["allocations/query"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_FindTargetOver200Candidates)->Unit(benchmark::kNanosecond);

void BM_FiveAgainstSixtyFrame(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  BattleScene scene(5, 60);
  scene.harness.StepFrames(120);  // into the fight
  benchsupport::TimeFrames(state, [&] { scene.harness.Step(); });
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_FiveAgainstSixtyFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// A missile template: a hidden object with the given projectile kind and, for the piercer, its
// trigger collider.
template <typename T>
engine::GameObject* MissileTemplate(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->SetActive(false);
  T* missile = go->AddComponent<T>();
  missile->speed = 2;
  if constexpr (std::is_base_of_v<PenetrationMissileBehaviour, T>) {
    missile->speed = 12;
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  }
  return go;
}

struct ProjectileScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  std::unique_ptr<Unit> maid =
      MakeUnit("MAID_ROVEZOD_NAME", Vestrel::Common::Species::maid, 1 << 30);
  std::unique_ptr<Unit> nurse = MakeUnit("NURSE_E2_NAME", Vestrel::Common::Species::nurse, 1 << 30);
  std::unique_ptr<Unit> shooter =
      MakeUnit("NURSE_SHOOTER_NAME", Vestrel::Common::Species::nurse, 1 << 30);
  std::unique_ptr<Unit> ricochet =
      MakeUnit("NURSE_RICOCHET_NAME", Vestrel::Common::Species::nurse, 1 << 30);
  std::unique_ptr<Unit> piercer =
      MakeUnit("NURSE_PIERCER_NAME", Vestrel::Common::Species::nurse, 1 << 30);
  Party* party = nullptr;

  ProjectileScene() {
    BattleLayers::Define();
    engine::Random::InitState(11);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    for (Unit* ranged : {maid.get(), shooter.get(), ricochet.get(), piercer.get()}) {
      ranged->attackType = Vestrel::Common::Attacktype::Ranged;
      ranged->initialStat->attackRange = 9;
    }
    // The enemy shooters play the sample maid's controller, so every kind attacks on its clips.
    if (auto controller = UnitAnimatorControllers::Find("AnimatorControllers/Rovezod"))
      for (const char* name : {"Shooter", "Ricochet", "Piercer"})
        engine::AnimatorControllerLibrary::Register(std::string("AnimatorControllers/") + name,
                                                    controller.value());
    maid->normalMissile = MissileTemplate<MissileBehaviour>("Arc");
    shooter->normalMissile = MissileTemplate<MissileBehaviour>("EnemyArc");
    ricochet->normalMissile = MissileTemplate<RicochetMissileBehaviour>("Ricochet");
    piercer->normalMissile = MissileTemplate<PenetrationMissileBehaviour>("Piercer");
    for (int i = 0; i < 65; ++i) {
      const bool my = i < 5;
      const int enemy = i - 5;
      engine::GameObject* go = engine::GameObject::Create(my ? "Mine" : "Theirs");
      go->SetActive(false);
      go->transform()->SetPosition(
          {my ? -6.0f - static_cast<float>(i % 3) : 4.0f + static_cast<float>(i % 10),
           -6.0f + static_cast<float>((i * 7) % 13), 0});
      go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      go->AddComponent<engine::CircleCollider2D>();
      go->AddComponent<engine::Animator>();
      BenchFighter* fighter = nullptr;
      if (my) {
        fighter = go->AddComponent<BenchShooter>();
        fighter->character = maid.get();
      } else if (enemy < 30) {
        fighter = go->AddComponent<BenchShooter>();
        fighter->character = shooter.get();
      } else if (enemy < 40) {
        fighter = go->AddComponent<BenchSpecialShooter>();
        fighter->character = enemy % 2 ? ricochet.get() : piercer.get();
      } else {
        fighter = go->AddComponent<BenchFighter>();
        fighter->character = nurse.get();
      }
      go->SetActive(true);
      if (my) casters.push_back(fighter);
    }
    for (int i = 0; i < 8; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Area");
      go->SetActive(false);
      go->transform()->SetPosition(
          {-2.0f + static_cast<float>(i), -4.0f + static_cast<float>(i), 0});
      go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      auto* trigger = go->AddComponent<engine::CircleCollider2D>();
      trigger->SetIsTrigger(true);
      trigger->SetRadius(2.5f);
      auto* area = go->AddComponent<BenchArea>();
      area->duration = 1e6f;
      area->effectFrequency = 0.5f;
      go->SetActive(true);
      area->Initialize(casters[static_cast<size_t>(i) % casters.size()]);
    }
  }
  std::vector<BenchFighter*> casters;
};

void BM_RangedFrameWithAreas(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  ProjectileScene scene;
  // Into the fight, long enough that every pooled missile has flown once (its first flight wakes
  // it, which adds its listeners) and every area has been touched.
  scene.harness.StepFrames(1800);
  const uint64_t allocationsBefore = allocations.load();
  const uint64_t shotsBefore = shots.load();
  const uint64_t inShotsBefore = allocationsInShots.load();
  benchsupport::TimeFrames(state, [&] { scene.harness.Step(); });
  const uint64_t shotCount = shots.load() - shotsBefore;
  state.counters["shots"] = static_cast<double>(shotCount);
  // All of the frames' allocations over the shots, and those made while firing a shot.
  state.counters["frame_allocations/shot"] =
      shotCount ? static_cast<double>(allocations.load() - allocationsBefore) /
                      static_cast<double>(shotCount)
                : 0;
  state.counters["allocations_in/shot"] =
      shotCount ? static_cast<double>(allocationsInShots.load() - inShotsBefore) /
                      static_cast<double>(shotCount)
                : 0;
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_RangedFrameWithAreas)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_WaveOfTwentyEnemiesInOneFrame(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::testing::TestEngine harness{1.0f / 60.0f};
      engine::PhysicsWorld2D physics;
      BattleLayers::Define();
      engine::Random::InitState(11);
      LoadedData::unitBundle = benchsupport::SampleUnitBundle();
      engine::Result<engine::GameObject*> nurse =
          LoadedData::unitBundle ? LoadedData::unitBundle->LoadAsset<engine::GameObject>("NurseE2")
                                 : engine::Result<engine::GameObject*>(engine::Fail("no bundle"));
      if (!nurse) {
        state.SkipWithError("no sample enemy");
        break;
      }
      engine::GameObject::Create("Battle")->AddComponent<Party>();
      engine::GameObject* enemies = engine::GameObject::Create("EnemyUnits");
      // A running battle has its compiled-in resources open (each engine opens them on first use).
      engine::Resources::Exists("AnimatorControllers/E2");
      state.ResumeTiming();
      // The wave spawner's frame: twenty enemies made and put back under their container.
      for (int i = 0; i < 20; ++i) {
        engine::GameObject* made =
            engine::Instantiate(*nurse.value(),
                                engine::Vector3{17.0f + static_cast<float>(i % 4),
                                                -6.0f + static_cast<float>(i % 5) * 3, 0},
                                engine::Quaternion{}, enemies->transform());
        made->transform()->SetParent(enemies->transform());
      }
      harness.Step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  LoadedData::unitBundle = nullptr;  // closed with its engine
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_WaveOfTwentyEnemiesInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
