/*
 * Runs a unit's normal attacks and the hand-over to its active skill as routines that signal each
 * other through flags. Fight is the outer loop: it gets a target, starts the approach and waits
 * for movedToAttackPosition, then starts the attack loop and waits for normalAttackFinished. The
 * cooldown timer sets normalAttackSet and the clip's hit event clears it. A raised skillSet ends
 * the attack loop, and WaitForSkillCondition stops the fight before the skill starts.
 */
#include "battle/framework/AttackingUnitBehaviour.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(AttackingUnitBehaviour) {
  type.Field("normalAttackSet", &AttackingUnitBehaviour::normalAttackSet);
  type.Field("skillSet", &AttackingUnitBehaviour::skillSet);
  type.Method("OnAnimationAttack", &AttackingUnitBehaviour::OnAnimationAttack);
}

namespace {

using Vestrel::Common::Attacktype;
using Vestrel::Common::EState;

bool PlaysAnyOf(const engine::Animator* animator, std::initializer_list<std::string_view> states) {
  // Without an animator nothing counts as playing, so the routines that wait for a clip to end go
  // on.
  if (!animator) return false;
  const std::string& current = animator->currentStateName();
  return std::find(states.begin(), states.end(), current) != states.end();
}

}  // namespace

AttackingUnitBehaviour::AttackingUnitBehaviour() = default;
AttackingUnitBehaviour::~AttackingUnitBehaviour() = default;

void AttackingUnitBehaviour::Awake() {
  UnitBehaviour::Awake();
  if (!ready()) return;
  skillSetListener_ =
      ActiveSkillSet.Add(engine::Ref<engine::Object>(this), [this] { OnActiveSkillSet(); });
  if (Party* roster = party.Get()) roster->Retarget.Add(this, &AttackingUnitBehaviour::OnRetarget);
  StartRoutine(NormalAttackCooldownTimer());
}

bool AttackingUnitBehaviour::CheckDeath() {
  const bool died = UnitBehaviour::CheckDeath();
  if (died) {
    // The cooldown timer is not among the routines stopped here; it ends at its own isAlive check.
    StopFight();
    ActiveSkillSet.Remove(skillSetListener_);
  }
  return died;
}

bool AttackingUnitBehaviour::HasTarget() const {
  const UnitBehaviour* unit = target.Get();
  return unit && unit->isAlive;
}

// Needs a target: callers test HasTarget first, as the reference is used unchecked.
float AttackingUnitBehaviour::SqrDistanceToTarget() const {
  return (transform()->position() - target->transform()->position()).sqrMagnitude();
}

float AttackingUnitBehaviour::CriticalRate(BattleNumber dexterity) {
  // Integer division makes the rate move in steps: dexterity 300 gives 1000 / 300 = 3 and a rate
  // of 1/4, 501 to 1000 all give 1/2, and above 1000 the quotient is 0 and every hit is critical.
  const BattleNumber q = 1000 / std::max<BattleNumber>(dexterity, 1);
  return 1.0f / static_cast<float>(q + 1);
}

bool AttackingUnitBehaviour::IsCritical() {
  return engine::Random::value() < CriticalRate(fieldStat.dexterity);
}

UnitBehaviour* AttackingUnitBehaviour::FindTarget() {
  Party* roster = party.Get();
  return roster ? roster->FindTarget(this, Criteria::normalAttack, false) : nullptr;
}

void AttackingUnitBehaviour::OnRetarget(bool targetSide) {
  if (targetSide == faction) target = FindTarget();
}

// A subclass that starts this itself must keep the handle in FightReference, or StopFight cannot
// reach it.
engine::Routine AttackingUnitBehaviour::Fight() {
  while (true) {
    if (!isAlive) co_return;
    state = EState::fight;
    if (!HasTarget()) {
      target = FindTarget();
      if (HasTarget()) {
        OnTargetFound();
      } else {
        while (true) {
          state = EState::waitingForTarget;
          target = FindTarget();
          co_await waitForTargetFrequency;
          // Checked after the wait, because the target may have died in the meantime.
          if (HasTarget()) {
            OnTargetFound();
            break;
          }
        }
      }
    }
    // Cleared before the routine starts; a value left from the last round would let the wait below
    // pass at once.
    movedToAttackPosition = false;
    MoveToAttackPositionReference = StartRoutine(MoveToAttackPosition());
    co_await waitUntilMovedToAttackPosition;
    if (HasTarget()) {
      LookAt(target->transform()->position().x);
      normalAttackFinished = false;
      RepeatNormalAttackReference = StartRoutine(RepeatNormalAttack());
    } else {
      // The target was lost during the approach, so the wait below is let through and the loop
      // searches again.
      normalAttackFinished = true;
    }
    co_await waitUntilNormalAttackFinished;
  }
}

engine::Routine AttackingUnitBehaviour::MoveToAttackPosition() {
  const float range = fieldStat.attackRange;
  const float rangeSquared = range * range;
  // Lets a running attack or skill clip finish, since playing "Run" over it could cut it off
  // before its hit event.
  while (PlaysAnyOf(animator.Get(), {"Attack", "Skill", "Ultimate", "Skill2", "Skill3", "Skill4"}))
    co_await engine::NextFrame{};
  state = EState::run;
  while (HasTarget() && SqrDistanceToTarget() > rangeSquared) {
    // Read again every frame to follow a moving target.
    const engine::Vector3 goal = target->transform()->position();
    LookAt(goal.x);
    if (engine::Animator* a = animator.Get()) a->Play("Run");
    if (engine::Rigidbody2D* body = rgbody2D.Get())
      body->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), goal,
                                                          MoveSpeed() * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  state = EState::idle;
  if (engine::Animator* a = animator.Get()) a->Play("Idle");
  // Standing units are frozen along X so that others cannot push them; the run above lifts this.
  if (engine::Rigidbody2D* body = rgbody2D.Get())
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX |
                         engine::RigidbodyConstraints2D::FreezeRotation);
  // Also set when the target was lost on the way, so Fight must test HasTarget afterwards.
  movedToAttackPosition = true;
}

engine::Routine AttackingUnitBehaviour::RepeatNormalAttack() {
  while (HasTarget() && !skillSet &&
         SqrDistanceToTarget() <= fieldStat.attackRange * fieldStat.attackRange) {
    co_await waitUntilNormalAttackCooldownSet;
    // The target may have died during the cooldown.
    if (HasTarget()) {
      // Kept for Shoot, which aims at this spot when it has no living target.
      originalTargetPosition = target->transform()->position();
      state = EState::normalAttack;
      if (engine::Animator* a = animator.Get()) a->Play("Attack");
    }
  }
  // Reached when the target is gone, out of range or a skill is due; Fight then starts its next
  // round.
  normalAttackFinished = true;
}

engine::Routine AttackingUnitBehaviour::NormalAttackCooldownTimer() {
  while (isAlive) {
    co_await waitUntilNormalAttackCooldownNotSet;
    // Counted from the hit event, not from the clip's start: with a cooldown of 1.5 s, a hit at 10
    // s makes the next attack ready at 11.5 s. The first attack needs no wait, as the flag starts
    // true.
    co_await engine::WaitForSeconds(NormalAttackCooldown());
    normalAttackSet = true;
  }
}

void AttackingUnitBehaviour::OnAnimationAttack() {
  if (HasTarget() && character) {
    switch (character->attackType) {
      case Attacktype::Melee:
      case Attacktype::HitScan:
        GiveDamage(fieldStat.attackPower, fieldStat.magicAttackPower);
        break;
      case Attacktype::Ranged:
        LookAt(target->transform()->position().x);
        Shoot();
        break;
    }
  }
  if (comingOut) comingOut->ShowNormalFireEffect();
  // Done even if the target was lost before the hit frame, so the cooldown starts after every
  // swing. The state change below also releases a skill waiting for the attack to end.
  normalAttackSet = false;
  state = EState::waitingForNormalAttackCooldown;
}

void AttackingUnitBehaviour::Shoot() {
  engine::GameObject* missile = comingOut ? comingOut->NormalMissile() : nullptr;
  MissileBehaviour* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
  if (!flight) {
    // Logged once per unit, not at every attack.
    if (!reportedNoMissile_) {
      reportedNoMissile_ = true;
      engine::Log::Error("unit " + TemplateName() +
                         (missile ? ": its normal missile has no MissileBehaviour"
                                  : ": a ranged unit without a normal missile does not shoot"));
    }
    // With no flight to run it, the object would otherwise stay visible on the field.
    if (missile) missile->SetActive(false);
    return;
  }
  if (HasTarget())
    StartRoutine(
        flight->Fire(this, target.Get(), fieldStat.attackPower, fieldStat.magicAttackPower));
  else
    StartRoutine(flight->Fire(this, originalTargetPosition, fieldStat.attackPower,
                              fieldStat.magicAttackPower));
}

void AttackingUnitBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget() || !character) return;
  if (character->splashRadius > 0) {
    const engine::Vector3 at = target->transform()->position();
    Splash::FindSplashInto(splashScratch_, !faction, {at.x, at.y}, character->splashRadius);
    // Copied into references because a hit can remove units later in the list; each one is
    // resolved just before its turn.
    splashedEnemies.assign(splashScratch_.begin(), splashScratch_.end());
    bool anyHit = false;
    // Attacked stands left of the || so that no unit is skipped once one was hit. Criticals are
    // rolled per unit, but three units hit still give one OnTargetHit.
    for (const engine::Ref<UnitBehaviour>& ref : splashedEnemies)
      if (UnitBehaviour* unit = ref.Get())
        anyHit = unit->Attacked(attackPower, magicAttackPower, this, IsCritical()) || anyHit;
    if (anyHit) OnTargetHit();
    return;
  }
  if (target->Attacked(attackPower, magicAttackPower, this, IsCritical())) OnTargetHit();
}

void AttackingUnitBehaviour::OnActiveSkillSet() {
  skillSet = true;
  // An ultimate keeps its state, so WaitForSkillCondition can still see it and hold the skill
  // back.
  if (state != EState::ultimate) state = EState::skillSet;
  WaitForSkillConditionReference = StartRoutine(WaitForSkillCondition());
}

engine::Routine AttackingUnitBehaviour::WaitForSkillCondition() {
  while (skillSet) {
    if (PlaysAnyOf(animator.Get(), {"Attack", "Ultimate"})) {
      co_await engine::NextFrame{};
      continue;
    }
    // An attack loop that was already waiting for its cooldown can still play one more attack
    // after skillSet is raised; this holds the skill until the hit event moves the state on.
    if (state == EState::normalAttack || state == EState::ultimate) {
      if (state == EState::normalAttack) engine::Log::Debug("normal attack이라 대기 중");
      co_await engine::NextFrame{};
      continue;
    }
    if (HasTarget()) {
      // Stopped first, so that no fight routine moves the unit or plays clips over the skill.
      StopFight();
      ActiveSkillReference = StartRoutine(ActiveSkill());
      co_return;
    }
    target = FindTarget();
    co_await waitForTargetFrequency;
  }
}

engine::Routine AttackingUnitBehaviour::ActiveSkill() { co_await engine::NextFrame{}; }

// Leaves the flags as they are, since Fight resets them before use, and does not touch the skill
// routines, so WaitForSkillCondition can call it without stopping itself.
void AttackingUnitBehaviour::StopFight() {
  if (FightReference) StopRoutine(FightReference);
  if (RepeatNormalAttackReference) StopRoutine(RepeatNormalAttackReference);
  if (MoveToAttackPositionReference) StopRoutine(MoveToAttackPositionReference);
}

void AttackingUnitBehaviour::ReFight() {
  // Without this a second Fight loop would run beside the first and both would steer the unit.
  StopFight();
  FightReference = StartRoutine(Fight());
}

}  // namespace Vestrel
