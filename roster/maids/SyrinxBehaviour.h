#pragma once
// Syrinx and her creations.
// - SyrinxBehaviour: her full HP rises by trunc((0.2 + 0.02 × PL) × full HP) at her set-up and she
//   starts full; every hit's damage is divided by her summons alive + 1 (the quotient in single
//   precision, truncated); true damage is not. Active (on a target): a doll at the target (else
//   the remembered position), or, while her doll lives, the doll healed to full. Ultimate: a golem
//   at the target.
// - SyrinxDollBehaviour: full HP raised by trunc((0.3 + 0.03 × AL) × Syrinx's full HP); plays its
//   definition's ultimate sound at its death.
// - GolemBehaviour: full HP trunc((1 + 0.1 × UL) × Syrinx's full HP), aggro, the opposite side
//   retargets; loses trunc(0.1 × full HP) each second of game time without a death check, so it
//   dies at the next landed hit or when ended as a summon.
// Doll and golem keep the empty skill step and the first skill timer of their definitions.

#include <cstdint>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class SyrinxDollBehaviour;

class SyrinxBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(SyrinxBehaviour, MaidBehaviour)
 public:
  static constexpr float SUMMON_LIFE_SPAN = 99999.0f;

  SyrinxBehaviour();
  ~SyrinxBehaviour() override;

  TemplateRef dollTemplate;
  TemplateRef golemTemplate;
  engine::Ref<SyrinxDollBehaviour> doll;
  std::unique_ptr<Summoner> summoner;
  int32_t replicaCount = 0;
  float passiveConst = 0;

  void Awake() override;
  BattleNumber CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                               bool isCritical) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;

 private:
  void CountReplica(UnitBehaviour& summon);
};

class SyrinxDollBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(SyrinxDollBehaviour, SummonedMaidBehaviour)
 public:
  engine::Ref<SyrinxBehaviour> syrinx;
  float activeConst = 0;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  bool CheckDeath() override;
};

class GolemBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(GolemBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr float ATTRITION_SHARE = 0.1f;

  engine::Ref<SyrinxBehaviour> syrinx;
  float ultimateConst = 0;
  engine::WaitForSeconds second{1.0f};

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  engine::Routine Attrition();
  bool CheckDeath() override;
};

}  // namespace Vestrel
