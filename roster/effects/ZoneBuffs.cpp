/*
 * Applies and reverses the stat changes of buffs tied to a zone, and of one buff on a timer. Apply
 * of each zone-bound kind first listens to its zone, then stores the amounts it takes from the
 * holder. When the zone reports that holder leaving, OnAOEout calls DisEffect, and Undo gives the
 * stored amounts back. Copies share no state, so each one must return just what it recorded.
 */
#include "roster/effects/ZoneBuffs.h"

namespace Vestrel {

using Effects::LevelConst;
using Effects::Lower;
using Effects::Raise;
using Effects::Scaled;

VESTREL_TYPE(BoundZone) {}

// ZoneBoundBuff

ZoneBoundBuff::ZoneBoundBuff(engine::Ref<UnitBehaviour> caster, BoundZone* boundZone)
    : SkillBuff(caster), zone(boundZone) {}

// Lets one frame pass and ends nothing: a zone-bound copy has no timer, and its end comes through
// OnAOEout.
engine::Routine ZoneBoundBuff::ExitConditionChecker() { co_await engine::NextFrame{}; }

// The zone reports every unit that leaves, so other units are ignored. The InForce test keeps a
// copy that has already ended from being ended twice.
void ZoneBoundBuff::OnAOEout(UnitBehaviour* unit) {
  if (!unit || !InForce() || unit != attachedUnit.Get()) return;
  DisEffect();
}

void ZoneBoundBuff::ListenToZone() {
  BoundZone* where = zone.Get();
  if (!where) return;
  Listen<BoundZone, UnitBehaviour*>(where, where->aoeOutEvent,
                                    [](SkillBuff& self, UnitBehaviour* unit) {
                                      // The unchecked cast holds because only a ZoneBoundBuff
                                      // registers this handler, and for itself.
                                      static_cast<ZoneBoundBuff&>(self).OnAOEout(unit);
                                    });
}

// LovelyCatDebuff

LovelyCatDebuff::LovelyCatDebuff(engine::Ref<UnitBehaviour> caster, BoundZone* lovelyCat)
    : ZoneBoundBuff(caster, lovelyCat) {
  buffName = "Lovely Cat Debuff";
  effect = Effects::EffectTemplate("Charmed");
}

// The copy needs the zone as well as the caster, or it would have no exit event to listen to.
std::shared_ptr<Buff> LovelyCatDebuff::InstantiateBuff() {
  return std::make_shared<LovelyCatDebuff>(caster, zone.Get());
}

void LovelyCatDebuff::Apply(UnitBehaviour& holder) {
  ListenToZone();
  // Both powers are stored before they are zeroed. A second charm on the same holder therefore
  // stores 0: with attack 120 the two copies give back 120 and 0, in either order.
  originalAttackPower = holder.fieldStat.attackPower;
  originalMagicAttackPower = holder.fieldStat.magicAttackPower;
  holder.fieldStat.attackPower = 0;
  holder.fieldStat.magicAttackPower = 0;
  effectInstance = Effects::ShowEffect(&holder, effect);
}

void LovelyCatDebuff::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.attackPower, originalAttackPower);
  Raise(holder.fieldStat.magicAttackPower, originalMagicAttackPower);
}

// SmokeShellDebuff

SmokeShellDebuff::SmokeShellDebuff(engine::Ref<UnitBehaviour> caster, BoundZone* smokeShell)
    : ZoneBoundBuff(caster, smokeShell) {
  buffName = "Smoke Shell Debuff";
  ultimateConst =
      LevelConst(0.4f, 0.04f, Effects::UltimateLevelOf(caster.Get(), "SmokeShellDebuff"));
  effect = Effects::EffectTemplate("Debuff");
}

std::shared_ptr<Buff> SmokeShellDebuff::InstantiateBuff() {
  return std::make_shared<SmokeShellDebuff>(caster, zone.Get());
}

void SmokeShellDebuff::Apply(UnitBehaviour& holder) {
  ListenToZone();
  effectInstance = Effects::ShowEffect(&holder, effect, 2.0f);
  // The amounts are fixed here, since a share recomputed in Undo would use the lowered stats. At
  // ultimate level 5, k is about 0.6, so a range of 5 drops by 3 to 2.
  dexDiff = Scaled(ultimateConst, holder.fieldStat.dexterity);
  attackRangeDiff = ultimateConst * holder.fieldStat.attackRange;
  Lower(holder.fieldStat.dexterity, dexDiff);
  holder.fieldStat.attackRange -= attackRangeDiff;
}

void SmokeShellDebuff::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.dexterity, dexDiff);
  holder.fieldStat.attackRange += attackRangeDiff;
}

// SpiderWeb

SpiderWeb::SpiderWeb(engine::Ref<UnitBehaviour> caster, BoundZone* webTrap)
    : ZoneBoundBuff(caster, webTrap) {
  buffName = "Spider Web";
  activeConst = LevelConst(0.55f, 0.04f, Effects::ActiveLevelOf(caster.Get(), "SpiderWeb"));
  effect = Effects::EffectTemplate("Debuff");
}

std::shared_ptr<Buff> SpiderWeb::InstantiateBuff() {
  return std::make_shared<SpiderWeb>(caster, zone.Get());
}

void SpiderWeb::Apply(UnitBehaviour& holder) {
  ListenToZone();
  effectInstance = Effects::ShowEffect(&holder, effect, 2.0f);
  // Without a character speedDiff stays 0, while the listener and the effect are already in place.
  if (!holder.character) return;
  speedDiff = activeConst * holder.character->speed;
  holder.character->speed -= speedDiff;
}

void SpiderWeb::Undo(UnitBehaviour& holder) {
  if (holder.character) holder.character->speed += speedDiff;
}

// VictoryFlagBuff

VictoryFlagBuff::VictoryFlagBuff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Victory Flag Buff";
  activeConst = LevelConst(0.2f, 0.03f, Effects::ActiveLevelOf(caster.Get(), "VictoryFlagBuff"));
  effect = Effects::EffectTemplate("Buff");
}

void VictoryFlagBuff::Apply(UnitBehaviour& holder) {
  effectInstance = Effects::ShowEffect(&holder, effect);
  // The share comes from the holder's attack, not the caster's: at active level 10, k is about 0.5
  // and 200 attack gains about 100.
  attackPowerDiff = Scaled(activeConst, holder.fieldStat.attackPower);
  Raise(holder.fieldStat.attackPower, attackPowerDiff);
  ListenToCasterDead();
}

void VictoryFlagBuff::Undo(UnitBehaviour& holder) {
  Lower(holder.fieldStat.attackPower, attackPowerDiff);
}

}  // namespace Vestrel
