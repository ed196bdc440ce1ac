#pragma once
// Stat: a unit's battle numbers. The unit definition keeps the level-1 stat and the per-level
// increments in one (its `initialStat`); every battle unit keeps two private ones (its full stat at
// its level and its current stat). Records are held by reference (SharedRecord<Stat>); whoever
// needs a private record takes a copy (StatMethods::Copy, or a plain value copy).

#include <cstdint>

#include "engine/core/Reflection.h"

namespace Vestrel {

struct Stat {
  VESTREL_RECORD(Stat)

  int64_t hp = 0;         // in a unit's current stat: the HP left
  float attackRange = 0;  // world units; never changes with the level
  int64_t attackPower = 0;
  int64_t magicAttackPower = 0;
  int64_t defense = 0;       // may be negative
  int64_t magicDefense = 0;  // may be negative
  int64_t dexterity = 0;
  int64_t agility = 0;
  // Growth per level above 1 of the integer stat of the same name.
  float incrementalHP = 0;
  float incrementalAttackPower = 0;
  float incrementalMagicAttackPower = 0;
  float incrementalDefense = 0;
  float incrementalMagicDefense = 0;
  float incrementalDexterity = 0;
  float incrementalAgility = 0;

  bool operator==(const Stat&) const = default;
};

}  // namespace Vestrel
