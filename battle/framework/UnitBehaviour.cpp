/*
 * Registers the unit type and its character field by name.
 */
#include "battle/framework/UnitBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(UnitBehaviour) { type.Field("character", &UnitBehaviour::character); }

}  // namespace Vestrel
