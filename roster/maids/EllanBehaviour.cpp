/*
 * Wraps the base hit handling with short-lived changes: GiveDamage lowers the target's defense
 * around the base call, and both Attacked forms drop incoming power while isInvincible is set. The
 * skill and ultimate events deal their own area damage, then let the base handlers run. One-second
 * routines hold the ghost trail and the invincibility flag, so neither blocks the clip that
 * started it.
 */
#include "roster/maids/EllanBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

// The cue name is bound to the plain starter method, not to the routine that carries the same
// name.
VESTREL_TYPE(EllanBehaviour) { type.Method("BeInvincible", &EllanBehaviour::OnBeInvincibleCue); }

using Vestrel::Common::EState;

void EllanBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  skeletonGhost = gameObject()->GetComponentInChildren<engine::SkeletonGhost>(true);
  SetGhosting(false);
  passiveConst = MaidKit::Constant(0.3f, 0.03f, PassiveLevel());
  activeConst = MaidKit::Constant(1.0f, 0.2f, ActiveLevel());
  ultimateConst = MaidKit::Constant(4.0f, 0.4f, UltimateLevel());
}

void EllanBehaviour::SetGhosting(bool on) {
  // A figure without a ghost component is accepted: the switch then does nothing.
  if (engine::SkeletonGhost* ghost = skeletonGhost.Get()) ghost->ghostingEnabled = on;
}

bool EllanBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical) {
  // The base form still runs, with the critical flag forced off as well as both powers zeroed.
  if (isInvincible) return MaidBehaviour::Attacked(0, 0, attacker, false);
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool EllanBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (isInvincible) return MaidBehaviour::Attacked(0, 0, attacker, false, damage);
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

void EllanBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  // The lowered unit is held apart from `target`: a hit that kills it may retarget at once.
  engine::Ref<UnitBehaviour> lowered;
  BattleNumber saved = 0;
  if (HasTarget()) {
    lowered = target;
    saved = lowered->fieldStat.defense;
    // The change must surround the base call, since the hit resolves inside it. At PL 5 the factor
    // is 0.45: a defense of 101 loses 45 (45.45 cut) and stands at 56 for the hit.
    lowered->fieldStat.defense = AddBattleNumbers(saved, -MaidKit::Amount(passiveConst, saved));
  }
  MaidBehaviour::GiveDamage(attackPower, magicAttackPower);
  // The reference reads null if the unit is gone by now, and the restore is skipped.
  if (UnitBehaviour* unit = lowered.Get()) unit->fieldStat.defense = saved;
}

engine::Routine EllanBehaviour::ActiveSkill() {
  StartRoutine(Ghosting());
  // The state and clip are set here by hand, with no look at the target; the damage waits for
  // OnAnimationSkill, which tests for one.
  state = EState::skill;
  if (engine::Animator* figure = animator.Get()) figure->Play("Skill");
  co_await engine::NextFrame{};
}

void EllanBehaviour::OnAnimationSkill() {
  if (HasTarget())
    MaidKit::AttackAround(*this, target->transform()->position(), SKILL_RADIUS,
                          MaidKit::Amount(activeConst, fieldStat.attackPower), 0);
  MaidBehaviour::OnAnimationSkill();
}

void EllanBehaviour::OnAnimationUltimate() {
  if (HasTarget()) {
    const engine::Vector3 at = target->transform()->position();
    const float facing = MaidKit::Facing(*this);
    splashedEnemies.clear();
    // The sweep starts half a length behind the target. With the target at x = 10 and facing 1 it
    // runs from -20 to 40; with facing -1 it runs from 40 to -20.
    for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x - CUT_LENGTH / 2 * facing, at.y},
                                                  {CUT_WIDTH, CUT_WIDTH}, {facing, 0}, CUT_LENGTH))
      splashedEnemies.emplace_back(unit);
    if (comingOut) comingOut->ShowUltimateHitEffect(at);
    const BattleNumber amount = MaidKit::Amount(ultimateConst, fieldStat.attackPower);
    const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
    // The amount is shared, but the critical roll is made anew for each victim.
    for (const engine::Ref<UnitBehaviour>& ref : victims)
      if (UnitBehaviour* unit = ref.Get()) unit->Attacked(amount, 0, this, IsCritical());
  }
  StartRoutine(Ghosting());
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine EllanBehaviour::Ghosting() {
  SetGhosting(true);
  co_await waitForASecond;
  SetGhosting(false);
}

void EllanBehaviour::OnBeInvincibleCue() { StartRoutine(BeInvincible()); }

engine::Routine EllanBehaviour::BeInvincible() {
  isInvincible = true;
  co_await waitForASecond;
  isInvincible = false;
}

}  // namespace Vestrel
