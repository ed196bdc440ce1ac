#include "battle/framework/MaidBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(MaidBehaviour) {}

void MaidBehaviour::ForcedTargeting(UnitBehaviour* forcedTarget) {
  if (!forcedTarget || !forcedTarget->isAlive) return;
  SetTarget(forcedTarget);
  ReFight();
}

}  // namespace Vestrel
