#pragma once
// CCMissileBehaviour: a projectile that carries a crowd control (a template: each unit reached
// makes its own copy). At a unit it flies a spinning world-space arc and crowd-controls the target,
// or with a splash radius everyone of the other side around the target; at a point it flies the
// base's arc and acts only when it is still shown on arrival (an intercepted shell does nothing).

#include <memory>

#include "battle/framework/CC.h"
#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class CCMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(CCMissileBehaviour, MissileBehaviour)
 public:
  engine::Routine CCFire(UnitBehaviour* caster, UnitBehaviour* target, const CC& cc,
                         float splashRadius);
  engine::Routine CCFire(UnitBehaviour* caster, engine::Vector3 target, const CC& cc,
                         float splashRadius);

 private:
  static engine::Routine FlyAtUnit(engine::Ref<CCMissileBehaviour> self,
                                   engine::Ref<UnitBehaviour> caster,
                                   engine::Ref<UnitBehaviour> target, std::shared_ptr<CC> cc,
                                   float splashRadius, uint64_t token);
  static engine::Routine FlyAtPoint(engine::Ref<CCMissileBehaviour> self,
                                    engine::Ref<UnitBehaviour> caster, engine::Vector3 point,
                                    std::shared_ptr<CC> cc, float splashRadius, uint64_t token);
};

}  // namespace Vestrel
