// The roster's maids in a frame, headless: the nine sample maids of the summoning and starter
// families (Rovezod, Akina, Adelheid, Bree, Fortuna, Nero, Kotlin, Lasa, Syrinx) with all their
// summons out (ten gentle lambs and a fierce lamb, the cat, two doubles of Fortuna, Nero's double,
// the turret, four soldiers, the doll and a golem) against sixty sample strikers of the eight kinds
// with their skills, at 60 frames a second.
// Goal: under 2 ms of CPU a frame at the 99th percentile (mean and p99 reported).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/Party.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "roster/maids/AdelheidBehaviour.h"
#include "roster/maids/BreeBehaviour.h"
#include "roster/maids/FortunaBehaviour.h"
#include "roster/maids/KotlinBehaviour.h"
#include "roster/maids/LasaBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/SyrinxBehaviour.h"

using namespace Vestrel;

namespace {

struct RosterScene : benchsupport::BattleWorld {
  std::vector<MaidBehaviour*> maids;
  bool ok = false;

  template <typename T = MaidBehaviour>
  T* Maid(const char* name, float x, float y) {
    T* maid = AddMaid<T>(name, x, y);
    if (maid) maids.push_back(maid);
    return maid;
  }

  RosterScene() {
    if (!Open(11)) return;
    MakeSides();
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
    StageManager::currentPhaseUnitLevel = 10;
    if (!AddEnemyCrowd<NurseWithSkillBehaviour>(benchsupport::STRIKERS)) return;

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
  StageManager::currentPhaseUnitLevel = 1;
}
// 480 frames: eight seconds, within the doubles' and the soldiers' life spans.
BENCHMARK(BM_NineMaidsWithSummonsAgainstSixtyStrikers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(480);

}  // namespace

BENCHMARK_MAIN();
