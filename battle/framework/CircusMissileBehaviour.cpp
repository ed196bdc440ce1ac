/*
 * Registers a projectile type that adds no fields or behaviour to MissileBehaviour.
 */
#include "battle/framework/CircusMissileBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(CircusMissileBehaviour) {}

}  // namespace Vestrel
