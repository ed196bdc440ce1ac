#pragma once
// Claymore: a melee maid who punishes melee attackers.
// - Passive: a melee attacker that is alive is struck back before its hit on her resolves, with
//   trunc((0.1 + 0.01 × PL) × ATK): true damage in the plain form of Attacked, an ordinary physical
//   hit with her own critical roll in the form that reports the damage dealt. Missed hits draw
//   the counter too; ranged and hit-scan attackers are neither blocked nor struck back at.
// - Active (no clip): for 3 + 0.3 × AL s of scaled time melee attacks on her do 0 (still rolled,
//   logged and giving her MP); each use has its own wait, whose end clears the protection.
// - Ultimate: a dash to the target at 150 u/s of scaled time until it is within her attack range,
//   then true damage trunc((1 + 0.1 × UL) × ATK) to every enemy within 5.75 of the target. A dash
//   whose target is gone at its end hits nobody (no stale list of an older area search).

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class ClaymoreBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(ClaymoreBehaviour, MaidBehaviour)
 public:
  static constexpr float ULTIMATE_RADIUS = 5.75f;
  static constexpr float DASH_SPEED = 150.0f;

  float passiveConst = 0;
  bool activeOn = false;
  float activeDuration = 0;
  float ultimateConst = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine BarrierOfSword();
  engine::Routine LimitLift();

 private:
  // Whether the attacker's unit data makes it a melee attacker.
  static bool IsMelee(const UnitBehaviour* attacker);
  BattleNumber CounterAmount() const;
};

}  // namespace Vestrel
