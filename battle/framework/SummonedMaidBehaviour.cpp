#include "battle/framework/SummonedMaidBehaviour.h"

VESTREL_TYPE(SummonedMaidBehaviour) {}

void SummonedMaidBehaviour::Awake() {
  SetIsSummonedMaid(true);
  AttackingUnitBehaviour::Awake();
}
