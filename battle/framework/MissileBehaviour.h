#pragma once
// MissileBehaviour: the projectile on each pooled missile object of a unit (ComingOut hands them
// out). A shot starts the flight returned by Fire as a routine of the shooting unit, so the
// flight stops when the shooter dies. What the shot relies on so far: the two Fire forms, at a
// unit and at a point. The flight itself (arc, arrival, hit and splash) is the projectiles' own.

#include "data/BattleNumber.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class UnitBehaviour;

class MissileBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MissileBehaviour, engine::Behaviour)
 public:
  // The flight toward `target`; the base only hides the projectile again.
  virtual engine::Routine Fire(UnitBehaviour* shooter, UnitBehaviour* target,
                               BattleNumber attackPower, BattleNumber magicAttackPower);
  // The flight toward a point (where the target last stood).
  virtual engine::Routine Fire(UnitBehaviour* shooter, engine::Vector3 point,
                               BattleNumber attackPower, BattleNumber magicAttackPower);
};

}  // namespace Vestrel
