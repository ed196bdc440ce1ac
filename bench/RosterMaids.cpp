// The roster's maids in a frame, headless: the nine sample maids of the summoning and starter
// families (Rovezod, Akina, Adelheid, Bree, Fortuna, Nero, Kotlin, Lasa, Syrinx) with all their
// summons out (ten gentle lambs and a fierce lamb, the cat, two doubles of Fortuna, Nero's double,
// the turret, four soldiers, the doll and a golem) against sixty sample strikers of the eight kinds
// with their skills, at 60 frames a second.
// Goal: under 2 ms of CPU a frame at the 99th percentile (mean and p99 reported).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/Party.h"
#include "bench/FrameTimes.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "roster/maids/AdelheidBehaviour.h"
#include "roster/maids/BreeBehaviour.h"
#include "roster/maids/FortunaBehaviour.h"
#include "roster/maids/KotlinBehaviour.h"
#include "roster/maids/LasaBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/SyrinxBehaviour.h"

using namespace Vestrel;

namespace {

engine::AssetBundle* PackUnitBundle() {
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

struct RosterScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  Party* party = nullptr;
  engine::GameObject* myUnits = nullptr;
  engine::GameObject* enemyUnits = nullptr;
  std::vector<MaidBehaviour*> maids;
  bool ok = false;

  template <typename T = MaidBehaviour>
  T* Maid(const char* name, float x, float y) {
    engine::Result<engine::GameObject*> original =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    if (!original) return nullptr;
    if (auto* data = original.value()->GetComponent<BattleInstantiationData>()) data->level = 10;
    engine::GameObject* copy = engine::Instantiate(*original.value(), engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, myUnits->transform());
    T* maid = copy->GetComponent<T>();
    if (!maid) return nullptr;
    maid->runtimeStat.hp = maid->fieldStat.hp = BattleNumber{1} << 40;
    maids.push_back(maid);
    return maid;
  }

  RosterScene() {
    BattleLayers::Define();
    engine::Random::InitState(11);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    LoadedData::unitBundle = PackUnitBundle();
    if (!LoadedData::unitBundle) return;
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    myUnits = engine::GameObject::Create("MyUnits");
    enemyUnits = engine::GameObject::Create("EnemyUnits");
    auto* adelheid = Maid<AdelheidBehaviour>("Adelheid", -8, 4);
    auto* bree = Maid<BreeBehaviour>("Bree", -6, 2);
    auto* fortuna = Maid<FortunaBehaviour>("Fortuna", -9, 0);
    auto* nero = Maid<NeroBehaviour>("Nero", -6, -2);
    auto* kotlin = Maid<KotlinBehaviour>("Kotlin", -9, -4);
    auto* lasa = Maid<LasaBehaviour>("Lasa", -5, 5);
    auto* syrinx = Maid<SyrinxBehaviour>("Syrinx", -10, 2);
    Maid("Rovezod", -10, -2);
    Maid("Akina", -8, -6);
    if (maids.size() != 9) return;

    // The sample strikers, eight kinds in turn, that never fall.
    const char* kinds[] = {"NurseE2",        "NurseShield2", "NurseRanger2", "NurseU2",
                           "NurseNFighter2", "NurseAngelSE", "NurseAngelRU", "NurseNSniper1"};
    StageManager::currentPhaseUnitLevel = 10;
    for (int i = 0; i < 60; ++i) {
      engine::GameObject* original = LoadedData::FindCharacterComeout(kinds[i % 8]);
      if (!original) return;
      engine::GameObject* go =
          engine::Instantiate(*original,
                              engine::Vector3{4.0f + static_cast<float>(i % 10),
                                              -6.0f + static_cast<float>((i * 7) % 13), 0},
                              engine::Quaternion{}, enemyUnits->transform());
      go->transform()->SetParent(enemyUnits->transform());
      auto* enemy = go->GetComponent<NurseWithSkillBehaviour>();
      if (!enemy) return;
      enemy->runtimeStat.hp = enemy->fieldStat.hp = BattleNumber{1} << 40;
    }

    // Every summon out: the ultimates' and skills' own work, as their clips' events do it.
    MyTimeScale::unpausedTimeScale = 1;
    StageManager::BattleStart.Invoke();
    for (int i = 0; i < 10; ++i) adelheid->OnAnimationAttack();
    adelheid->OnAnimationSkill();
    kotlin->OnAnimationSkill();
    syrinx->OnAnimationSkill();
    for (MaidBehaviour* caster : std::vector<MaidBehaviour*>{fortuna, nero, lasa, syrinx}) {
      caster->OnAnimationUltimate();
      engine::Time::SetTimeScale(1);
    }
    (void)bree;
    ok = true;
  }
};

void BM_NineMaidsWithSummonsAgainstSixtyStrikers(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  RosterScene scene;
  if (!scene.ok) {
    state.SkipWithError("the sample maids could not be made");
    engine::Log::SetSink(quiet);
    return;
  }
  scene.harness.StepFrames(60);  // into the fight
  benchsupport::TimeFrames(state, [&] { scene.harness.Step(); });
  state.counters["units"] = static_cast<double>(scene.party->myUnits.size());
  state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
  engine::Log::SetSink(quiet);
  LoadedData::unitBundle = nullptr;
  StageManager::currentPhaseUnitLevel = 1;
}
// 480 frames: eight seconds, within the doubles' and the soldiers' life spans.
BENCHMARK(BM_NineMaidsWithSummonsAgainstSixtyStrikers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(480);

}  // namespace

BENCHMARK_MAIN();
