#pragma once
// The cubic Bezier point that arcing projectiles and bouncing damage numbers follow.

#include "engine/core/Math.h"

namespace Vestrel {

class BezierCurve {
 public:
  // The point at parameter t of the cubic Bezier curve with control points p0 ... p3:
  // u^3 p0 + 3 u^2 t p1 + 3 u t^2 p2 + t^3 p3 with u = 1 - t, per component in single precision.
  // t is not clamped; callers pass 0 to 1 (0 gives p0, 1 gives p3). Keeps no state between calls.
  static engine::Vector3 GetPointOnBezierCurve(engine::Vector3 p0, engine::Vector3 p1,
                                               engine::Vector3 p2, engine::Vector3 p3, float t);
};

}  // namespace Vestrel
