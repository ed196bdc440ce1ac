#include "battle/framework/TowerBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(TowerBehaviour) {}

}  // namespace Vestrel
