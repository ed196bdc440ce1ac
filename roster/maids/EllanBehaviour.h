#pragma once
// Ellan: a close-range maid who cuts through armour.
// - Passive: while her normal hit resolves, the living target's defense is lowered by
//   trunc((0.3 + 0.03 × PL) × defense) and set back to the saved value right after.
// - Active (her own start: ghost trail on, "Skill" with no target test): every enemy within 3 of
//   the living target is hit physically with trunc((1 + 0.2 × AL) × ATK).
// - Ultimate: with a living target, every enemy on a thin line 60 long along her facing through
//   the target (30 each way) is hit physically with trunc((4 + 0.4 × UL) × ATK); the ghost trail
//   runs for a second with or without a target.
// - BeInvincible (a cue of her clips): for 1 s of scaled time hits on her do 0 and are never
//   critical (still rolled and logged).

#include "battle/framework/MaidBehaviour.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class EllanBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(EllanBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_RADIUS = 3.0f;
  static constexpr float CUT_LENGTH = 60.0f;
  static constexpr float CUT_WIDTH = 0.1f;

  engine::Ref<engine::SkeletonGhost> skeletonGhost;
  bool isInvincible = false;
  engine::WaitForSeconds waitForASecond{1.0f};
  float passiveConst = 0;
  float activeConst = 0;
  float ultimateConst = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine Ghosting();
  engine::Routine BeInvincible();
  // The clip cue: starts BeInvincible.
  void OnBeInvincibleCue();

 private:
  void SetGhosting(bool on);
};

}  // namespace Vestrel
