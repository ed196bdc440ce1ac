#pragma once
// BoxCollider2D: a rectangle of `size` centred on the offset, in the object's axes.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  VESTREL_OBJECT(BoxCollider2D, Collider2D)
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(ColliderShapes2D& out, Vector2 scale) const override;
  void AppendShapeKey(std::vector<float>& key) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
