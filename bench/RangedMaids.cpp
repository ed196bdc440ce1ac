// The ranged and missile maids in a frame, headless: the twelve of them (Mei, Panini, Acrobat,
// Razuvu, Flamberge, Liber, Machina, Maetel, Preiya, Seia, Undine, Yirgacheffe), five at a time
// (the groups 1-5, 6-10 and 11, 12, 1, 2, 3), against sixty sample strikers of the eight kinds
// with their skills, at 60 frames a second; each maid's ultimate is pressed whenever no other
// ultimate runs and hers has not been cast for three seconds.
// Goal: under 2 ms of CPU a frame at the 99th percentile (mean and p99 reported).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/Party.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace Vestrel;

namespace {

constexpr const char* MAIDS[] = {"Mei",       "Panini", "Acrobat", "Razuvu",
                                 "Flamberge", "Liber",  "Machina", "Maetel",
                                 "Preiya",    "Seia",   "Undine",  "Yirgacheffe"};
constexpr int GROUP_SIZE = 5;
constexpr float ULTIMATE_GAP = 3.0f;

struct RangedScene : benchsupport::BattleWorld {
  std::vector<MaidBehaviour*> maids;
  std::vector<float> lastUltimate;
  float clock = 0;
  size_t next = 0;
  bool ok = false;

  MaidBehaviour* Maid(const char* name, float x, float y) {
    MaidBehaviour* maid = AddMaid(name, x, y, 10, 5);
    if (!maid) return nullptr;
    maids.push_back(maid);
    lastUltimate.push_back(-ULTIMATE_GAP);
    return maid;
  }

  explicit RangedScene(int group) {
    if (!Open(11)) return;
    MakeSides();
    constexpr int count = static_cast<int>(sizeof MAIDS / sizeof MAIDS[0]);
    for (int i = 0; i < GROUP_SIZE; ++i)
      if (!Maid(MAIDS[(group * GROUP_SIZE + i) % count], -10.0f + static_cast<float>(i % 2) * 3,
                -6.0f + static_cast<float>(i) * 3))
        return;

    // The sample strikers, eight kinds in turn, that never fall.
    StageManager::currentPhaseUnitLevel = 10;
    if (!AddEnemyCrowd<NurseWithSkillBehaviour>(benchsupport::STRIKERS)) return;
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
  benchsupport::TimeFrames(state, [&] {
    scene.PressWhenReady();
    scene.harness.Step();
  });
  state.counters["units"] = static_cast<double>(scene.party->myUnits.size());
  state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
  state.counters["ultimates"] = static_cast<double>(scene.next);
  engine::Log::SetSink(quiet);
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
