#pragma once
// TrueDamageMissileBehaviour: a projectile that deals a fixed true damage (no hit roll, defense or
// critical), to its target or, with a splash radius, to everyone of the other side around where
// it arrives (the target only when it stands in that circle). No shooter notification.

#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class TrueDamageMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(TrueDamageMissileBehaviour, MissileBehaviour)
 public:
  engine::Routine FireTrueDamage(UnitBehaviour* shooter, UnitBehaviour* target,
                                 BattleNumber trueDamage, float splashRadius);
  engine::Routine FireTrueDamage(AttackingUnitBehaviour* shooter, engine::Vector3 target,
                                 BattleNumber trueDamage, float splashRadius);

 private:
  static engine::Routine FlyAtUnit(engine::Ref<TrueDamageMissileBehaviour> self,
                                   engine::Ref<UnitBehaviour> shooter,
                                   engine::Ref<UnitBehaviour> target, BattleNumber trueDamage,
                                   float splashRadius, uint64_t token);
  static engine::Routine FlyAtPoint(engine::Ref<TrueDamageMissileBehaviour> self,
                                    engine::Ref<AttackingUnitBehaviour> shooter,
                                    engine::Vector3 point, BattleNumber trueDamage,
                                    float splashRadius, uint64_t token);
};

}  // namespace Vestrel
