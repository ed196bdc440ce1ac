/*
 * Registers every Stat member for reflection under its own name, the eight battle numbers first
 * and then the seven increments. A member added to Stat needs a line here too, or reflection does
 * not know of it, although the defaulted operator== compares it at once.
 */
#include "data/Stat.h"

namespace Vestrel {

VESTREL_TYPE(Stat) {
  type.Field("hp", &Stat::hp);
  type.Field("attackRange", &Stat::attackRange);
  type.Field("attackPower", &Stat::attackPower);
  type.Field("magicAttackPower", &Stat::magicAttackPower);
  type.Field("defense", &Stat::defense);
  type.Field("magicDefense", &Stat::magicDefense);
  type.Field("dexterity", &Stat::dexterity);
  type.Field("agility", &Stat::agility);
  type.Field("incrementalHP", &Stat::incrementalHP);
  type.Field("incrementalAttackPower", &Stat::incrementalAttackPower);
  type.Field("incrementalMagicAttackPower", &Stat::incrementalMagicAttackPower);
  type.Field("incrementalDefense", &Stat::incrementalDefense);
  type.Field("incrementalMagicDefense", &Stat::incrementalMagicDefense);
  type.Field("incrementalDexterity", &Stat::incrementalDexterity);
  type.Field("incrementalAgility", &Stat::incrementalAgility);
}

}  // namespace Vestrel
