/*
 * Holds a polygon outline in unscaled local points and turns it into a scaled shape and key values
 * on request.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ColliderShapes2D& out, Vector2 scale) const {
  std::vector<Vector2> scaled;
  scaled.reserve(points_.size());
  // The offset is added before scaling, so it scales too: x 0.5, offset 1 and scale 2 give 3.
  for (Vector2 p : points_)
    scaled.push_back({(p.x + offset().x) * scale.x, (p.y + offset().y) * scale.y});
  out.AddPolygon(std::move(scaled));
}

void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(static_cast<float>(points_.size()));
  for (Vector2 p : points_) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

VESTREL_TYPE(PolygonCollider2D) { type.Field("points", &PolygonCollider2D::points_); }

}  // namespace engine
