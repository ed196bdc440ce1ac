#pragma once
// NurseWithSkillBehaviour: an enemy with an active skill. Its skill timer runs
// `activeSkillStartCooldownTime` seconds of scaled time from entering the battleground, then
// `activeSkillCooldownTime` from each cast (ActiveSkillUsed), and raises ActiveSkillSet; the
// fighting unit waits for the right moment and casts. The skill clip's event OnAnimationSkill ends
// the cast. Two stock hits serve skill clips: Smash (twice the attack, no magic) and ShootSmash
// (a pooled skill missile at twice the attack). AngelHitRate is the hit chance of angel enemies.
// Specters are also shown while they cast.
//
// Virtual operations added: OnAnimationSkill, Smash, ShootSmash.

#include "battle/framework/NurseBehaviour.h"

namespace Vestrel {

class NurseWithSkillBehaviour : public NurseBehaviour {
  VESTREL_OBJECT(NurseWithSkillBehaviour, NurseBehaviour)
 public:
  engine::RoutineHandle cooldownTimer;
  // The walk into range that a walk-first skill start runs (the ultimate may stop it).
  engine::RoutineHandle MoveToSkillAttackPosition;

  void Awake() override;
  void OnInsideBattleGround() override;
  virtual void OnAnimationSkill();
  virtual void Smash();
  virtual void ShootSmash();

  engine::Routine CooldownTimer(float cooldownTime);
  void OnActiveSkillUsed();
  void OnAnimationSkillNotTriggered() { OnAnimationSkill(); }
  // 1 − 1 / (100 / d + 1) for d = agility − the opponent's dexterity > 0, else 1; against a
  // non-melee opponent 0.5 less, never below 0 (0 when the rate is 0.5 or less).
  float AngelHitRate(UnitBehaviour* opponent);
};

}  // namespace Vestrel
