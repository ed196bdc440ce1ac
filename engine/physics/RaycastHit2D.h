#pragma once
// RaycastHit2D: one hit of a ray cast or box cast. `collider` is null when nothing was hit. The
// pointer is valid for the rest of the frame (colliders are freed at the destroy flush); keep a
// Ref to hold it longer.

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;       // where the ray or the swept box first touches the collider
  Vector2 normal;      // the collider's surface normal there, facing back along the cast
  float distance = 0;  // along the cast direction, from its origin
  float fraction = 0;  // distance / the cast's length

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
