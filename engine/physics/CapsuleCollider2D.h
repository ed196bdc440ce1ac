#pragma once
// CapsuleCollider2D: a rectangle with round ends, `size` wide and high, its round ends along
// `direction`. A vertical capsule has end circles of radius size.x / 2; when size.y is no longer
// than size.x it is a circle. Box2D has no capsule shape: it is built as two circles and a box.

#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
  VESTREL_OBJECT(CapsuleCollider2D, Collider2D)
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(ColliderShapes2D& out, Vector2 scale) const override;
  void AppendShapeKey(std::vector<float>& key) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
