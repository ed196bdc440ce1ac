/*
 * Sets stats of one side's units to zero, or keeps ending crowd control on them, according to a
 * map-effect key. Registration stores a factory under each key; when run, it builds a template
 * with the referee as caster and registers it for a side. No kind here overrides Undo, so ending a
 * copy restores no stat.
 */
#include "roster/effects/RefereeEffects.h"

#include "battle/framework/RefereeBehaviour.h"
#include "data/definitions/Unit.h"

namespace Vestrel {

namespace {

using Vestrel::Common::Attacktype;

// A holder without a character matches no type, so both type-bound debuffs end on it at once.
bool HasAttackType(const UnitBehaviour& holder, Attacktype type) {
  return holder.character && holder.character->attackType == type;
}

template <typename Kind>
void RegisterKind(const char* key, bool mySide) {
  // The factory can outlive this call, so it carries its own copy of mySide.
  RefereeBehaviour::RegisterMapEffect(key, [mySide](RefereeBehaviour& referee) {
    referee.RegisterSideBuff(mySide, std::make_shared<Kind>(engine::Ref<UnitBehaviour>(&referee)));
  });
}

// Runs during static initialization, so RegisterMapEffect must already work then, without relying
// on another source file's globals being built.
[[maybe_unused]] const bool registeredAtStart = (RegisterRefereeMapEffects(), true);

}  // namespace

AgilityZeroDebuff::AgilityZeroDebuff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Agility Zero Debuff";
}
void AgilityZeroDebuff::Apply(UnitBehaviour& holder) { holder.fieldStat.agility = 0; }

MagicAttackPowerZeroDebuff::MagicAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "Magic Attack Power Zero Debuff";
}
void MagicAttackPowerZeroDebuff::Apply(UnitBehaviour& holder) {
  holder.fieldStat.magicAttackPower = 0;
}

MyUnitsAttackPowerZeroDebuff::MyUnitsAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "My Units Attack Power Zero Debuff";
}
void MyUnitsAttackPowerZeroDebuff::Apply(UnitBehaviour& holder) {
  holder.fieldStat.attackPower = 0;
}

MeleeUnitAttackPowerZeroDebuff::MeleeUnitAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "Melee Unit Attack Power Zero Debuff";
}
void MeleeUnitAttackPowerZeroDebuff::Apply(UnitBehaviour& holder) {
  if (!HasAttackType(holder, Attacktype::Melee)) {
    // Ending inside Apply works because Effect marks the copy in force first; the return leaves a
    // non-melee holder's stats untouched.
    DisEffect();
    return;
  }
  holder.fieldStat.attackPower = 0;
  holder.fieldStat.magicAttackPower = 0;
}

RangeUnitAttackPowerZeroDebuff::RangeUnitAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "Ranged Unit Attack Power Zero Debuff";
}
void RangeUnitAttackPowerZeroDebuff::Apply(UnitBehaviour& holder) {
  if (!HasAttackType(holder, Attacktype::Ranged)) {
    DisEffect();
    return;
  }
  holder.fieldStat.attackPower = 0;
  holder.fieldStat.magicAttackPower = 0;
}

RemoveCCBuff::RemoveCCBuff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Remove CC Buff";
}
// ExitConditionChecker loops on this flag, so it must be set before the routine's first test, or
// the routine stops without checking anything.
void RemoveCCBuff::Apply(UnitBehaviour&) { inEffect = true; }
void RemoveCCBuff::DisEffect() {
  MapEffectBuff::DisEffect();
  inEffect = false;
}
engine::Routine RemoveCCBuff::ExitConditionChecker() {
  while (inEffect) {
    // Looked up anew each frame, since the holder may be gone after the wait.
    UnitBehaviour* holder = attachedUnit.Get();
    if (!holder) break;
    if (holder->IsCrowdControlled()) holder->OnCrowdControlOver("RemoveCCBuff");
    co_await engine::NextFrame{};
  }
}

void RegisterRefereeMapEffects() {
  RegisterKind<AgilityZeroDebuff>("AgilityZeroDebuff", true);
  RegisterKind<MagicAttackPowerZeroDebuff>("MagicAttackPowerZeroDebuff", true);
  RegisterKind<MeleeUnitAttackPowerZeroDebuff>("MeleeUnitAttackPowerZeroDebuff", true);
  RegisterKind<RangeUnitAttackPowerZeroDebuff>("RangeUnitAttackPowerZeroDebuff", true);
  RegisterKind<MyUnitsAttackPowerZeroDebuff>("MyUnitsAttackPowerZeroDebuff", true);
  RegisterKind<RemoveCCBuff>("RemoveCCBuff", false);
}

}  // namespace Vestrel
