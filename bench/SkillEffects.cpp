// The skill effects and the striker enemies in one busy frame, headless: sixty sample strikers
// (the eight kinds in turn) against five fighters of the player's side, four side-wide auras
// (two on each side), six zones ticking among the enemies and three timed buffs on every enemy,
// given again as they run out. Reported: CPU per 60 fps frame, mean and p99 (goal: p99 under
// 2 ms in a release build).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/StageManager.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BattleLayers.h"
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
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "roster/effects/Auras.h"
#include "roster/effects/ControlZones.h"
#include "roster/effects/DamageZones.h"
#include "roster/effects/TimedBuffs.h"

using namespace Vestrel;

// A fighter of the player's side with its stats straight from its definition.
class EffectBenchFighter : public AttackingUnitBehaviour {
  VESTREL_OBJECT(EffectBenchFighter, AttackingUnitBehaviour)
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
VESTREL_TYPE(EffectBenchFighter) {}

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

constexpr const char* STRIKERS[] = {"NurseE2",      "NurseShield2",   "NurseRanger2",
                                    "NurseU2",      "NurseNFighter2", "NurseAngelSE",
                                    "NurseAngelRU", "NurseNSniper1"};
constexpr BattleNumber ENDLESS_HP = BattleNumber{1} << 40;

struct EffectScene {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  std::unique_ptr<Unit> maid = std::make_unique<Unit>();
  Party* party = nullptr;
  std::vector<UnitBehaviour*> mine;
  std::vector<UnitBehaviour*> enemies;
  bool ok = false;

  EffectScene() {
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
    maid->initialStat->magicAttackPower = 40;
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
      auto* fighter = go->AddComponent<EffectBenchFighter>();
      fighter->character = maid.get();
      go->SetActive(true);
      mine.push_back(fighter);
    }
    engine::GameObject* container = engine::GameObject::Create("EnemyUnits");
    for (int i = 0; i < 60; ++i) {
      engine::GameObject* original = LoadedData::FindCharacterComeout(STRIKERS[i % 8]);
      if (!original) return;
      engine::GameObject* go =
          engine::Instantiate(*original,
                              engine::Vector3{2.0f + static_cast<float>(i % 10),
                                              -6.0f + static_cast<float>(i / 10) * 2, 0},
                              engine::Quaternion{}, container->transform());
      go->transform()->SetParent(container->transform());
      auto* enemy = go->GetComponent<NurseWithSkillBehaviour>();
      if (!enemy) return;
      enemy->runtimeStat.hp = ENDLESS_HP;
      enemy->fieldStat.hp = ENDLESS_HP;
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

  ~EffectScene() { LoadedData::unitBundle = nullptr; }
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
