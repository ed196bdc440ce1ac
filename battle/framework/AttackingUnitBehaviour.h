#pragma once
// AttackingUnitBehaviour: the base of every unit that fights (maids, summons, enemies, bosses, the
// training dummy). Its fight runs as cooperating routines on the unit, all on scaled time:
// - the fight loop finds a target through the roster (retrying every 0.1 s), walks into attack
//   range (MoveToAttackPosition) and repeats normal attacks while the target stays in range;
// - the cooldown timer, from creation to death, makes the next attack ready NormalAttackCooldown()
//   seconds after each hit frame;
// - the attack clip's event OnAnimationAttack deals the damage (melee and hit-scan, with the
//   definition's splash) or fires a pooled projectile (ranged, Shoot);
// - when the skill timer raises ActiveSkillSet, the skill waits for the attack to end and a
//   target, stops the fight and runs ActiveSkill; the skill's animation event ends it with ReFight.
// The subclass starts the fight (Fight) and supplies the skill timer, skill and skill event.
//
// Virtual operations added to the unit base's, in this order: IsCritical, GiveDamage, Fight,
// RepeatNormalAttack, OnAnimationAttack, Shoot, WaitForSkillCondition, OnActiveSkillSet,
// ActiveSkill, OnTargetHit, StopFight, FindTarget, OnTargetFound.
//
// Crowd control sets the speed and animator speed: with animator speed 0 no clip reaches its hit
// frame and no cooldown starts; with speed 0 the approach stands still; the routines go on.

#include <vector>

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class AttackingUnitBehaviour : public UnitBehaviour {
  VESTREL_OBJECT(AttackingUnitBehaviour, UnitBehaviour)
 public:
  static constexpr float WAIT_FOR_TARGET_SECONDS = 0.1f;

  AttackingUnitBehaviour();
  ~AttackingUnitBehaviour() override;

  engine::Ref<UnitBehaviour> target;
  engine::Event<> AttackAnimationEnter;
  engine::Event<> AttackAnimationExit;
  engine::Event<> SkillAnimationEnter;
  engine::Event<> SkillAnimationExit;
  engine::Event<> ActiveSkillSet;
  engine::Event<> ActiveSkillUsed;
  engine::RoutineHandle FightReference;
  engine::RoutineHandle MoveToAttackPositionReference;
  engine::RoutineHandle ActiveSkillReference;
  engine::RoutineHandle WaitForSkillConditionReference;
  engine::RoutineHandle RepeatNormalAttackReference;
  engine::WaitUntil waitUntilNormalAttackCooldownSet{[this] { return normalAttackSet; }};
  engine::WaitUntil waitUntilNormalAttackCooldownNotSet{[this] { return !normalAttackSet; }};
  engine::WaitUntil waitUntilMovedToAttackPosition{[this] { return movedToAttackPosition; }};
  engine::WaitUntil waitUntilNormalAttackFinished{[this] { return normalAttackFinished; }};
  bool normalAttackSet = true;
  engine::WaitForSeconds waitForTargetFrequency{WAIT_FOR_TARGET_SECONDS};
  engine::Vector3 originalTargetPosition;
  std::vector<engine::Ref<UnitBehaviour>> splashedEnemies;
  bool normalAttackFinished = false;
  bool movedToAttackPosition = false;
  bool skillSet = false;

  void Awake() override;
  bool CheckDeath() override;

  virtual bool IsCritical();
  virtual void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower);
  virtual engine::Routine Fight();
  virtual engine::Routine RepeatNormalAttack();
  virtual void OnAnimationAttack();
  virtual void Shoot();
  virtual engine::Routine WaitForSkillCondition();
  virtual void OnActiveSkillSet();
  virtual engine::Routine ActiveSkill();
  virtual void OnTargetHit() {}
  virtual void StopFight();
  virtual UnitBehaviour* FindTarget();
  virtual void OnTargetFound() {}

  bool HasTarget() const;
  // 1 / (1000 / max(dexterity, 1) + 1): the integer quotient, then a 32-bit float.
  static float CriticalRate(BattleNumber dexterity);
  engine::Routine MoveToAttackPosition();
  engine::Routine NormalAttackCooldownTimer();
  void ReFight();
  void OnRetarget(bool targetSide);
  void SetTarget(UnitBehaviour* newTarget) { target = newTarget; }

 private:
  float SqrDistanceToTarget() const;
  engine::ListenerId skillSetListener_ = 0;
  bool reportedNoMissile_ = false;
  std::vector<UnitBehaviour*> splashScratch_;
};

}  // namespace Vestrel
