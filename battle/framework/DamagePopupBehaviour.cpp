/*
 * Moves one damage number: each time its object is enabled it is lifted and a routine scales it,
 * carries it along a curve and switches the object off, ready for its next turn.
 */
#include "battle/framework/DamagePopupBehaviour.h"

#include "client/util/BezierCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(DamagePopupBehaviour) {}

void DamagePopupBehaviour::OnEnable() {
  transform()->SetLocalPosition(transform()->localPosition() + engine::Vector3{0, LIFT, 0});
  StartRoutine(Bounce());
}

engine::Routine DamagePopupBehaviour::Bounce() {
  float t = 0;
  const engine::Vector3 start = transform()->localPosition();
  const float r = engine::Random::Range(1.0f, 4.0f);
  const engine::Vector3 p1 = start + engine::Vector3{0, 2, 0};
  const engine::Vector3 p2 = start + engine::Vector3{r, 2, 0};
  const engine::Vector3 p3 = start + engine::Vector3{r, 0.5f, 0};
  while (true) {
    if (t >= LIFETIME) {
      gameObject()->SetActive(false);
      co_return;
    }
    t += engine::Time::deltaTime();
    if (t > 0.05f && t <= 0.2f) {
      // At 0.06 s the scale is 3 and at 0.2 s it is 0.9; waiting for 0.05 s keeps the quotient
      // below 3.6.
      scale = 0.18f / t;
      scaleVector = {scale, scale, scale};
      transform()->SetLocalScale(scaleVector);
    }
    if (t > 0.2f) {
      // The curve starts from the current position, not from start, so the steps build on each
      // other. Its parameter is only half of t.
      transform()->SetLocalPosition(
          BezierCurve::GetPointOnBezierCurve(transform()->localPosition(), p1, p2, p3, t * 0.5f));
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
