#pragma once
// MissileSelfDestructor: ends its projectile (MissileBehaviour::Destroyed) `timer` seconds of
// scaled time after each time its object is shown, if it is still shown then.

#include "battle/framework/MissileBehaviour.h"
#include "engine/core/Behaviour.h"

namespace Vestrel {

class MissileSelfDestructor : public engine::Behaviour {
  VESTREL_OBJECT(MissileSelfDestructor, engine::Behaviour)
 public:
  engine::Ref<MissileBehaviour> missileBehaviour;
  float timer = 0;

  void OnEnable() override;
  engine::Routine Timer();
};

}  // namespace Vestrel
