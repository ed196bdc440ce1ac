/*
 * Ties Rudovu's defense to her health and lets her ultimate draw enemies while softening hits. The
 * HP overrides let the base change HP, then move fieldStat.defense by a share computed from
 * runtimeStat, the unchanging reference for full values here. Dedication flips reduceHPtype, and
 * CalculateDamage reads it for each hit, so the two meet only through that field. Awake has to
 * fill the factors first, since they start at 0.
 */
#include "roster/maids/RudovuBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(RudovuBehaviour) {}

using Vestrel::Common::Targetability;

void RudovuBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.0f, 0.1f, PassiveLevel());
  activeConst1 = MaidKit::Constant(5.0f, 0.5f, ActiveLevel()) * 0.01f;
  activeConst2 = MaidKit::Constant(30.0f, 3.0f, ActiveLevel()) * 0.01f;
  ultimateConst1 = MaidKit::Constant(5.0f, 0.2f, UltimateLevel());
  ultimateConst2 = MaidKit::Constant(50.0f, 2.0f, UltimateLevel()) * 0.01f;
}

// Both ratios use the full stats, so defense already gained does not compound. With 1000 max HP,
// 200 defense and factor 1.5, losing 250 HP gives 0.25 × 200 × 1.5 = 75. A max HP of 0 or less
// returns 0 and avoids the division.
BattleNumber RudovuBehaviour::DefenseShare(BattleNumber hp) const {
  if (runtimeStat.hp <= 0) return 0;
  const float share = static_cast<float>(hp) / static_cast<float>(runtimeStat.hp) *
                      static_cast<float>(runtimeStat.defense);
  return ToBattleNumber(passiveConst * share);
}

BattleNumber RudovuBehaviour::CalculateDamage(BattleNumber attackPower,
                                              BattleNumber magicAttackPower, bool isCritical) {
  const BattleNumber damage =
      MaidBehaviour::CalculateDamage(attackPower, magicAttackPower, isCritical);
  // At ultimate level 10 the factor is 0.7, so 101 damage becomes 70.
  return reduceHPtype == ReduceHPtype::ultimate ? MaidKit::Amount(ultimateConst2, damage) : damage;
}

void RudovuBehaviour::ReduceHP(BattleNumber damage) {
  MaidBehaviour::ReduceHP(damage);
  fieldStat.defense = AddBattleNumbers(fieldStat.defense, DefenseShare(damage));
}

void RudovuBehaviour::IncreaseHP(BattleNumber increment) {
  const BattleNumber before = fieldStat.hp;
  MaidBehaviour::IncreaseHP(increment);
  // Measured around the base call, so the part of a heal that did not raise HP costs no defense.
  const BattleNumber gained = fieldStat.hp - before;
  fieldStat.defense = AddBattleNumbers(fieldStat.defense, -DefenseShare(gained));
}

engine::Routine RudovuBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void RudovuBehaviour::OnAnimationSkill() {
  const BattleNumber missing = AddBattleNumbers(runtimeStat.hp, -fieldStat.hp);
  // At active level 10 with 400 of 1000 HP, this is 60% of the missing 600 plus 10% of 1000, about
  // 460.
  const float heal = activeConst2 * static_cast<float>(missing) +
                     activeConst1 * static_cast<float>(runtimeStat.hp);
  Healed(ToBattleNumber(heal));
  MaidBehaviour::OnAnimationSkill();
}

void RudovuBehaviour::OnAnimationUltimate() {
  StartRoutine(Dedication());
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine RudovuBehaviour::Dedication() {
  // Targetability changes before each retarget call, because the enemies' new choice has to see
  // the new value.
  targetability = Targetability::aggro;
  MaidKit::RetargetOpposite(*this);
  reduceHPtype = ReduceHPtype::ultimate;
  engine::WaitForSeconds waitforUltimateDuration{ultimateConst1};
  co_await waitforUltimateDuration;
  targetability = Targetability::normal;
  if (comingOut) comingOut->HideUltimateFireEffect();
  MaidKit::RetargetOpposite(*this);
  reduceHPtype = ReduceHPtype::passive;
}

void RudovuBehaviour::OnStageClear() {
  MaidBehaviour::OnStageClear();
  // The stage can clear while Dedication is still waiting, and the routine hides the effect only
  // after its wait.
  if (comingOut) comingOut->HideUltimateFireEffect();
}

}  // namespace Vestrel
