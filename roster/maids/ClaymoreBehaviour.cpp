/*
 * Answers melee hits before passing them to the base class, and runs a timed guard and a dash as
 * routines. Both Attacked forms share the melee test and the counter amount but deliver the
 * counter differently. The skill event starts the routine that holds activeOn, which both forms
 * read; the ultimate event starts a dash that spans frames and ends in an area strike.
 */
#include "roster/maids/ClaymoreBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(ClaymoreBehaviour) {}

void ClaymoreBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(0.1f, 0.01f, PassiveLevel());
  activeDuration = MaidKit::Constant(3.0f, 0.3f, ActiveLevel());
  ultimateConst = MaidKit::Constant(1.0f, 0.1f, UltimateLevel());
}

bool ClaymoreBehaviour::IsMelee(const UnitBehaviour* attacker) {
  // A null attacker or one without unit data counts as not melee, so its hit goes through at full
  // power and draws no counter.
  return attacker && attacker->character &&
         attacker->character->attackType == Vestrel::Common::Attacktype::Melee;
}

BattleNumber ClaymoreBehaviour::CounterAmount() const {
  // With PL 5 the constant is 0.15, so an ATK of 1003 gives 150.45, cut to 150.
  return MaidKit::Amount(passiveConst, fieldStat.attackPower);
}

bool ClaymoreBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                 UnitBehaviour* attacker, bool isCritical) {
  if (IsMelee(attacker)) {
    if (activeOn) attackPower = magicAttackPower = 0;
    if (attacker->isAlive) attacker->GetTrueDamage(this, CounterAmount());
  }
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool ClaymoreBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                 UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (IsMelee(attacker)) {
    if (activeOn) attackPower = magicAttackPower = 0;
    // This calls the four-argument form, so an opposing melee unit of this same class answers with
    // true damage instead of yet another counter hit.
    if (attacker->isAlive) attacker->Attacked(CounterAmount(), 0, this, IsCritical());
  }
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

engine::Routine ClaymoreBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

void ClaymoreBehaviour::OnAnimationSkill() {
  StartRoutine(BarrierOfSword());
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine ClaymoreBehaviour::BarrierOfSword() {
  activeOn = true;
  if (comingOut) comingOut->ShowSkillFireEffect();
  engine::WaitForSeconds wait{activeDuration};
  co_await wait;
  activeOn = false;
  if (comingOut) comingOut->HideSkillFireEffect();
}

void ClaymoreBehaviour::OnAnimationUltimate() {
  StartRoutine(LimitLift());
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine ClaymoreBehaviour::LimitLift() {
  // Squared lengths are compared, which spares a root. The range is read once, so a change to it
  // during the dash has no effect.
  const float rangeSquared = fieldStat.attackRange * fieldStat.attackRange;
  // The target can die or change between frames, so it is tested and its position read again on
  // each pass.
  while (HasTarget()) {
    const engine::Vector3 at = target->transform()->position();
    if ((transform()->position() - at).sqrMagnitude() <= rangeSquared) break;
    LookAt(at.x);
    // The step heads for the target itself and cannot overshoot it. At 1/60 s a step is 2.5 units:
    // from 5 away with a range of 3, one step leaves 2.5 and the dash ends.
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), at,
                                                          DASH_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  // Without a living target at the dash's end the blast has no area: it hits nobody.
  if (!HasTarget()) co_return;
  const engine::Vector3 at = target->transform()->position();
  splashedEnemies.clear();
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, ULTIMATE_RADIUS))
    splashedEnemies.emplace_back(unit);
  if (comingOut) comingOut->ShowUltimateHitEffect(at);
  const BattleNumber amount = MaidKit::Amount(ultimateConst, fieldStat.attackPower);
  // The loop walks a copy, so a change to splashedEnemies while damage is dealt cannot upset it.
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  for (const engine::Ref<UnitBehaviour>& ref : victims)
    if (UnitBehaviour* unit = ref.Get()) unit->GetTrueDamage(this, amount);
}

}  // namespace Vestrel
