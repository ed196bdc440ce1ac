// A boss flood in one busy frame, headless: the sample N5 below half HP calls zombies and doctors
// (its four skills in turn, by hand) until sixty enemies stand against five fighters of the
// player's side, and keeps the count there as they fall; its aura, the doctors' debuffs, the
// zombies' held skills and the cocoon stun all run. Reported: CPU per 60 fps frame, mean and p99
// (goal: p99 under 2 ms in a release build).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/StageManager.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/Party.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "roster/enemies/Bosses.h"

using namespace Vestrel;

// A fighter of the player's side with its stats straight from its definition.
class FloodBenchFighter : public AttackingUnitBehaviour {
  VESTREL_OBJECT(FloodBenchFighter, AttackingUnitBehaviour)
 public:
  void Awake() override {
    AttackingUnitBehaviour::Awake();
    if (!ready()) return;
    faction = true;
    runtimeStat = *character->initialStat;
    fieldStat = runtimeStat;
    party->RegisterUnit(this);
    FightReference = StartRoutine(Fight());
  }
};
VESTREL_TYPE(FloodBenchFighter) {}

namespace {

engine::AssetBundle* SampleUnitBundle() {
  if (engine::AssetBundle* open = engine::AssetBundle::Find("unitbundle")) return open;
  engine::Result<engine::AssetArchiveWriter> packed =
      engine::ContentPacker::Pack(std::string(VESTREL_SOURCE_DIR) + "/content/bundles/unitbundle",
                                  engine::ContentPacker::Mode::Bundle, "unitbundle");
  if (!packed) return nullptr;
  engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
  if (!bytes) return nullptr;
  engine::Result<engine::AssetBundle*> bundle =
      engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), "unitbundle");
  return bundle ? bundle.value() : nullptr;
}

constexpr BattleNumber ENDLESS_HP = BattleNumber{1} << 40;
constexpr size_t FLOOD = 60;

struct FloodScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  std::unique_ptr<Unit> maid = std::make_unique<Unit>();
  Party* party = nullptr;
  N5Behaviour* boss = nullptr;
  int nextSkill = 0;
  bool ok = false;

  FloodScene() {
    BattleLayers::Define();
    engine::Random::InitState(11);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    LoadedData::unitBundle = SampleUnitBundle();
    if (!LoadedData::unitBundle) return;
    StageManager::currentPhaseUnitLevel = 1;
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    maid->unitKey = "MAID_ROVEZOD_NAME";
    maid->species = Vestrel::Common::Species::maid;
    maid->initialStat = std::make_shared<Stat>();
    maid->initialStat->hp = ENDLESS_HP;
    maid->initialStat->attackRange = 2;
    maid->initialStat->attackPower = 60;
    maid->initialStat->defense = 50;
    maid->initialStat->dexterity = 60;
    maid->speed = 1.5f;
    maid->baseNormalAttackCooldown = 1;
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Mine");
      go->SetActive(false);
      go->transform()->SetPosition({-4.0f, -6.0f + 3.0f * static_cast<float>(i), 0});
      go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      go->AddComponent<engine::CircleCollider2D>();
      go->AddComponent<engine::Animator>();
      go->AddComponent<FloodBenchFighter>()->character = maid.get();
      go->SetActive(true);
    }
    engine::GameObject* container = engine::GameObject::Create("EnemyUnits");
    engine::GameObject* original = LoadedData::FindCharacterComeout("BossN5");
    if (!original) return;
    engine::GameObject* go = engine::Instantiate(*original, engine::Vector3{6, 0, 0},
                                                 engine::Quaternion{}, container->transform());
    go->transform()->SetParent(container->transform());
    boss = go->GetComponent<N5Behaviour>();
    if (!boss) return;
    boss->runtimeStat.hp = ENDLESS_HP;
    boss->fieldStat.hp = ENDLESS_HP / 2 - 1;  // below half: six a call
    if (!harness.RunUntil([&] { return boss->isRegistered; }, 600)) return;
    harness.StepFrames(2);  // the half-HP change
    while (boss->summoner->summonerDeadEvents.size() + 1 < FLOOD) Call();
    harness.StepFrames(180);  // they walk onto the battleground and fight
    ok = true;
  }

  // The next of N5's skills, by hand; its calls get endless HP and hold their ground.
  void Call() {
    const size_t before = boss->summoner->summonerDeadEvents.size();
    switch (nextSkill++ % 4) {
      case 0: boss->OnAnimationSkill(); break;
      case 1: boss->OnAnimationSkill2(); break;
      case 2: boss->OnAnimationSkill3(); break;
      default: boss->OnAnimationSkill4(); break;
    }
    const auto& called = boss->summoner->summonerDeadEvents;
    for (size_t i = before; i < called.size(); ++i)
      if (UnitBehaviour* unit = called[i].Get()) {
        unit->runtimeStat.hp = ENDLESS_HP;
        unit->fieldStat.hp = ENDLESS_HP;
      }
  }

  ~FloodScene() { LoadedData::unitBundle = nullptr; }
};

void BM_BossFloodFrame(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  {
    FloodScene scene;
    if (!scene.ok) {
      state.SkipWithError("the sample boss or its calls are missing");
    } else {
      std::vector<double> frames;
      frames.reserve(static_cast<size_t>(state.max_iterations));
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
      state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
    }
  }
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_BossFloodFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
