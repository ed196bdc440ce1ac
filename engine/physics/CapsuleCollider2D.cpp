/*
 * Builds a capsule from two end circles and a box between them, or from a single circle when there
 * is no straight part. Both setters end in ShapeChanged, and the shape key holds the size and the
 * direction.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(ColliderShapes2D& out, Vector2 scale) const {
  Vector2 center{offset().x * scale.x, offset().y * scale.y};
  // The centre keeps the sign of the scale so that mirroring moves it, but lengths must not be
  // negative.
  float width = std::fabs(size_.x * scale.x);
  float height = std::fabs(size_.y * scale.y);
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  // Measured across and along the capsule's axis.
  float across = vertical ? width : height;
  float along = vertical ? height : width;
  float radius = across * 0.5f;
  // Half the distance between the end circles' centres. A vertical 0.5 by 1.0 capsule has radius
  // 0.25 and half spine 0.5 - 0.25 = 0.25. A 1.0 by 0.5 one would give -0.25, is clamped to 0 and
  // becomes a circle.
  float halfSpine = std::max(0.0f, along * 0.5f - radius);
  if (halfSpine <= 0.0f) {
    out.AddCircle(center, radius);
    return;
  }
  Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
  out.AddCircle(center + axis * halfSpine, radius);
  out.AddCircle(center - axis * halfSpine, radius);
  out.AddBox(center, vertical ? Vector2{radius, halfSpine} : Vector2{halfSpine, radius});
}

void CapsuleCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size_.x);
  key.push_back(size_.y);
  key.push_back(static_cast<float>(direction_));
}

VESTREL_TYPE(CapsuleCollider2D) {
  type.Field("size", &CapsuleCollider2D::size_);
  type.Field("direction", &CapsuleCollider2D::direction_);
}

}  // namespace engine
