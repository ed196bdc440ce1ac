/*
 * Builds one circle from the radius, offset and scale, and reports radius changes through
 * ShapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(ColliderShapes2D& out, Vector2 scale) const {
  Vector2 center{offset().x * scale.x, offset().y * scale.y};
  // Absolute values keep a mirrored circle's radius positive: radius 0.5 under scale (-2, 1) gives
  // 1.0.
  out.AddCircle(center, radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const { key.push_back(radius_); }

VESTREL_TYPE(CircleCollider2D) { type.Field("radius", &CircleCollider2D::radius_); }

}  // namespace engine
