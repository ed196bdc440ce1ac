#include "battle/framework/SummonedMaidBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(SummonedMaidBehaviour) {}

void SummonedMaidBehaviour::Awake() {
  SetIsSummonedMaid(true);
  AttackingUnitBehaviour::Awake();
}

}  // namespace Vestrel
