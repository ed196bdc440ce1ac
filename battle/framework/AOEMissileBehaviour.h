#pragma once
// AOEMissileBehaviour: a shell that leaves an area effect where it stands on arrival (near the
// aim, 2 above the given point), initialised with the caster. It flies a spinning world-space arc;
// a shell stopped in flight (intercepted, the battle over) leaves no area. A template without an
// `AOEObject` carrying an AOEBehaviour is reported and only shows its hit effect.

#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class AOEMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(AOEMissileBehaviour, MissileBehaviour)
 public:
  TemplateRef AOEObject;

  engine::Routine AOEFire(UnitBehaviour* caster, engine::Vector3 target);

 private:
  static engine::Routine Fly(engine::Ref<AOEMissileBehaviour> self,
                             engine::Ref<UnitBehaviour> caster, engine::Vector3 point,
                             uint64_t token);
};

}  // namespace Vestrel
