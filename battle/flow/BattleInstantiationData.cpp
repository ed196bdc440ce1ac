/*
 * Registers the fields of a unit's set-up record with the engine's type system, each under its own
 * member name; a member without a line here stays unregistered.
 */
#include "battle/flow/BattleInstantiationData.h"

namespace Vestrel {

VESTREL_TYPE(BattleInstantiationData) {
  type.Field("level", &BattleInstantiationData::level);
  type.Field("skinName", &BattleInstantiationData::skinName);
  type.Field("passiveLevel", &BattleInstantiationData::passiveLevel);
  type.Field("activeLevel", &BattleInstantiationData::activeLevel);
  type.Field("ultimateLevel", &BattleInstantiationData::ultimateLevel);
  type.Field("chips", &BattleInstantiationData::chips);
}

}  // namespace Vestrel
