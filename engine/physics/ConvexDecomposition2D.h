#pragma once
// ConvexDecomposition2D: splits a polygon outline into the convex pieces Box2D can hold (at most
// MAX_VERTICES corners each). Outlines may be concave and in either winding; they must be simple.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class ConvexDecomposition2D {
 public:
  static constexpr int MAX_VERTICES = 8;
  // Corners closer than this are one corner (Box2D welds them the same way).
  static constexpr float WELD_DISTANCE = 0.005f;
  // Pieces with less area than this are dropped as slivers.
  static constexpr float MIN_AREA = 1e-5f;

  // Counter-clockwise convex pieces that cover the outline. Fails on fewer than three distinct
  // corners, no area, or an outline that crosses itself.
  static Result<std::vector<std::vector<Vector2>>> Split(const std::vector<Vector2>& outline);

  // Positive for counter-clockwise outlines.
  static float SignedArea(const std::vector<Vector2>& points);
  // True for a counter-clockwise convex outline (collinear corners allowed).
  static bool IsConvex(const std::vector<Vector2>& ccw);
};

}  // namespace engine
