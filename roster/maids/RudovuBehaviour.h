#pragma once
// Rudovu: a tank.
// - Passive: every HP loss raises her defense by trunc((1 + 0.1 × PL) × (loss / max HP × full
//   defense)); a heal lowers it by the same share of the HP actually gained (none at full HP).
// - Active (at once): she heals (5 + 0.5 × AL) % of her max HP plus (30 + 3 × AL) % of her missing
//   HP.
// - Ultimate (Dedication): for 5 + 0.2 × UL s of scaled time she is aggro (the enemies pick their
//   targets again at its start and end) and every damage she takes through the damage rule is
//   trunc((0.5 + 0.02 × UL) × damage); true damage is not reduced. A second Dedication runs its
//   own wait; the first to end ends the state.

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

enum class ReduceHPtype : int32_t { passive = 0, ultimate = 1 };

class RudovuBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(RudovuBehaviour, MaidBehaviour)
 public:
  ReduceHPtype reduceHPtype = ReduceHPtype::passive;
  float passiveConst = 0;
  float activeConst1 = 0;
  float activeConst2 = 0;
  float ultimateConst1 = 0;
  float ultimateConst2 = 0;

  void Awake() override;
  BattleNumber CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                               bool isCritical) override;
  void ReduceHP(BattleNumber damage) override;
  void IncreaseHP(BattleNumber increment) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  void OnStageClear() override;
  engine::Routine Dedication();

 private:
  // trunc(passiveConst × (hp / max HP × full defense)).
  BattleNumber DefenseShare(BattleNumber hp) const;
};

}  // namespace Vestrel
