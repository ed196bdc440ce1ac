// A boss flood in one busy frame, headless: the sample N5 below half HP calls zombies and doctors
// (its four skills in turn, by hand) until sixty enemies stand against five fighters of the
// player's side, and keeps the count there as they fall; its aura, the doctors' debuffs, the
// zombies' held skills and the cocoon stun all run. Reported: CPU per 60 fps frame, mean and p99
// (goal: p99 under 2 ms in a release build).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/flow/StageManager.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "roster/enemies/Bosses.h"

using namespace Vestrel;

namespace {

using benchsupport::ENDLESS_HP;
constexpr size_t FLOOD = 60;

struct FloodScene : benchsupport::BattleWorld {
  std::unique_ptr<Unit> maid = benchsupport::FighterDefinition();
  N5Behaviour* boss = nullptr;
  int nextSkill = 0;
  bool ok = false;

  FloodScene() {
    if (!Open(11)) return;
    StageManager::currentPhaseUnitLevel = 1;
    maid->initialStat->defense = 50;
    AddFighters(maid.get());
    enemyUnits = engine::GameObject::Create("EnemyUnits");
    boss = AddEnemy<N5Behaviour>("BossN5", engine::Vector3{6, 0, 0}, enemyUnits);
    if (!boss) return;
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
};

void BM_BossFloodFrame(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  {
    FloodScene scene;
    if (!scene.ok) {
      state.SkipWithError("the sample boss or its calls are missing");
    } else {
      benchsupport::TimeFrames(state, [&] { scene.harness.Step(); });
      state.counters["enemies"] = static_cast<double>(scene.party->enemyUnits.size());
    }
  }
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_BossFloodFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
