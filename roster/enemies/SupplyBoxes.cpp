/*
 * Turns each attack on a box into a gift for the maids in its party's list, then lets the normal
 * attack handling run. Both Attacked overloads go through Supply, and subclasses change only
 * Effect, the share of one maid.
 */
#include "roster/enemies/SupplyBoxes.h"

#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "roster/effects/SkillBuff.h"
#include "roster/enemies/EnemySkillPattern.h"

namespace Vestrel {

VESTREL_TYPE(SupplyBoxBehaviour) {}
VESTREL_TYPE(ChargeBoxBehaviour) {}
VESTREL_TYPE(HealBoxBehaviour) {}

void SupplyBoxBehaviour::Supply() {
  Party* roster = party.Get();
  if (!roster) return;
  // Works on a copy, so an Effect that changes the party's list cannot invalidate the loop.
  const std::vector<engine::Ref<UnitBehaviour>> maids = roster->myUnits;
  // The cast yields null for an empty reference as well as for a unit that is no maid, so both are
  // skipped.
  for (const engine::Ref<UnitBehaviour>& ref : maids)
    if (auto* maid = dynamic_cast<MaidBehaviour*>(ref.Get())) Effect(*maid);
}

bool SupplyBoxBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                  UnitBehaviour* attacker, bool isCritical) {
  Supply();
  return NurseWithSkillBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool SupplyBoxBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                  UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  Supply();
  return NurseWithSkillBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical,
                                           damage);
}

engine::Routine SupplyBoxBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void SupplyBoxBehaviour::OnAnimationSkill() {
  NurseWithSkillBehaviour::OnAnimationSkill();
  SummonerDead.Invoke();
}

void ChargeBoxBehaviour::Effect(MaidBehaviour& affectedMaid) { affectedMaid.ChargeMP(CHARGE); }

void HealBoxBehaviour::Effect(MaidBehaviour& affectedMaid) {
  // A maid at 255 HP gets 25.
  affectedMaid.Healed(Effects::Scaled(HEAL_SHARE, affectedMaid.fieldStat.hp));
}

}  // namespace Vestrel
