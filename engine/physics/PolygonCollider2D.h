#pragma once
// PolygonCollider2D: a simple polygon (convex or not) through `points`, in the object's local
// space around the offset. Concave outlines are split into convex pieces; an outline that crosses
// itself, or has fewer than three distinct corners, builds no shape and logs an error.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  VESTREL_OBJECT(PolygonCollider2D, Collider2D)
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(ColliderShapes2D& out, Vector2 scale) const override;
  void AppendShapeKey(std::vector<float>& key) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
