#pragma once
// Kotlin and her turret.
// - KotlinBehaviour: plays with the controller "AnimatorControllers/Seraph". Passive: the
//   KotlinOverflow aura on the opposite side. Active (on a target): a turret for 30 s at her +
//   (-3, 0, 0) × facing. Ultimate: the garbage collector zone at (0, 8, 0).
// - KotlinTurretBehaviour: takes only targets already in its range (the nearest of the opposite
//   side, whatever their targetability) and shoots pooled normal missiles with the magic amount
//   trunc((a + b × AL) × Kotlin's MATK), fixed when it is initialised; a and b are fields of its
//   template. It has no skill of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Math.h"

namespace Vestrel {

class Buff;

class KotlinBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(KotlinBehaviour, MaidBehaviour)
 public:
  static constexpr float TURRET_LIFE_SPAN = 30.0f;
  static constexpr const char* CONTROLLER = "AnimatorControllers/Seraph";

  KotlinBehaviour();
  ~KotlinBehaviour() override;

  TemplateRef turret;
  TemplateRef kotlinGarbageCollector;
  std::shared_ptr<Buff> kotlinOverflow;
  engine::Vector3 turretSpawnPosition{-3, 0, 0};
  std::unique_ptr<Summoner> summoner;
  engine::Vector3 collectorPosition{0, 8, 0};

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

class KotlinTurretBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(KotlinTurretBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr float SEARCH_BOUND = 999.0f;

  // a and b of the shot's factor a + b × Kotlin's AL (template fields).
  float activeConstBase = 0.3f;
  float activeConstPerLevel = 0.03f;
  BattleNumber activeConst = 0;
  std::vector<UnitBehaviour*> targetSide;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  UnitBehaviour* FindTarget() override;
  void Shoot() override;
  engine::Routine ActiveSkill() override;
};

}  // namespace Vestrel
