// The ranged and missile maids in a frame, headless: the twelve of them (Mei, Panini, Acrobat,
// Razuvu, Flamberge, Liber, Machina, Maetel, Preiya, Seia, Undine, Yirgacheffe), five at a time
// (the groups 1-5, 6-10 and 11, 12, 1, 2, 3), against sixty sample strikers of the eight kinds
// with their skills, at 60 frames a second; each maid's ultimate is pressed whenever no other
// ultimate runs and hers has not been cast for three seconds.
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
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/Party.h"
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

constexpr const char* MAIDS[] = {"Mei",       "Panini", "Acrobat", "Razuvu",
                                 "Flamberge", "Liber",  "Machina", "Maetel",
                                 "Preiya",    "Seia",   "Undine",  "Yirgacheffe"};
constexpr int GROUP_SIZE = 5;
constexpr float ULTIMATE_GAP = 3.0f;

struct RangedScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  Party* party = nullptr;
  engine::GameObject* myUnits = nullptr;
  engine::GameObject* enemyUnits = nullptr;
  std::vector<MaidBehaviour*> maids;
  std::vector<float> lastUltimate;
  float clock = 0;
  size_t next = 0;
  bool ok = false;

  MaidBehaviour* Maid(const char* name, float x, float y) {
    engine::Result<engine::GameObject*> original =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    if (!original) return nullptr;
    if (auto* data = original.value()->GetComponent<BattleInstantiationData>()) {
      data->level = 10;
      data->passiveLevel = data->activeLevel = data->ultimateLevel = 5;
    }
    engine::GameObject* copy = engine::Instantiate(*original.value(), engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, myUnits->transform());
    auto* maid = copy->GetComponent<MaidBehaviour>();
    if (!maid) return nullptr;
    maid->runtimeStat.hp = maid->fieldStat.hp = BattleNumber{1} << 40;
    maids.push_back(maid);
    lastUltimate.push_back(-ULTIMATE_GAP);
    return maid;
  }

  explicit RangedScene(int group) {
    BattleLayers::Define();
    engine::Random::InitState(11);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    LoadedData::unitBundle = PackUnitBundle();
    if (!LoadedData::unitBundle) return;
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    myUnits = engine::GameObject::Create("MyUnits");
    enemyUnits = engine::GameObject::Create("EnemyUnits");
    constexpr int count = static_cast<int>(sizeof MAIDS / sizeof MAIDS[0]);
    for (int i = 0; i < GROUP_SIZE; ++i)
      if (!Maid(MAIDS[(group * GROUP_SIZE + i) % count], -10.0f + static_cast<float>(i % 2) * 3,
                -6.0f + static_cast<float>(i) * 3))
        return;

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
    MyTimeScale::unpausedTimeScale = 1;
    StageManager::BattleStart.Invoke();
    ok = true;
  }

  // Presses the next maid's ultimate when none runs and hers is due.
  void PressWhenReady() {
    clock += 1.0f / 60.0f;
    if (MaidButtonBehaviour::someoneIsUsingUltimate || maids.empty()) return;
    if (engine::Time::timeScale() == 0) return;
    const size_t i = next % maids.size();
    if (clock - lastUltimate[i] < ULTIMATE_GAP) return;
    MaidBehaviour* maid = maids[i];
    if (!maid->isAlive || maid->state == Vestrel::Common::EState::ultimate) return;
    maid->OnUltimateButtonPressed();
    lastUltimate[i] = clock;
    ++next;
  }
};

void BM_FiveRangedMaidsAgainstSixtyStrikers(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  RangedScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok) {
    state.SkipWithError("the sample maids could not be made");
    engine::Log::SetSink(quiet);
    return;
  }
  scene.harness.StepFrames(60);  // into the fight
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.PressWhenReady();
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
  state.counters["units"] = static_cast<double>(scene.party->myUnits.size());
  state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
  state.counters["ultimates"] = static_cast<double>(scene.next);
  engine::Log::SetSink(quiet);
  LoadedData::unitBundle = nullptr;
  StageManager::currentPhaseUnitLevel = 1;
  MaidButtonBehaviour::someoneIsUsingUltimate = false;
  engine::Time::SetTimeScale(1);
}
// 1200 frames (20 s) per group: every maid casts her ultimate more than once.
BENCHMARK(BM_FiveRangedMaidsAgainstSixtyStrikers)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
