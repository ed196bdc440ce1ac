#pragma once
// The set-ups the headless battle benchmarks share: the sample unit bundle packed from the
// sources, a battle world (the engine at 60 frames a second, physics, the party), fighters of the
// player's side made from one definition, copies of the sample maids and crowds of sample enemies
// that never fall.
//
//   struct Scene : benchsupport::BattleWorld {
//     Scene() {
//       if (!Open(11)) return;          // layers, random source, bundle, party
//       MakeSides();                    // "MyUnits" and "EnemyUnits"
//       ...
//     }
//   };
//
// Header only: every benchmark program is one source file. The program defines
// VESTREL_SOURCE_DIR (bench/CMakeLists.txt).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/anim/Animator.h"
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

namespace benchsupport {

// HP no battle of a benchmark's length takes away.
constexpr Vestrel::BattleNumber ENDLESS_HP = Vestrel::BattleNumber{1} << 40;

// The eight kinds of sample striker.
constexpr const char* STRIKERS[] = {"NurseE2",      "NurseShield2",   "NurseRanger2",
                                    "NurseU2",      "NurseNFighter2", "NurseAngelSE",
                                    "NurseAngelRU", "NurseNSniper1"};

// The sample unit bundle packed from content/bundles/unitbundle, or the one already open (it
// closes with its engine); null when it does not pack.
inline engine::AssetBundle* SampleUnitBundle() {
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

// A fighter of the player's side with its stats straight from its definition.
class PlayerSideFighter : public Vestrel::AttackingUnitBehaviour {
  VESTREL_OBJECT(PlayerSideFighter, Vestrel::AttackingUnitBehaviour)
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
VESTREL_TYPE(PlayerSideFighter) {}

// A melee maid of endless HP (range 2, attack 60, dexterity 60, speed 1.5, one attack a second)
// for PlayerSideFighter; the caller adds what its benchmark needs.
inline std::unique_ptr<Vestrel::Unit> FighterDefinition() {
  auto maid = std::make_unique<Vestrel::Unit>();
  maid->unitKey = "MAID_ROVEZOD_NAME";
  maid->species = Vestrel::Common::Species::maid;
  maid->initialStat = std::make_shared<Vestrel::Stat>();
  maid->initialStat->hp = ENDLESS_HP;
  maid->initialStat->attackRange = 2;
  maid->initialStat->attackPower = 60;
  maid->initialStat->dexterity = 60;
  maid->speed = 1.5f;
  maid->baseNormalAttackCooldown = 1;
  return maid;
}

struct BattleWorld {
  engine::testing::TestEngine harness{1.0f / 60.0f};
  engine::PhysicsWorld2D physics;
  Vestrel::Party* party = nullptr;
  engine::GameObject* myUnits = nullptr;
  engine::GameObject* enemyUnits = nullptr;

  // The battle layers, the random source at `seed`, errors only in the log, the sample unit
  // bundle as the catalogue's, and the party ("Battle"). False when the bundle does not pack.
  bool Open(uint32_t seed) {
    Vestrel::BattleLayers::Define();
    engine::Random::InitState(seed);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    Vestrel::LoadedData::unitBundle = SampleUnitBundle();
    if (!Vestrel::LoadedData::unitBundle) return false;
    party = engine::GameObject::Create("Battle")->AddComponent<Vestrel::Party>();
    return true;
  }

  // The sides' containers, "MyUnits" and "EnemyUnits".
  void MakeSides() {
    myUnits = engine::GameObject::Create("MyUnits");
    enemyUnits = engine::GameObject::Create("EnemyUnits");
  }

  // Five PlayerSideFighters of `definition` in a column at x -4 (y -6 to 6), each of its own
  // object "Mine".
  static std::vector<Vestrel::UnitBehaviour*> AddFighters(Vestrel::Unit* definition) {
    std::vector<Vestrel::UnitBehaviour*> fighters;
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Mine");
      go->SetActive(false);
      go->transform()->SetPosition({-4.0f, -6.0f + 3.0f * static_cast<float>(i), 0});
      go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      go->AddComponent<engine::CircleCollider2D>();
      go->AddComponent<engine::Animator>();
      auto* fighter = go->AddComponent<PlayerSideFighter>();
      fighter->character = definition;
      go->SetActive(true);
      fighters.push_back(fighter);
    }
    return fighters;
  }

  // A copy of the sample enemy `kind` at `at` under `parent`, with endless HP; null when the
  // bundle has no such enemy or it holds no T (the copy then stays).
  template <typename T = Vestrel::UnitBehaviour>
  static T* AddEnemy(const char* kind, engine::Vector3 at, engine::GameObject* parent) {
    engine::GameObject* original = Vestrel::LoadedData::FindCharacterComeout(kind);
    if (!original) return nullptr;
    engine::GameObject* go =
        engine::Instantiate(*original, at, engine::Quaternion{}, parent->transform());
    go->transform()->SetParent(parent->transform());
    T* enemy = go->GetComponent<T>();
    if (!enemy) return nullptr;
    enemy->runtimeStat.hp = enemy->fieldStat.hp = ENDLESS_HP;
    return enemy;
  }

  // `count` sample enemies of `kinds` in turn, scattered over x 4 to 13 and y -6 to 6 under
  // "EnemyUnits" (MakeSides), with endless HP. False when a kind is missing or holds no T.
  template <typename T = Vestrel::UnitBehaviour>
  bool AddEnemyCrowd(std::span<const char* const> kinds, int count = 60) {
    const int kindCount = static_cast<int>(kinds.size());
    for (int i = 0; i < count; ++i)
      if (!AddEnemy<T>(kinds[static_cast<size_t>(i % kindCount)],
                       engine::Vector3{4.0f + static_cast<float>(i % 10),
                                       -6.0f + static_cast<float>((i * 7) % 13), 0},
                       enemyUnits))
        return false;
    return true;
  }

  // A copy of the sample maid template `name` at (x, y) under "MyUnits" (MakeSides), made at
  // `level` (and with every skill at `skillLevel`, when given) and with endless HP; null when
  // the template is missing or holds no T (nothing is then made).
  template <typename T = Vestrel::MaidBehaviour>
  T* AddMaid(const char* name, float x, float y, uint32_t level = 10, uint32_t skillLevel = 0) {
    engine::Result<engine::GameObject*> original =
        Vestrel::LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    if (!original || !original.value()->GetComponent<T>()) return nullptr;
    if (auto* data = original.value()->GetComponent<Vestrel::BattleInstantiationData>()) {
      data->level = level;
      if (skillLevel > 0) data->passiveLevel = data->activeLevel = data->ultimateLevel = skillLevel;
    }
    engine::GameObject* copy = engine::Instantiate(*original.value(), engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, myUnits->transform());
    T* maid = copy->GetComponent<T>();
    if (!maid) return nullptr;
    maid->runtimeStat.hp = maid->fieldStat.hp = ENDLESS_HP;
    return maid;
  }

  ~BattleWorld() { Vestrel::LoadedData::unitBundle = nullptr; }
};

}  // namespace benchsupport
