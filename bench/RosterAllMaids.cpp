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

#include <string>
#include <vector>

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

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
constexpr float GAUGE_SECONDS = 45.0f;

struct WholeRoster : benchsupport::BattleWorld {
  std::vector<engine::Ref<MaidBehaviour>> maids;
  std::vector<float> gaugeFullAt;  // game time
  int ultimates = 0;
  bool ok = false;

  // A maid of the roster, when the template holds a maid class and her definition is there.
  void AddRosterMaid(const char* name, float x, float y) {
    MaidBehaviour* maid = AddMaid(name, x, y);
    if (maid && maid->ready()) maids.emplace_back(maid);
  }

  void SpreadGauges() {
    for (size_t i = 0; i < maids.size(); ++i)
      gaugeFullAt.push_back(GAUGE_SECONDS * static_cast<float>(i + 1) /
                            static_cast<float>(maids.size()));
  }

  WholeRoster() {
    if (!Open(13)) return;
    MakeSides();
    int i = 0;
    for (const char* name : MAIDS) {
      AddRosterMaid(name, -15.0f + static_cast<float>(i % 8) * 1.5f,
                    -6.0f + static_cast<float>(i / 8) * 3.0f);
      ++i;
    }
    if (maids.empty()) return;
    SpreadGauges();
    StageManager::currentPhaseUnitLevel = 10;
    if (!AddEnemyCrowd(ENEMIES)) return;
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
  benchsupport::TimeFrames(state, [&] { scene.Frame(); });
  state.counters["maids"] = static_cast<double>(scene.maids.size());
  state.counters["units"] = static_cast<double>(scene.party->myUnits.size());
  state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
  state.counters["ultimates"] = static_cast<double>(scene.ultimates);
  engine::Log::SetSink(quiet);
  engine::Time::SetTimeScale(1);
  StageManager::currentPhaseUnitLevel = 1;
}
BENCHMARK(BM_WholeRosterWithSummonsAgainstSixtyEnemies)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(900);

}  // namespace

BENCHMARK_MAIN();
