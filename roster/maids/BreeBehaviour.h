#pragma once
// Bree and her cat.
// - BreeBehaviour: at the battle start her cat joins her side beside her. Active (at once): the
//   helping cat zone on the unit of her side with the lowest share of its HP left (ties: the
//   earlier in the side's list). Ultimate: the lovely cat zone on her target (else the remembered
//   position); `ultimatePre` when it is pressed.
// - BreeCatBehaviour: never targeted, takes no damage (hits are handled with no power, true
//   damage ignored), no life span; strikes with its ATK plus trunc((0.3 + 0.03 × PL) × Bree's
//   full MATK), read once when it is initialised; ends a frame after Bree's death or the battle's.

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class BreeBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(BreeBehaviour, MaidBehaviour)
 public:
  BreeBehaviour();
  ~BreeBehaviour() override;

  // The roster's list of her own side (the list itself: it follows joins and deaths).
  std::vector<engine::Ref<UnitBehaviour>>* friendlyUnits = nullptr;
  TemplateRef helpCat;
  TemplateRef lovelyCat;
  TemplateRef breeCat;
  AudioClipRef ultimatePre;
  std::unique_ptr<Summoner> summoner;

  void Awake() override;
  void OnBattleStart();
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
  // The unit of her side with the lowest HP share; null for an empty side.
  UnitBehaviour* Weakest() const;
};

class BreeCatBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(BreeCatBehaviour, SummonedMaidBehaviour)
 public:
  engine::Ref<BreeBehaviour> bree;
  BattleNumber attackPowerBonus = 0;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) override;
  void OnAnimationAttack() override;
  engine::Routine ActiveSkill() override;
  engine::Routine DieAfterLifeSpan() override;
  void OnBreeDead();
};

}  // namespace Vestrel
