#pragma once
// BuffMissileBehaviour: a projectile that carries a buff (a template: the target makes its own
// copy) on a spinning world-space arc. Its hit effect shows without a sound.

#include <memory>

#include "battle/framework/Buff.h"
#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class BuffMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(BuffMissileBehaviour, MissileBehaviour)
 public:
  engine::Routine BuffFire(UnitBehaviour* caster, UnitBehaviour* target,
                           std::shared_ptr<Buff> buff);
  engine::Routine AfterHit() override;

 private:
  static engine::Routine Fly(engine::Ref<BuffMissileBehaviour> self,
                             engine::Ref<UnitBehaviour> caster, engine::Ref<UnitBehaviour> target,
                             std::shared_ptr<Buff> buff, uint64_t token);
};

}  // namespace Vestrel
