#pragma once
// SummonedMaidBehaviour: the base of the units a maid summons. The roster counts them as units of
// their side, leaves them out of its HP sums and drops them from the player's units after a win;
// IsSummonedMaid() is true from their set-up on. Their life span and set-up from the summoner are
// the summons' own rules.

#include "battle/framework/AttackingUnitBehaviour.h"

namespace Vestrel {

class SummonedMaidBehaviour : public AttackingUnitBehaviour {
  VESTREL_OBJECT(SummonedMaidBehaviour, AttackingUnitBehaviour)
 public:
  void Awake() override;
};

}  // namespace Vestrel
