#pragma once
// DamagePopupBehaviour: the motion of one damage number, in its local coordinates under the unit,
// on game time. Shown, it rises 2 units and bounces: it swells and shrinks during its first 0.2 s
// (scale 0.18 / t after 0.05 s), then eases along a cubic Bezier arc drifting right by a random
// 1 to 4 units, and hides itself after 0.8 s.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class DamagePopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DamagePopupBehaviour, engine::Behaviour)
 public:
  static constexpr float LIFT = 2.0f;
  static constexpr float LIFETIME = 0.8f;

  engine::Vector3 scaleVector;
  float scale = 1;

  void OnEnable() override;
  engine::Routine Bounce();
};

}  // namespace Vestrel
