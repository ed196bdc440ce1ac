#pragma once
// RotatingEffect: puts its object's local rotation back to the one it had when the component was
// created whenever the object is hidden (effects that spin while shown start straight again).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Vestrel {

class RotatingEffect : public engine::Behaviour {
  VESTREL_OBJECT(RotatingEffect, engine::Behaviour)
 public:
  engine::Quaternion originalQuaternion;

  void Awake() override;
  void OnDisable() override;
};

}  // namespace Vestrel
