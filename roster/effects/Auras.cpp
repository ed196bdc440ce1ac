/*
 * Turns each passive aura into a change of the holder's numbers that can be taken back. A
 * constructor sets the name and, for most kinds, a factor from the caster's passive level; Apply
 * works out an amount from the holder's current numbers, stores it in the buff and applies it.
 * Undo reverses that stored amount instead of computing it again, because other buffs may have
 * moved the number in between. The amounts live in the buff object, so one object can serve only
 * one holder at a time.
 */
#include "roster/effects/Auras.h"

#include <cmath>
#include <cstdio>

#include "battle/framework/UnitBehaviour.h"
#include "roster/effects/ZoneSupport.h"

namespace Vestrel {

using Effects::LevelConst;
using Effects::Lower;
using Effects::Raise;
using Effects::Scaled;
using Effects::ScaledDouble;

namespace {

// A unit without a character counts as neither melee nor ranged, so callers that need a character
// must account for that case.
bool IsMelee(const UnitBehaviour& unit) {
  return unit.character && unit.character->attackType == Vestrel::Common::Attacktype::Melee;
}

bool IsRanged(const UnitBehaviour& unit) {
  return unit.character && unit.character->attackType == Vestrel::Common::Attacktype::Ranged;
}

}  // namespace

// The routine finishes without calling DisEffect, so running out does not end the aura.
engine::Routine AuraBuff::ExitConditionChecker() { co_await engine::NextFrame{}; }

// BabyIsSleeping

BabyIsSleeping::BabyIsSleeping(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Baby Is Sleeping";
  passiveConst = LevelConst(0.1f, 0.01f, Effects::PassiveLevelOf(caster.Get(), "BabyIsSleeping"));
}

// Both changes slow the holder. At passive level 5 the factor is 0.15, so a speed of 2 drops to
// 1.7 and a cooldown of 2 grows to 2.3.
void BabyIsSleeping::Apply(UnitBehaviour& holder) {
  if (!holder.character) return;
  speedDiff = passiveConst * holder.character->speed;
  holder.character->speed -= speedDiff;
  baseNormalAttackCooldownDiff = passiveConst * holder.character->baseNormalAttackCooldown;
  holder.character->baseNormalAttackCooldown += baseNormalAttackCooldownDiff;
}

// Takes back the stored 0.3 of that example; 0.15 of the raised cooldown 2.3 would be 0.345 and
// leave it too short.
void BabyIsSleeping::Undo(UnitBehaviour& holder) {
  if (!holder.character) return;
  holder.character->speed += speedDiff;
  holder.character->baseNormalAttackCooldown -= baseNormalAttackCooldownDiff;
}

// BigLibrary

BigLibrary::BigLibrary(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Big Library";
  passiveConst = LevelConst(0.4f, 0.04f, Effects::PassiveLevelOf(caster.Get(), "BigLibrary"));
}

// The amount comes from one stat and goes to another: at level 5 the factor is 0.6, so 101 magic
// attack power adds 60 magic defense, the fraction being dropped.
void BigLibrary::Apply(UnitBehaviour& holder) {
  increment = Scaled(passiveConst, holder.fieldStat.magicAttackPower);
  Raise(holder.fieldStat.magicDefense, increment);
}

void BigLibrary::Undo(UnitBehaviour& holder) { Lower(holder.fieldStat.magicDefense, increment); }

// BoostLifePower

BoostLifePower::BoostLifePower(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Boost Life Power";
}

// The level is read on application, and the whole product stays in double precision, unlike the
// float factors of the other auras. At level 5 the factor is 0.15, so 1010 HP gains 151.
void BoostLifePower::Apply(UnitBehaviour& holder) {
  const double level = static_cast<double>(Effects::PassiveLevelOf(caster.Get(), "BoostLifePower"));
  const double product = 0.01 * level;
  passiveConst = 0.1 + product;
  maxHPdiff = ScaledDouble(passiveConst, holder.runtimeStat.hp);
  Raise(holder.runtimeStat.hp, maxHPdiff);
}

void BoostLifePower::Undo(UnitBehaviour& holder) { Lower(holder.runtimeStat.hp, maxHPdiff); }

// FairFight

FairFight::FairFight(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Fair Fight";
  const float k = LevelConst(1.0f, 0.1f, Effects::PassiveLevelOf(caster.Get(), "FairFight"));
  // The passive's factor is multiplied by the maid's level, so it can exceed 1: passive level 5
  // and maid level 2 give 1.5 × 2 = 3, and a magic defense of 40 rises by 120 to 160.
  passiveConst = k * Effects::MaidLevelOf(caster.Get(), "FairFight");
}

void FairFight::Apply(UnitBehaviour& holder) {
  increment = Scaled(passiveConst, holder.fieldStat.magicDefense);
  Raise(holder.fieldStat.magicDefense, increment);
}

void FairFight::Undo(UnitBehaviour& holder) { Lower(holder.fieldStat.magicDefense, increment); }

// FrostAura

FrostAura::FrostAura(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Frost Aura";
  passiveConst = LevelConst(0.1f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "FrostAura"));
}

// The amount is stored before agility is lowered. At level 5 the factor is 0.2: agility 52 loses
// 10 and becomes 42, and Undo adds the same 10.
void FrostAura::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  agilityDiff = Scaled(passiveConst, holder.fieldStat.agility);
  Lower(holder.fieldStat.agility, agilityDiff);
}

void FrostAura::Undo(UnitBehaviour& holder) { Raise(holder.fieldStat.agility, agilityDiff); }

// HawkRecon

HawkRecon::HawkRecon(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Hawk Recon";
  passiveConst = LevelConst(0.3f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "HawkRecon"));
}

void HawkRecon::Apply(UnitBehaviour& holder) {
  // The check for a missing character is separate because IsMelee is false for it too. On this
  // early exit increment keeps its initial 0, so an Undo would change nothing.
  if (IsMelee(holder) || !holder.character) {
    DisEffect();
    return;
  }
  // Range is a float and is not truncated: at level 5 the factor is 0.4, and a range of 5 grows by
  // 2.
  increment = passiveConst * holder.fieldStat.attackRange;
  holder.fieldStat.attackRange += increment;
}

void HawkRecon::Undo(UnitBehaviour& holder) { holder.fieldStat.attackRange -= increment; }

// HeadWind

HeadWind::HeadWind(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Head Wind";
  passiveConst = LevelConst(0.2f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "HeadWind"));
}

void HeadWind::Apply(UnitBehaviour& holder) {
  // IsRanged is false without a character, so this one test also covers that case. Both deductions
  // are still 0 here.
  if (!IsRanged(holder)) {
    DisEffect();
    return;
  }
  // The range cut keeps its fraction, while the dexterity cut goes through Scaled and loses it;
  // hence the two different field types.
  attackRangeDeduction = passiveConst * holder.fieldStat.attackRange;
  holder.fieldStat.attackRange -= attackRangeDeduction;
  dexterityDeduction = Scaled(passiveConst, holder.fieldStat.dexterity);
  Lower(holder.fieldStat.dexterity, dexterityDeduction);
}

void HeadWind::Undo(UnitBehaviour& holder) {
  holder.fieldStat.attackRange += attackRangeDeduction;
  Raise(holder.fieldStat.dexterity, dexterityDeduction);
}

// KotlinOverflow

KotlinOverflow::KotlinOverflow(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Kotlin Overflow";
}

void KotlinOverflow::Apply(UnitBehaviour& holder) {
  // Read here and not in the constructor, so a level that changes between creation and application
  // counts.
  passiveConst = LevelConst(0.2f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "KotlinOverflow"));
  magicDefDecrement = Scaled(passiveConst, holder.fieldStat.magicDefense);
  Lower(holder.fieldStat.magicDefense, magicDefDecrement);
}

void KotlinOverflow::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.magicDefense, magicDefDecrement);
}

// Placebo

Placebo::Placebo(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Placebo";
  passiveConst = LevelConst(0.1f, 0.01f, Effects::PassiveLevelOf(caster.Get(), "Placebo"));
}

void Placebo::Apply(UnitBehaviour& holder) {
  // Comes before the character check, so the caster's death is listened for even when the holder
  // gets no change.
  ListenToCasterDead();
  if (!holder.character) return;
  speedDiff = passiveConst * holder.character->speed;
  holder.character->speed += speedDiff;
  // General number format: up to seven significant digits.
  char k[32];
  // Seven digits hide the tail a float shows once widened to double: a factor of 0.1 prints as
  // "0.1", not 0.10000000149.
  std::snprintf(k, sizeof k, "%.7g", static_cast<double>(passiveConst));
  holder.Log(std::string("ChangeAttackSpeed ") + k);
  baseNormalAttackCooldownDiff = passiveConst * holder.character->baseNormalAttackCooldown;
  holder.character->baseNormalAttackCooldown -= baseNormalAttackCooldownDiff;
}

void Placebo::Undo(UnitBehaviour& holder) {
  if (!holder.character) return;
  holder.character->speed -= speedDiff;
  holder.character->baseNormalAttackCooldown += baseNormalAttackCooldownDiff;
}

// SyntheticMaterialCostume

SyntheticMaterialCostume::SyntheticMaterialCostume(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "Synthehtic Material Costume";
  passiveConst =
      LevelConst(0.1f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "SyntheticMaterialCostume"));
  effect = Effects::EffectTemplate("Debuff");
}

void SyntheticMaterialCostume::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  // The visual is shown before the melee test, so holders that lose no attack power carry it too.
  effectInstance = Effects::ShowEffect(&holder, effect);
  // The answer is remembered so that Undo follows what Apply did, whatever the holder's attack
  // type is by then.
  attachedUnitIsMelee = IsMelee(holder);
  if (!attachedUnitIsMelee) return;
  attackPowerDiff = Scaled(passiveConst, holder.fieldStat.attackPower);
  Lower(holder.fieldStat.attackPower, attackPowerDiff);
}

void SyntheticMaterialCostume::Undo(UnitBehaviour& holder) {
  if (attachedUnitIsMelee) Raise(holder.fieldStat.attackPower, attackPowerDiff);
}

// WhiteNoise

WhiteNoise::WhiteNoise(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "White Noise";
  passiveConst = LevelConst(0.05f, 0.01f, Effects::PassiveLevelOf(caster.Get(), "WhiteNoise"));
}

// Each defense loses a share of itself: at level 5 the factor is 0.1, so 59 defense loses 5 and 31
// magic defense loses 3.
void WhiteNoise::Apply(UnitBehaviour& holder) {
  deductionDefense = Scaled(passiveConst, holder.fieldStat.defense);
  deductionMagicDefense = Scaled(passiveConst, holder.fieldStat.magicDefense);
  Lower(holder.fieldStat.defense, deductionDefense);
  Lower(holder.fieldStat.magicDefense, deductionMagicDefense);
}

void WhiteNoise::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.defense, deductionDefense);
  Raise(holder.fieldStat.magicDefense, deductionMagicDefense);
}

}  // namespace Vestrel
