#include "battle/framework/MaidBehaviour.h"

VESTREL_TYPE(MaidBehaviour) {}

void MaidBehaviour::ForcedTargeting(UnitBehaviour* forcedTarget) {
  if (!forcedTarget || !forcedTarget->isAlive) return;
  SetTarget(forcedTarget);
  ReFight();
}
