#pragma once
// The supply boxes: enemy units that help the player. Every attack that reaches a box (dodged,
// harmless or before its entry alike) first gives each maid of the player's side (summons are no
// maids) her share, then goes on to the enemy base. At its first skill the box leaves the battle
// as a summon whose summoner died ("SummonerDead" one frame later). Boxes show no death visual.
//
// | class               | a maid's share of one attack                         |
// |---------------------|------------------------------------------------------|
// | SupplyBoxBehaviour  | nothing                                              |
// | ChargeBoxBehaviour  | ChargeMP(10)                                         |
// | HealBoxBehaviour    | Healed(trunc(0.1 × her current HP))                  |

#include "battle/framework/NurseWithSkillBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class MaidBehaviour;

class SupplyBoxBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(SupplyBoxBehaviour, NurseWithSkillBehaviour)
 public:
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  bool HasDeathEffect() const override { return false; }
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  virtual void Effect(MaidBehaviour& affectedMaid) {}

 private:
  void Supply();
};

class ChargeBoxBehaviour : public SupplyBoxBehaviour {
  VESTREL_OBJECT(ChargeBoxBehaviour, SupplyBoxBehaviour)
 public:
  static constexpr int32_t CHARGE = 10;
  void Effect(MaidBehaviour& affectedMaid) override;
};

class HealBoxBehaviour : public SupplyBoxBehaviour {
  VESTREL_OBJECT(HealBoxBehaviour, SupplyBoxBehaviour)
 public:
  static constexpr float HEAL_SHARE = 0.1f;
  void Effect(MaidBehaviour& affectedMaid) override;
};

}  // namespace Vestrel
