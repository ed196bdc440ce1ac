/*
 * Changes unit stats for a while and takes the same deltas back at the end. Constructors turn the
 * caster's skill level into a factor, except in YouCannotRunAway, which reads it in Apply, and
 * HolyLight, whose level sets a limit on hitCount. Apply scales a stat of the holder or the caster
 * and stores the result, and Undo reverses that number without scaling again. HolyLight uses a
 * fixed increment instead and also ends buffs that arrive after it.
 */
#include "roster/effects/TimedBuffs.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Vestrel {

using Effects::LevelConst;
using Effects::Lower;
using Effects::Raise;
using Effects::Scaled;

namespace {

// The opening hit of RefrigerantCharge and Shush.
void OpeningHit(UnitBehaviour& holder, UnitBehaviour* caster) {
  // Magic attack is read at the moment of the hit; a caster that is gone gives a hit of 0 with no
  // attacker.
  const BattleNumber magic = caster ? caster->fieldStat.magicAttackPower : 0;
  holder.Attacked(0, magic, caster, false);
}

}  // namespace

// AromaTherapy

AromaTherapy::AromaTherapy(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Aroma Therapy";
  activeConst = LevelConst(0.3f, 0.03f, Effects::ActiveLevelOf(caster.Get(), "AromaTherapy"));
  effect = Effects::EffectTemplate("Debuff");
}

void AromaTherapy::Apply(UnitBehaviour& holder) {
  effectInstance = Effects::ShowEffect(&holder, effect);
  // Both cuts come from the holder's current stats, other buffs' changes included. At level 5 the
  // factor is 0.3 + 0.15 = 0.45, so defense 150 loses 67 (67.5 truncated) and becomes 83.
  defDecrement = Scaled(activeConst, holder.fieldStat.defense);
  atkDecrement = Scaled(activeConst, holder.fieldStat.attackPower);
  Lower(holder.fieldStat.defense, defDecrement);
  Lower(holder.fieldStat.attackPower, atkDecrement);
}

void AromaTherapy::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.defense, defDecrement);
  Raise(holder.fieldStat.attackPower, atkDecrement);
}

// ProtectShield

ProtectShield::ProtectShield(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Protect Shield";
  activeConst = LevelConst(0.2f, 0.02f, Effects::ActiveLevelOf(caster.Get(), "ProtectShield"));
  effect = Effects::EffectTemplate("Shield");
}

void ProtectShield::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
  UnitBehaviour* from = caster.Get();
  // The gain is a share of the caster's stats, so a holder with 0 defense gains too: at level 5,
  // 0.3 × 155 gives 46. With the caster gone both gains are 0.
  defDiff = from ? Scaled(activeConst, from->fieldStat.defense) : 0;
  magicDefDiff = from ? Scaled(activeConst, from->fieldStat.magicDefense) : 0;
  Raise(holder.fieldStat.defense, defDiff);
  Raise(holder.fieldStat.magicDefense, magicDefDiff);
}

void ProtectShield::Undo(UnitBehaviour& holder) {
  Lower(holder.fieldStat.defense, defDiff);
  Lower(holder.fieldStat.magicDefense, magicDefDiff);
}

// RefrigerantCharge

RefrigerantCharge::RefrigerantCharge(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Refrigerant Charge";
  activeConst = LevelConst(0.4f, 0.04f, Effects::ActiveLevelOf(caster.Get(), "RefrigerantCharge"));
  effect = Effects::EffectTemplate("Frozen");
}

void RefrigerantCharge::Apply(UnitBehaviour& holder) {
  // The hit comes before any stat is lowered. Should it end the copy, Undo has already run, and
  // cuts made afterwards would never be given back.
  OpeningHit(holder, caster.Get());
  if (!InForce()) return;  // the hit killed the holder
  effectInstance = Effects::ShowEffect(&holder, effect, 2.0f);
  // Speed keeps its fraction while the other two deltas are truncated: at level 5 the factor is
  // 0.6, so speed 2 loses about 1.2 and agility 31 loses 18.
  speedDiff = holder.character ? activeConst * holder.character->speed : 0.0f;
  agilityDiff = Scaled(activeConst, holder.fieldStat.agility);
  dexterityDiff = Scaled(activeConst, holder.fieldStat.dexterity);
  if (holder.character) holder.character->speed -= speedDiff;
  Lower(holder.fieldStat.agility, agilityDiff);
  Lower(holder.fieldStat.dexterity, dexterityDiff);
  ListenToCasterDead();
}

void RefrigerantCharge::Undo(UnitBehaviour& holder) {
  if (holder.character) holder.character->speed += speedDiff;
  Raise(holder.fieldStat.agility, agilityDiff);
  Raise(holder.fieldStat.dexterity, dexterityDiff);
}

// Shush

Shush::Shush(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Shush";
  activeConst = LevelConst(0.2f, 0.02f, Effects::ActiveLevelOf(caster.Get(), "Shush"));
  effect = Effects::EffectTemplate("Debuff");
}

void Shush::Apply(UnitBehaviour& holder) {
  OpeningHit(holder, caster.Get());
  if (!InForce()) return;  // the hit killed the holder
  effectInstance = Effects::ShowEffect(&holder, effect);
  attackPowerDiff = Scaled(activeConst, holder.fieldStat.attackPower);
  magicAttackPowerDiff = Scaled(activeConst, holder.fieldStat.magicAttackPower);
  Lower(holder.fieldStat.attackPower, attackPowerDiff);
  Lower(holder.fieldStat.magicAttackPower, magicAttackPowerDiff);
}

void Shush::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.attackPower, attackPowerDiff);
  Raise(holder.fieldStat.magicAttackPower, magicAttackPowerDiff);
}

// Tuning

Tuning::Tuning(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Tuning";
  ultimateConst = LevelConst(0.4f, 0.04f, Effects::UltimateLevelOf(caster.Get(), "Tuning"));
  effect = Effects::EffectTemplate("Tuning");
}

void Tuning::Apply(UnitBehaviour& holder) {
  effectInstance = Effects::ShowEffect(&holder, effect);
  UnitBehaviour* from = caster.Get();
  // Fixed once taken: at level 5, 0.6 × 99 gives 59, and the same 59 comes off later even if the
  // caster's stat has changed.
  increment = from ? Scaled(ultimateConst, from->fieldStat.magicAttackPower) : 0;
  Raise(holder.fieldStat.magicAttackPower, increment);
}

void Tuning::Undo(UnitBehaviour& holder) { Lower(holder.fieldStat.magicAttackPower, increment); }

// YouCannotRunAway

YouCannotRunAway::YouCannotRunAway(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "You Cannot Runaway";
  effect = Effects::EffectTemplate("Debuff");
}

void YouCannotRunAway::Apply(UnitBehaviour& holder) {
  // Read here, so the caster's level at attachment counts, not the one at construction. Level 10
  // gives 0.5, which takes 50 from a magic attack of 101.
  activeConst = LevelConst(0.2f, 0.03f, Effects::ActiveLevelOf(caster.Get(), "YouCannotRunAway"));
  effectInstance = Effects::ShowEffect(&holder, effect);
  deductionAmount = Scaled(activeConst, holder.fieldStat.magicAttackPower);
  Lower(holder.fieldStat.magicAttackPower, deductionAmount);
}

void YouCannotRunAway::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.magicAttackPower, deductionAmount);
}

// HolyLight

HolyLight::HolyLight(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Holy Light";
  const float level = Effects::ActiveLevelOf(caster.Get(), "HolyLight");
  const float tenth = level * 0.1f;
  // Levels 0 to 9 give 1, level 10 gives 2 and level 25 gives 3.
  activeConst = static_cast<uint32_t>(std::floor(tenth)) + 1;
  effect = Effects::EffectTemplate("HolyLight");
}

void HolyLight::Apply(UnitBehaviour& holder) {
  effectInstance = Effects::ShowEffect(&holder, effect);
  Raise(holder.fieldStat.defense, INCREMENT);
  Raise(holder.fieldStat.magicDefense, INCREMENT);
  alreadyOnBuffs.clear();
  for (const std::shared_ptr<Buff>& held : holder.buffs) alreadyOnBuffs.push_back(held);
  Listen<UnitBehaviour>(&holder, holder.Hit,
                        [](SkillBuff& self) { static_cast<HolyLight&>(self).OnAttachedUnitHit(); });
}

void HolyLight::Undo(UnitBehaviour& holder) {
  Lower(holder.fieldStat.defense, INCREMENT);
  Lower(holder.fieldStat.magicDefense, INCREMENT);
}

bool HolyLight::WasAlreadyOn(const Buff* buff) const {
  // Comparing through lock() keeps a new buff from matching a freed one that had the same address.
  for (const std::weak_ptr<Buff>& kept : alreadyOnBuffs)
    if (kept.lock().get() == buff) return true;
  return false;
}

engine::Routine HolyLight::ExitConditionChecker() {
  float elapsed = 0;
  bool firstRun = true;
  while (InForce()) {
    if (!firstRun && elapsed >= DURATION) {
      DisEffect();
      co_return;
    }
    firstRun = false;
    // Tested once a frame, so >= also covers a count that passed the limit between two frames.
    if (hitCount >= activeConst) {
      DisEffect();
      co_return;
    }
    // Added after the checks, so the pass in which the sum reaches DURATION still ends new buffs;
    // the copy itself ends one pass later.
    elapsed += engine::Time::deltaTime();
    if (UnitBehaviour* holder = attachedUnit.Get()) {
      // Ending a buff takes it off the list: walk the list as it stands now.
      const std::vector<std::shared_ptr<Buff>> held = holder->buffs;
      // Helpful and harmful buffs are treated alike, and a second HolyLight added later is ended
      // by the first.
      for (const std::shared_ptr<Buff>& buff : held)
        if (!WasAlreadyOn(buff.get())) buff->DisEffect();
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
