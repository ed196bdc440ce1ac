/*
 * Adds a second strike, a timed block and a counted boost to the base attack cycle. Clip events
 * drive it: the skill event starts the routine behind skillOn, which both Attacked forms consult
 * through Blocks, while the ultimate event raises cooldown speed and dexterity. Each later
 * OnAnimationAttack counts towards the end of that boost and finally undoes it, so ultimateOn must
 * stay paired with the changes made to the stats.
 */
#include "roster/maids/ElenaBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(ElenaBehaviour) {
  type.Method("OnAnimationAttack2", &ElenaBehaviour::OnAnimationAttack2);
}

void ElenaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.5f, 0.05f, PassiveLevel());
  activeConst = MaidKit::Constant(4.0f, 0.4f, ActiveLevel());
  // Kept as a whole number because it is added to dexterity directly: UL 4 gives 500 + 200 = 700.
  ultimateConst = 500 + 50 * static_cast<int64_t>(UltimateLevel());
}

bool ElenaBehaviour::Blocks(const UnitBehaviour* attacker) const {
  return skillOn && attacker && attacker->character &&
         attacker->character->attackType == Vestrel::Common::Attacktype::Ranged;
}

bool ElenaBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical) {
  if (Blocks(attacker)) attackPower = magicAttackPower = 0;
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool ElenaBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (Blocks(attacker)) attackPower = magicAttackPower = 0;
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

void ElenaBehaviour::OnAnimationAttack() {
  // The base hit comes first, so the fifth hit still has the raised dexterity when it resolves.
  MaidBehaviour::OnAnimationAttack();
  if (!ultimateOn) return;
  if (++attackCount < ULTIMATE_ATTACKS) return;
  attackCount = 0;
  ultimateOn = false;
  // Multiplying by 4 reverses the factor 0.25 without needing a saved cooldown, so a scaling
  // applied by others in between survives.
  if (character) character->baseNormalAttackCooldown = character->baseNormalAttackCooldown * 4.0f;
  // Exactly what the ultimate added is taken back.
  fieldStat.dexterity = AddBattleNumbers(fieldStat.dexterity, -ultimateConst);
  if (comingOut) comingOut->HideUltimateFireEffect();
}

void ElenaBehaviour::OnAnimationAttack2() {
  // This bypasses OnAnimationAttack, so the second strike does not advance attackCount. At PL 4
  // the factor is 1.7: an ATK of 101 gives 171.7, cut to 171.
  GiveDamage(MaidKit::Amount(passiveConst, fieldStat.attackPower),
             MaidKit::Amount(passiveConst, fieldStat.magicAttackPower));
}

engine::Routine ElenaBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

void ElenaBehaviour::OnAnimationSkill() {
  StartRoutine(BounceOff());
  if (comingOut) comingOut->ShowSkillFireEffect();
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine ElenaBehaviour::BounceOff() {
  skillOn = true;
  engine::WaitForSeconds wait{activeConst};
  co_await wait;
  if (comingOut) comingOut->HideSkillFireEffect();
  skillOn = false;
}

void ElenaBehaviour::OnAnimationUltimate() {
  Log("ChangeAttackSpeed 0.25");
  // The guard keeps the boost from stacking, as a single removal follows. The count below is reset
  // outside it: an ultimate after three hits grants five more.
  if (!ultimateOn) {
    ultimateOn = true;
    if (character)
      character->baseNormalAttackCooldown = character->baseNormalAttackCooldown * 0.25f;
    backupDex = fieldStat.dexterity;
    fieldStat.dexterity = AddBattleNumbers(fieldStat.dexterity, ultimateConst);
  }
  attackCount = 0;
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
