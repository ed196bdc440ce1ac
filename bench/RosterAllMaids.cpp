// The whole roster in a frame, headless: every sample maid template that holds a maid class (the
// forty of the roster once all are built; the count is reported) on the player's side, with the
// summons their skills and ultimates call, against sixty sample enemies of every kind in turn
// (strikers, special enemies, zombies, supply boxes). Skills fire on their timers; an auto-play
// presses each maid's ultimate when her gauge counts as full (every GAUGE_SECONDS of game time,
// the first ones spread over that time; the maids have no buttons here), one ultimate at a time
// as the battle allows, each holding game time still while its clip plays. Twenty seconds of game
// time are played first so that the summons are out; then 900 frames are measured at 60 frames a
// second, frozen frames included.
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
#include "battle/framework/Party.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/testing/Harness.h"

using namespace Vestrel;

namespace {

constexpr const char* MAIDS[] = {
    "Acrobat",     "Adelheid", "Akina",  "Arachne",     "Bardiche", "Bree",    "Chaconne",
    "Claymore",    "Elena",    "Ellan",  "Flamberge",   "Fortuna",  "Gaspard", "Grace",
    "Hemiola",     "Igna",     "Kotlin", "Lasa",        "Liber",    "Machina", "Maetel",
    "Mei",         "Minuet",   "Nero",   "Nightingale", "Nikkie",   "Panini",  "Partisan",
    "Passacaglia", "Preiya",   "Razuvu", "Rovezod",     "Rudovu",   "Seia",    "Seraph",
    "Sylvia",      "Syrinx",   "Undine", "Yirgacheffe", "Yuki"};
constexpr const char* ENEMIES[] = {
    "NurseE2",        "NurseShield2",   "NurseRanger2",  "NurseU2",       "NurseNFighter2",
    "NurseAngelSE",   "NurseAngelRU",   "NurseNSniper1", "NurseU3",       "NurseU4",
    "NurseShield3",   "NurseBomb",      "NurseDoctor",   "NurseNun",      "NurseStingerE1",
    "NurseStingerU1", "NurseE2Specter", "NurseZombieE1", "NurseZombieR1", "NurseZombieS1",
    "NurseChargeBox", "NurseHealBox"};
constexpr BattleNumber ENDLESS_HP = BattleNumber{1} << 40;
constexpr float GAUGE_SECONDS = 45.0f;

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

struct WholeRoster {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  Party* party = nullptr;
  engine::GameObject* myUnits = nullptr;
  engine::GameObject* enemyUnits = nullptr;
  std::vector<engine::Ref<MaidBehaviour>> maids;
  std::vector<float> gaugeFullAt;  // game time
  int ultimates = 0;
  bool ok = false;

  void AddMaid(const char* name, float x, float y) {
    engine::Result<engine::GameObject*> original =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    if (!original || !original.value()->GetComponent<MaidBehaviour>()) return;
    if (auto* data = original.value()->GetComponent<BattleInstantiationData>()) data->level = 10;
    engine::GameObject* copy = engine::Instantiate(*original.value(), engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, myUnits->transform());
    auto* maid = copy->GetComponent<MaidBehaviour>();
    if (!maid || !maid->ready()) return;
    maid->runtimeStat.hp = maid->fieldStat.hp = ENDLESS_HP;
    maids.emplace_back(maid);
  }

  void SpreadGauges() {
    for (size_t i = 0; i < maids.size(); ++i)
      gaugeFullAt.push_back(GAUGE_SECONDS * static_cast<float>(i + 1) /
                            static_cast<float>(maids.size()));
  }

  WholeRoster() {
    BattleLayers::Define();
    engine::Random::InitState(13);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    LoadedData::unitBundle = PackUnitBundle();
    if (!LoadedData::unitBundle) return;
    party = engine::GameObject::Create("Battle")->AddComponent<Party>();
    myUnits = engine::GameObject::Create("MyUnits");
    enemyUnits = engine::GameObject::Create("EnemyUnits");
    int i = 0;
    for (const char* name : MAIDS) {
      AddMaid(name, -15.0f + static_cast<float>(i % 8) * 1.5f,
              -6.0f + static_cast<float>(i / 8) * 3.0f);
      ++i;
    }
    if (maids.empty()) return;
    SpreadGauges();
    StageManager::currentPhaseUnitLevel = 10;
    constexpr int kinds = static_cast<int>(std::size(ENEMIES));
    for (int e = 0; e < 60; ++e) {
      engine::GameObject* original = LoadedData::FindCharacterComeout(ENEMIES[e % kinds]);
      if (!original) return;
      engine::GameObject* go =
          engine::Instantiate(*original,
                              engine::Vector3{4.0f + static_cast<float>(e % 10),
                                              -6.0f + static_cast<float>((e * 7) % 13), 0},
                              engine::Quaternion{}, enemyUnits->transform());
      go->transform()->SetParent(enemyUnits->transform());
      if (auto* enemy = go->GetComponent<UnitBehaviour>())
        enemy->runtimeStat.hp = enemy->fieldStat.hp = ENDLESS_HP;
    }
    MyTimeScale::unpausedTimeScale = 1;
    StageManager::BattleStart.Invoke();
    ok = true;
  }

  // The auto-play: a maid whose gauge is full, once nobody casts and game time runs.
  void PressWhenReady() {
    if (engine::Time::timeScale() == 0) return;
    for (const engine::Ref<MaidBehaviour>& ref : maids)
      if (const MaidBehaviour* maid = ref.Get();
          maid && maid->state == Vestrel::Common::EState::ultimate)
        return;
    const float now = engine::Time::time();
    for (size_t i = 0; i < maids.size(); ++i) {
      MaidBehaviour* maid = maids[i].Get();
      if (!maid || !maid->isAlive || !maid->character || !maid->character->useUltimate) continue;
      if (gaugeFullAt[i] > now) continue;
      gaugeFullAt[i] = now + GAUGE_SECONDS;
      maid->OnUltimateButtonPressed();
      ++ultimates;
      return;
    }
  }

  void Frame() {
    PressWhenReady();
    harness.Step();
  }
};

void BM_WholeRosterWithSummonsAgainstSixtyEnemies(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  WholeRoster scene;
  if (!scene.ok) {
    state.SkipWithError("the sample roster could not be made");
    engine::Log::SetSink(quiet);
    return;
  }
  while (engine::Time::time() < 20.0f) scene.Frame();  // summons out
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Frame();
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
  state.counters["maids"] = static_cast<double>(scene.maids.size());
  state.counters["units"] = static_cast<double>(scene.party->myUnits.size());
  state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
  state.counters["ultimates"] = static_cast<double>(scene.ultimates);
  engine::Log::SetSink(quiet);
  engine::Time::SetTimeScale(1);
  LoadedData::unitBundle = nullptr;
  StageManager::currentPhaseUnitLevel = 1;
}
BENCHMARK(BM_WholeRosterWithSummonsAgainstSixtyEnemies)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(900);

}  // namespace

BENCHMARK_MAIN();
