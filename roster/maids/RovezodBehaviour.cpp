/*
 * Turns Rovezod's animation events into pooled missiles and runs one background routine that
 * raises and lowers her dexterity. Awake derives the level factors first, then starts that
 * routine, which alone writes the dexterity bonus for the rest of her life. The skill and ultimate
 * events take their missile from comingOut and multiply her attack at the moment of firing, so a
 * change between two events shows in the later shot. When no missile is available the shot is
 * dropped, but the base event step still runs.
 */
#include "roster/maids/RovezodBehaviour.h"

#include <limits>

#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(RovezodBehaviour) {
  type.Method("OnAnimationSkill2", &RovezodBehaviour::OnAnimationSkill2);
  type.Method("OnAnimationSkill3", &RovezodBehaviour::OnAnimationSkill3);
}

namespace {

// An overflow needs two nonzero operands, so comparing their signs is enough to pick the limit to
// clamp to.
BattleNumber SaturatingProduct(BattleNumber a, BattleNumber b) {
  BattleNumber product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<BattleNumber>::min()
                              : std::numeric_limits<BattleNumber>::max();
  return product;
}

MissileBehaviour* Flight(engine::GameObject* missile) {
  return missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
}

}  // namespace

// The truncation comes before the multiplication by attack, so levels 3 (5.2) and 4 (5.6) both
// give 5.
BattleNumber RovezodBehaviour::UltimateConstant(uint32_t ultimateLevel) {
  return ToBattleNumber(MaidKit::Constant(4.0f, 0.4f, ultimateLevel));
}

void RovezodBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.1f, 0.01f, PassiveLevel());
  activeConst = MaidKit::Constant(0.6f, 0.04f, ActiveLevel());
  ultimateConst = UltimateConstant(UltimateLevel());
  StartRoutine(TrackTargetChange());
}

engine::Routine RovezodBehaviour::TrackTargetChange() {
  currentTarget = 0;
  while (true) {
    // Reached only on entry or after the bonus was taken back, so the routine never ends with
    // dexterity still raised.
    if (!isAlive) co_return;
    originalDex = fieldStat.dexterity;
    dexIncreaseCount = DEX_INCREASE_COUNT;
    addedDex = 0;
    // Resumes once HasTarget() is true, despite the field's name; the dereference below relies on
    // that.
    if (!HasTarget()) co_await waitUntilTargetNull;
    currentTarget = target->InstanceID();
    // Comparing IDs also ends the loop when one target directly replaces another. The check runs
    // once a second, so a switch can go unnoticed for that long.
    while (HasTarget() && target->InstanceID() == currentTarget) {
      if (dexIncreaseCount > 0) {
        const BattleNumber before = fieldStat.dexterity;
        fieldStat.dexterity = MaidKit::Amount(passiveConst, before);
        addedDex = AddBattleNumbers(addedDex, fieldStat.dexterity - before);
        --dexIncreaseCount;
      }
      co_await waitForASecond;
    }
    // With factor 1.2, 103 grows to 123, 147, 176, 211 and 253, so addedDex is 150 and 103
    // remains. Had something else added 10 after the last step, 113 would remain.
    fieldStat.dexterity = AddBattleNumbers(fieldStat.dexterity, -addedDex);
    addedDex = 0;
  }
}

engine::Routine RovezodBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void RovezodBehaviour::FireSkillShot(bool givesMP) {
  MissileBehaviour* flight = Flight(comingOut ? comingOut->SkillMissile() : nullptr);
  if (!flight) return;
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  if (givesMP)
    StartRoutine(flight->Fire(this, target.Get(), amount, 0));
  else
    StartRoutine(flight->NoMPFire(this, target.Get(), amount, 0));
}

void RovezodBehaviour::OnAnimationSkill() {
  if (HasTarget()) {
    LookAt(target->transform()->position().x);
    FireSkillShot(false);
  }
  MaidBehaviour::OnAnimationSkill();
}

// Leaves out the base call, so the skill's base step happens once per cast and not once per shot.
void RovezodBehaviour::OnAnimationSkill2() {
  if (HasTarget()) FireSkillShot(true);
}

void RovezodBehaviour::OnAnimationUltimate() {
  // The search can come back empty, which is why HasTarget() is asked again before choosing
  // between unit and position.
  if (!HasTarget()) target = FindTarget();
  if (MissileBehaviour* flight = Flight(comingOut ? comingOut->UltimateMissile() : nullptr)) {
    const BattleNumber amount = SaturatingProduct(ultimateConst, fieldStat.attackPower);
    if (HasTarget())
      StartRoutine(flight->Fire(this, target.Get(), amount, 0, ULTIMATE_SPLASH_RADIUS));
    else
      StartRoutine(flight->Fire(this, originalTargetPosition, amount, 0, ULTIMATE_SPLASH_RADIUS));
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
