#pragma once
// Collision2D: what OnCollisionEnter2D and OnCollisionExit2D tell the receiving behaviour about a
// solid contact. Seen from the receiver: `otherCollider` is its own collider, `collider` the one
// it touched. Pointers are valid during the hook; keep Refs if you need them later.

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  Collider2D* collider = nullptr;       // the other side's collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  // Contact normal, pointing from the other collider toward the receiver's (the way the receiver
  // is pushed out). Zero on exit.
  Vector2 normal;
  // The other side's velocity minus the receiver's, when the contact began.
  Vector2 relativeVelocity;
  // World points of the contact when it began (none on exit).
  int contactCount = 0;
  std::array<Vector2, 2> points{};

  // The other side's object and body (null when it has no Rigidbody2D).
  GameObject* gameObject() const;
  Rigidbody2D* rigidbody() const;
};

}  // namespace engine
