/*
 * Holds a zombie's due skill until its HP is low, then waits for a free moment and starts it.
 * Control passes along a chain of routines: OnActiveSkillSet starts the HP wait, which starts the
 * skill condition wait, which starts ActiveSkill. The subclasses supply the last step, either a
 * dash that strikes on arrival or an effect at the clip's event.
 */
#include "roster/enemies/Zombies.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/SkillBuff.h"
#include "roster/enemies/EnemySkillPattern.h"

namespace Vestrel {

VESTREL_TYPE(ZombieBehaviour) {}
VESTREL_TYPE(ZombieE1Behaviour) {}
VESTREL_TYPE(ZombieR1Behaviour) { type.Field("zombieE1", &ZombieR1Behaviour::zombieE1); }
VESTREL_TYPE(ZombieS1Behaviour) {}

// ZombieBehaviour

bool ZombieBehaviour::PostponeConditionHolds() const {
  const float full = static_cast<float>(runtimeStat.hp);
  // With full HP 1000 the limit is 400: at 400 the skill is still held, at 399 it is released.
  const float limit = HOLD_SHARE * full;
  return static_cast<float>(fieldStat.hp) < limit;
}

void ZombieBehaviour::OnActiveSkillSet() { StartRoutine(WaitForPostponeCondition()); }

engine::Routine ZombieBehaviour::WaitForPostponeCondition() {
  while (!PostponeConditionHolds()) co_await engine::NextFrame{};
  // Set only now, so the skill does not count as set while it is held. A running ultimate keeps
  // its state.
  skillSet = true;
  if (state != Vestrel::Common::EState::ultimate) state = Vestrel::Common::EState::skillSet;
  WaitForSkillConditionReference = StartRoutine(WaitForSkillCondition());
}

engine::Routine ZombieBehaviour::WaitForSkillCondition() {
  while (isAlive) {
    engine::Animator* clips = animator.Get();
    // Tested every frame, so the skill never cuts into an attack clip.
    if (clips && clips->currentStateName() == "Attack") {
      co_await engine::NextFrame{};
      continue;
    }
    if (HasTarget()) {
      // The fight stops before the skill routine starts, and this wait then ends, so it starts one
      // skill.
      StopFight();
      ActiveSkillReference = StartRoutine(ActiveSkill());
      co_return;
    }
    target = FindTarget();
    co_await waitForTargetFrequency;
  }
}

// ZombieE1Behaviour

engine::Routine ZombieE1Behaviour::ActiveSkill() {
  engine::Log::Debug("activeSkill");
  EnemySkill::CastSkillClip(*this);
  // The dash runs beside the clip and deals the blow itself; this routine ends a frame later
  // without waiting for it.
  StartRoutine(GoImmediately());
  co_await engine::NextFrame{};
}

engine::Routine ZombieE1Behaviour::GoImmediately() {
  while (UnitBehaviour* goal = target.Get()) {
    if (!goal->isAlive) break;
    const engine::Vector3 to = goal->transform()->position();
    const engine::Vector3 from = transform()->position();
    if ((to - from).sqrMagnitude() <= STRIKE_SQR_DISTANCE) break;
    LookAt(to.x);
    transform()->SetPosition(
        engine::Vector3::MoveTowards(from, to, DASH_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  // Read again because the target can vanish or die during the dash; then there is no strike.
  UnitBehaviour* goal = target.Get();
  if (!goal || !goal->isAlive) co_return;
  goal->Attacked(Effects::Scaled(STRIKE_FACTOR, fieldStat.attackPower), 0, this, IsCritical());
}

// ZombieR1Behaviour

void ZombieR1Behaviour::Awake() {
  ZombieBehaviour::Awake();
  summoner = std::make_unique<Summoner>(this);
}

engine::Routine ZombieR1Behaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void ZombieR1Behaviour::OnAnimationSkill() {
  const float d1 = engine::Random::Range(-SPREAD, SPREAD);
  const float d2 = engine::Random::Range(-SPREAD, SPREAD);
  if (const engine::GameObject* original = zombieE1.Get()) {
    // The runner joins the caller's parent, not the caller, and is then placed: from (10, 2) it
    // lands between 6 and 14 in x and -2 and 6 in y.
    engine::GameObject* runner = engine::Instantiate(*original, transform()->parent());
    const engine::Vector3 at = transform()->position();
    summoner->Summon(runner, engine::Vector3{at.x + d1, at.y + d2, at.z});
  } else {
    engine::Log::Error("unit " + TemplateName() + ": no runner template to call");
  }
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// ZombieS1Behaviour

engine::Routine ZombieS1Behaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void ZombieS1Behaviour::OnAnimationSkill() {
  // The share is taken from full HP, not from what is left: 1004 heals 200.
  Healed(Effects::Scaled(HEAL_SHARE, runtimeStat.hp));
  fieldStat.defense = AddBattleNumbers(fieldStat.defense, fieldStat.defense);
  fieldStat.magicDefense = AddBattleNumbers(fieldStat.magicDefense, fieldStat.magicDefense);
  NurseWithSkillBehaviour::OnAnimationSkill();
}

}  // namespace Vestrel
