// The battle units' hot paths, headless:
// - FindTarget over 200 candidates (goal: under 2 µs a query, no allocation);
// - a frame of five fighters against sixty enemies at 60 frames a second (goal: under 1 ms of CPU
//   a frame on average; the p99 is reported too).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/Party.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.harness.Step();
    frames.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_us"] = frames.empty() ? 0 : sum / static_cast<double>(frames.size());
  state.counters["p99_us"] =
      frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_FiveAgainstSixtyFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
