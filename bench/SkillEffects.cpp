// The skill effects and the striker enemies in one busy frame, headless: sixty sample strikers
// (the eight kinds in turn) against five fighters of the player's side, four side-wide auras
// (two on each side), six zones ticking among the enemies and three timed buffs on every enemy,
// given again as they run out. Reported: CPU per 60 fps frame, mean and p99 (goal: p99 under
// 2 ms in a release build).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/StageManager.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "bench/BattleWorlds.h"
#include "bench/FrameTimes.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "roster/effects/Auras.h"
#include "roster/effects/ControlZones.h"
#include "roster/effects/DamageZones.h"
#include "roster/effects/TimedBuffs.h"

using namespace Vestrel;

namespace {

struct EffectScene : benchsupport::BattleWorld {
  std::unique_ptr<Unit> maid = benchsupport::FighterDefinition();
  std::vector<UnitBehaviour*> mine;
  std::vector<UnitBehaviour*> enemies;
  bool ok = false;

  EffectScene() {
    if (!Open(11)) return;
    StageManager::currentPhaseUnitLevel = 1;
    maid->initialStat->magicAttackPower = 40;
    mine = AddFighters(maid.get());
    enemyUnits = engine::GameObject::Create("EnemyUnits");
    for (int i = 0; i < 60; ++i) {
      auto* enemy = AddEnemy<NurseWithSkillBehaviour>(
          benchsupport::STRIKERS[i % 8],
          engine::Vector3{2.0f + static_cast<float>(i % 10), -6.0f + static_cast<float>(i / 10) * 2,
                          0},
          enemyUnits);
      if (!enemy) return;
      enemies.push_back(enemy);
    }
    UnitBehaviour* caster = mine.front();
    party->RegisterBuff(false, std::make_shared<FrostAura>(caster));
    party->RegisterBuff(false, std::make_shared<WhiteNoise>(caster));
    party->RegisterBuff(true, std::make_shared<Placebo>(caster));
    party->RegisterBuff(true, std::make_shared<HawkRecon>(caster));
    const char* zones[] = {"ArrowRain", "SprinklerAttack", "FireWall",
                           "WebTrap",   "SpearOfCurse",    "ArcLightning"};
    for (int i = 0; i < 6; ++i) {
      engine::GameObject* go =
          engine::Instantiate(*LoadedData::FindCharacterComeout(zones[i]),
                              engine::Vector3{3.0f + 1.5f * static_cast<float>(i),
                                              -4.0f + 1.6f * static_cast<float>(i), 0},
                              engine::Quaternion{});
      auto* zone = go->GetComponent<AOEBehaviour>();
      zone->duration = 1e6f;  // the zone lasts for the whole run
      zone->Initialize(caster);
    }
    ok = true;
  }

  // Three timed buffs on every enemy (the shortest lasts 4 s).
  void GiveTimedBuffs() {
    UnitBehaviour* caster = mine.front();
    const auto aroma = std::make_shared<AromaTherapy>(caster);
    const auto youCannot = std::make_shared<YouCannotRunAway>(caster);
    const auto shield = std::make_shared<ProtectShield>(caster);
    for (UnitBehaviour* enemy : enemies) {
      enemy->AddBuff(aroma);
      enemy->AddBuff(youCannot);
      enemy->AddBuff(shield);
    }
  }
};

void BM_StrikersWithEffectsFrame(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  {
    EffectScene scene;
    if (!scene.ok) {
      state.SkipWithError("the sample strikers or zones are missing");
    } else {
      scene.GiveTimedBuffs();
      scene.harness.StepFrames(120);  // into the fight, every zone touched
      int frame = 0;
      benchsupport::TimeFrames(state, [&] {
        if (++frame % 240 == 0) scene.GiveTimedBuffs();
        scene.harness.Step();
      });
    }
  }
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_StrikersWithEffectsFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
