#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void ColliderShapes2D::AddBox(Vector2 c, Vector2 h) {
  polygons.push_back({{c.x - h.x, c.y - h.y},
                      {c.x + h.x, c.y - h.y},
                      {c.x + h.x, c.y + h.y},
                      {c.x - h.x, c.y + h.y}});
}

Collider2D::~Collider2D() {
  // Normally gone by now (OnDisable); this covers a collider freed without its hooks.
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

bool Collider2D::isInSimulation() const {
  if (!world_) return false;
  return rigidbody_ ? rigidbody_->isInSimulation() : (ownBody_ && ownBody_->IsEnabled());
}

void Collider2D::OnEnable() {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  if (!world) {
    Log::Warning(Str(gameObject()->name(), ": ", GetType().name(),
                     " has no physics world to join; it takes no part in physics"));
    return;
  }
  world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
  // The exits this collider still owes go out now, while it exists for the other side to see.
  if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->DeliverPendingOf(*this);
}

VESTREL_TYPE(Collider2D) {
  type.Field("isTrigger", &Collider2D::isTrigger_);
  type.Field("offset", &Collider2D::offset_);
}

}  // namespace engine
