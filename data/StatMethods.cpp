/*
 * Computes a unit's stat at a level from its level-1 stat and its increments, and copies records
 * field by field between Stat and StatStaticData. Both CalculateRunTimeStat forms end in Scale:
 * the StatStaticData form converts to Stat, scales and converts back, so the arithmetic exists
 * once. Null is caught at the start of each pointer-taking operation, before any field is read.
 */
#include "data/StatMethods.h"

#include "data/AlertBoxCreator.h"
#include "data/BattleNumber.h"

namespace Vestrel {

namespace {

constexpr const char* NO_STAT = "initialStat is null";

// Shows the box and also builds the error for the caller to return; for StatDataToStat the error
// text is "StatDataToStat: initialStat is null".
engine::Error MissingStat(const char* operation) {
  AlertBoxCreator::CreateErrorAlertBox(NO_STAT, operation);
  return engine::Fail(engine::Str(operation, ": ", NO_STAT));
}

// The growth is truncated once, toward zero: an increment of 1.5 at level 4 adds 1.5 × 3 = 4.5,
// cut to 4, and an increment of -1.5 adds -4. A sum beyond the 64-bit range stays at the limit.
int64_t Grow(int64_t initial, float increment, float multiplier) {
  return AddBattleNumbers(initial, ToBattleNumber(increment * multiplier));
}

}  // namespace

engine::Result<Stat> StatMethods::Copy(const Stat* stat) {
  if (!stat) return engine::Fail(engine::Str("Copy: ", NO_STAT));
  return *stat;
}

// Level 0 is tested before the subtraction because level - 1 is unsigned and would wrap to
// 4294967295.
Stat StatMethods::Scale(const Stat& initialStat, uint32_t level) {
  // Level 0 counts as level 1; the multiplier is a 32-bit float as the server computes it.
  const float m = level == 0 ? 0.0f : static_cast<float>(level - 1);
  // The copy carries the increments along, so the result must not be scaled again: hp 100 with
  // increment 10 gives 120 at level 3, and a second pass would give 140.
  Stat s = initialStat;
  s.hp = Grow(initialStat.hp, initialStat.incrementalHP, m);
  s.attackPower = Grow(initialStat.attackPower, initialStat.incrementalAttackPower, m);
  s.magicAttackPower =
      Grow(initialStat.magicAttackPower, initialStat.incrementalMagicAttackPower, m);
  s.defense = Grow(initialStat.defense, initialStat.incrementalDefense, m);
  s.magicDefense = Grow(initialStat.magicDefense, initialStat.incrementalMagicDefense, m);
  s.dexterity = Grow(initialStat.dexterity, initialStat.incrementalDexterity, m);
  s.agility = Grow(initialStat.agility, initialStat.incrementalAgility, m);
  return s;
}

engine::Result<Stat> StatMethods::CalculateRunTimeStat(const Stat* initialStat, uint32_t level) {
  if (!initialStat) return MissingStat("CalculateRuntimeStat");
  return Scale(*initialStat, level);
}

engine::Result<StatMethods::StatStaticData> StatMethods::CalculateRunTimeStat(
    const StatStaticData* initialStat, uint32_t level) {
  if (!initialStat) return MissingStat("CalculateRuntimeStat");
  // value() needs no check here, since null is the only failure of StatDataToStat and it was ruled
  // out above.
  Stat scaled = Scale(StatDataToStat(initialStat).value(), level);
  return StatToStatData(&scaled);
}

engine::Result<Stat> StatMethods::StatDataToStat(const StatStaticData* statData) {
  if (!statData) return MissingStat("StatDataToStat");
  Stat s;
  // A field left out of either conversion keeps its default and is lost in the round trip that
  // CalculateRunTimeStat makes.
  s.hp = statData->Hp;
  s.attackRange = statData->AttackRange;
  s.attackPower = statData->AttackPower;
  s.magicAttackPower = statData->MagicAttackPower;
  s.defense = statData->Defense;
  s.magicDefense = statData->MagicDefense;
  s.dexterity = statData->Dexterity;
  s.agility = statData->Agility;
  s.incrementalHP = statData->IncrementalHP;
  s.incrementalAttackPower = statData->IncrementalAttackPower;
  s.incrementalMagicAttackPower = statData->IncrementalMagicAttackPower;
  s.incrementalDefense = statData->IncrementalDefense;
  s.incrementalMagicDefense = statData->IncrementalMagicDefense;
  s.incrementalDexterity = statData->IncrementalDexterity;
  s.incrementalAgility = statData->IncrementalAgility;
  return s;
}

engine::Result<StatMethods::StatStaticData> StatMethods::StatToStatData(const Stat* stat) {
  if (!stat) return MissingStat("StatToStatData");
  StatStaticData d;
  d.Hp = stat->hp;
  d.AttackRange = stat->attackRange;
  d.AttackPower = stat->attackPower;
  d.MagicAttackPower = stat->magicAttackPower;
  d.Defense = stat->defense;
  d.MagicDefense = stat->magicDefense;
  d.Dexterity = stat->dexterity;
  d.Agility = stat->agility;
  d.IncrementalHP = stat->incrementalHP;
  d.IncrementalAttackPower = stat->incrementalAttackPower;
  d.IncrementalMagicAttackPower = stat->incrementalMagicAttackPower;
  d.IncrementalDefense = stat->incrementalDefense;
  d.IncrementalMagicDefense = stat->incrementalMagicDefense;
  d.IncrementalDexterity = stat->incrementalDexterity;
  d.IncrementalAgility = stat->incrementalAgility;
  return d;
}

}  // namespace Vestrel
