#pragma once
// CircleCollider2D: a circle of `radius` around the offset. Under a non-uniform scale the circle
// stays round, with the radius scaled by the larger of |x| and |y| scale.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  VESTREL_OBJECT(CircleCollider2D, Collider2D)
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(ColliderShapes2D& out, Vector2 scale) const override;
  void AppendShapeKey(std::vector<float>& key) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
