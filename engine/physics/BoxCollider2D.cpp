/*
 * Turns the size, offset and scale into one box outline; a size change is passed on through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(ColliderShapes2D& out, Vector2 scale) const {
  Vector2 center{offset().x * scale.x, offset().y * scale.y};
  // A negative scale gives a negative half extent, which mirrors the corners but covers the same
  // rectangle.
  out.AddBox(center, {size_.x * 0.5f * scale.x, size_.y * 0.5f * scale.y});
}

void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size_.x);
  key.push_back(size_.y);
}

VESTREL_TYPE(BoxCollider2D) { type.Field("size", &BoxCollider2D::size_); }

}  // namespace engine
