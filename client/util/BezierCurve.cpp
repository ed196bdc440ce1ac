/*
 * Evaluates the curve by weighting the four control points; the weights add up to 1.
 */
#include "client/util/BezierCurve.h"

namespace Vestrel {

engine::Vector3 BezierCurve::GetPointOnBezierCurve(engine::Vector3 p0, engine::Vector3 p1,
                                                   engine::Vector3 p2, engine::Vector3 p3,
                                                   float t) {
  const float u = 1.0f - t;
  const float t2 = t * t;
  const float u2 = u * u;
  const float u3 = u2 * u;
  const float t3 = t2 * t;
  // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, so 0, 0, 8, 8 gives 4.
  auto component = [&](float a, float b, float c, float d) {
    return u3 * a + 3.0f * u2 * t * b + 3.0f * u * t2 * c + t3 * d;
  };
  return {component(p0.x, p1.x, p2.x, p3.x), component(p0.y, p1.y, p2.y, p3.y),
          component(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace Vestrel
