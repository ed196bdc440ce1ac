/*
 * Carries out the skills of enemies whose effect lands at the event of their skill clip, after
 * which the event goes on to NurseWithSkillBehaviour. ActiveSkill only picks how the skill starts,
 * through EnemySkill; the effect itself waits for OnAnimationSkill. Moves and missile flights that
 * last several frames run as routines started on the unit, so the handler does not wait for them.
 * The shared dash receives its goal through the unit's own target field.
 */
#include "roster/enemies/Strikers.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/enemies/EnemySkillPattern.h"

namespace Vestrel {

VESTREL_TYPE(E2Behaviour) {}
VESTREL_TYPE(Shield2Behaviour) {}
VESTREL_TYPE(Ranger2Behaviour) {}
VESTREL_TYPE(U2Behaviour) {}
VESTREL_TYPE(NFighter2Behaviour) {}
VESTREL_TYPE(AngelSEBehaviour) {}
VESTREL_TYPE(AngelRUBehaviour) {}
VESTREL_TYPE(NSniper1Behaviour) {}

namespace {

// A uniformly random unit (or tower) of the side opposite `unit`, or null.
UnitBehaviour* RandomOpponent(NurseWithSkillBehaviour& unit) {
  Party* roster = unit.party.Get();
  return roster ? roster->FindTarget(&unit, Criteria::random, false) : nullptr;
}

}  // namespace

// E2Behaviour, Shield2Behaviour, Ranger2Behaviour

engine::Routine E2Behaviour::ActiveSkill() { return EnemySkill::WalkFirstStart(*this); }

void E2Behaviour::OnAnimationSkill() {
  Smash();
  NurseWithSkillBehaviour::OnAnimationSkill();
}

engine::Routine Shield2Behaviour::ActiveSkill() { return EnemySkill::WalkFirstStart(*this); }

void Shield2Behaviour::OnAnimationSkill() {
  Smash();
  NurseWithSkillBehaviour::OnAnimationSkill();
}

engine::Routine Ranger2Behaviour::ActiveSkill() { return EnemySkill::WalkFirstStart(*this); }

void Ranger2Behaviour::OnAnimationSkill() {
  ShootSmash();
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// U2Behaviour

engine::Routine U2Behaviour::ActiveSkill() { return EnemySkill::WalkFirstStart(*this); }

void U2Behaviour::OnAnimationSkill() {
  ShootSmash();
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// Fires with magic power only: the physical argument stays 0. A missing ComingOut, missile or
// MissileBehaviour ends in the same null and the same log entry.
void U2Behaviour::ShootSmash() {
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  MissileBehaviour* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
  if (!flight) {
    engine::Log::Error("unit " + TemplateName() + ": no skill missile to shoot");
    return;
  }
  // Adding the stat to itself doubles it: a magic attack of 120 fires 240.
  const BattleNumber magic =
      AddBattleNumbers(fieldStat.magicAttackPower, fieldStat.magicAttackPower);
  // The target may be gone when the clip's event arrives; the shot then goes to the remembered
  // position.
  if (HasTarget())
    StartRoutine(flight->Fire(this, target.Get(), 0, magic));
  else
    StartRoutine(flight->Fire(this, originalTargetPosition, 0, magic));
}

// The dash strike

void DashStriker::DashStrike(NurseWithSkillBehaviour& unit) {
  // Must be set before the dash starts, because Soonbo reads its goal from unit.target. With no
  // opponent the old target is still replaced, by null.
  unit.target = RandomOpponent(unit);
  unit.StartRoutine(Soonbo(unit));
  if (unit.comingOut) {
    unit.comingOut->ShowSkillFireEffect();
    if (unit.HasTarget()) unit.comingOut->ShowSkillHitEffect(unit.target->transform()->position());
  }
}

// Re-reads the target's position each frame, so a moving target is followed, while the attack
// range is read once at the start.
engine::Routine DashStriker::Soonbo(NurseWithSkillBehaviour& unit) {
  const float range = unit.fieldStat.attackRange;
  // Squared to compare without a root: range 3 gives 9, so a gap of 2.9 (8.41) is close enough.
  const float rangeSquared = range * range;
  while (UnitBehaviour* goal = unit.target.Get()) {
    const engine::Vector3 to = goal->transform()->position();
    const engine::Vector3 from = unit.transform()->position();
    if ((to - from).sqrMagnitude() <= rangeSquared) break;
    unit.LookAt(to.x);
    unit.transform()->SetPosition(
        engine::Vector3::MoveTowards(from, to, DASH_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  // The factor is applied before the conversion: an attack of 101 gives 151.5, which becomes 151.
  const float power = static_cast<float>(unit.fieldStat.attackPower) * DASH_FACTOR;
  unit.GiveDamage(ToBattleNumber(power), 0);
}

// NFighter2Behaviour, AngelSEBehaviour

engine::Routine NFighter2Behaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void NFighter2Behaviour::OnAnimationSkill() {
  DashStriker::DashStrike(*this);
  NurseWithSkillBehaviour::OnAnimationSkill();
}

engine::Routine AngelSEBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void AngelSEBehaviour::OnAnimationSkill() {
  DashStriker::DashStrike(*this);
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// AngelRUBehaviour

bool AngelRUBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical) {
  // The hit still passes through the base, with zero power and no critical, so the base keeps
  // deciding the return value.
  if (isInvincible) return NurseBehaviour::Attacked(0, 0, attacker, false);
  return NurseBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool AngelRUBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (isInvincible) return NurseBehaviour::Attacked(0, 0, attacker, false, damage);
  return NurseBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

engine::Routine AngelRUBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void AngelRUBehaviour::OnAnimationSkill() {
  // The two routines run side by side: the invincible second does not depend on the length of the
  // jump and passes even when no landing point is found.
  StartRoutine(MoveToRandomPosition());
  StartRoutine(BeInvincible());
  NurseWithSkillBehaviour::OnAnimationSkill();
}

engine::Routine AngelRUBehaviour::MoveToRandomPosition() {
  const engine::Vector3 here = transform()->position();
  engine::Vector3 destination = here;
  bool found = false;
  // Bounded: near a corner no point within reach may lie on the battleground.
  for (int draw = 0; draw < MAX_JUMP_DRAWS && !found; ++draw) {
    // Each axis is drawn on its own, so the reach is a square: from (10, 5) the point lies between
    // 6 and 14 in x and 1 and 9 in y.
    const float d1 = engine::Random::Range(-SKILL_RADIUS, SKILL_RADIUS);
    const float d2 = engine::Random::Range(-SKILL_RADIUS, SKILL_RADIUS);
    destination = engine::Vector3{here.x + d1, here.y + d2, 0};
    found = StageManager::InsideBattleGround(destination);
  }
  if (!found) co_return;
  // A squared distance of 0.5 is about 0.71 units, so the jump ends near the point, not exactly on
  // it.
  while ((destination - transform()->position()).sqrMagnitude() > ARRIVAL_SQR_DISTANCE) {
    LookAt(destination.x);
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), destination,
                                                          JUMP_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

engine::Routine AngelRUBehaviour::BeInvincible() {
  isInvincible = true;
  co_await waitForASecond;
  isInvincible = false;
}

// NSniper1Behaviour

engine::Routine NSniper1Behaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void NSniper1Behaviour::OnAnimationSkill() {
  // The shell is aimed at a place, read once here; the unit's own target field is left alone.
  UnitBehaviour* aimed = RandomOpponent(*this);
  const engine::Vector3 point = aimed ? aimed->transform()->position() : originalTargetPosition;
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  AOEMissileBehaviour* shell = missile ? missile->GetComponent<AOEMissileBehaviour>() : nullptr;
  if (shell)
    StartRoutine(shell->AOEFire(this, point));
  else
    engine::Log::Error("unit " + TemplateName() + ": its skill missile is no area missile");
  NurseWithSkillBehaviour::OnAnimationSkill();
}

}  // namespace Vestrel
