/*
 * Both accessors read through `collider`, the side that was touched, and return null without one.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody2D* Collision2D::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
