#pragma once
// MaidBehaviour: the base of the player's maids (and of maids fighting on the enemy side). What
// the roster relies on so far: the selection events of her button and the forced target a touch
// gives her. Her set-up, MP, skills, ultimate and victory run are the maid unit's own rules.

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/core/Event.h"

namespace Vestrel {

class MaidBehaviour : public AttackingUnitBehaviour {
  VESTREL_OBJECT(MaidBehaviour, AttackingUnitBehaviour)
 public:
  engine::Event<> Selected;
  engine::Event<> Unselected;

  // A touch on `forcedTarget` while she is selected: she attacks it.
  virtual void ForcedTargeting(UnitBehaviour* forcedTarget);
};

}  // namespace Vestrel
