/*
 * Applies a crowd control to a unit: it records the unit's own speed and hands the imposed speeds
 * back through the two reference parameters. Without a unit the speeds are still handed back, but
 * no effect or log follows.
 */
#include "battle/framework/CC.h"

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Instantiate.h"

namespace Vestrel {

void CC::Effect(UnitBehaviour* _attachedUnit, float& speed, float& animatorSpeed) {
  attachedUnit = _attachedUnit;
  originalSpeed = _attachedUnit && _attachedUnit->character ? _attachedUnit->character->speed : 0;
  speed = unitSpeed;
  animatorSpeed = unitAnimatorSpeed;
  if (_attachedUnit && effect) effectInstance = _attachedUnit->Clone(effect.Get());
  if (_attachedUnit)
    _attachedUnit->Log("CC By " + std::to_string(caster ? caster->InstanceID() : 0));
}

}  // namespace Vestrel
