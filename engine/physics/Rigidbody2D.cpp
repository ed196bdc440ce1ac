/*
 * Keeps the body's settings on the component and passes them to the physics world, which makes and
 * removes the Box2D body. Each settings method stores its value first and calls SyncBody only when
 * a world is attached, so earlier settings wait in their fields. Velocity goes straight to the
 * Box2D body once there is one.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  // Normally gone by now (OnDestroy); this covers a body freed without its hooks. Its colliders
  // cannot be moved to another body from here, so they leave.
  if (world_) world_->RemoveRigidbody(*this, false);
}

void Rigidbody2D::Awake() {
  // A world that already took this body in, through a collider, is kept; with no current world
  // either, nothing happens.
  if (PhysicsWorld2D* world = world_ ? world_ : PhysicsWorld2D::Current())
    world->AddRigidbody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (world_) world_->RemoveRigidbody(*this, true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (world_) world_->SyncBody(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (world_) world_->SyncBody(*this);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (world_) world_->SyncBody(*this);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  // Checked before anything is stored, so NaN or infinity reaches neither velocity_ nor the Box2D
  // body.
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
    Log::Error(Str(gameObject() ? gameObject()->name() : std::string("(no object)"),
                   ": SetVelocity ignores a velocity that is not a finite number"));
    return;
  }
  velocity_ = velocity;
  if (!body_) return;
  body_->SetLinearVelocity({velocity.x, velocity.y});
  // A zero velocity leaves a sleeping body asleep.
  if (velocity != Vector2::zero()) body_->SetAwake(true);
}

bool Rigidbody2D::isInSimulation() const { return body_ && body_->IsEnabled(); }

VESTREL_TYPE(Rigidbody2D) {
  type.Field("bodyType", &Rigidbody2D::bodyType_);
  type.Field("simulated", &Rigidbody2D::simulated_);
  type.Field("constraints", &Rigidbody2D::constraints_);
}

}  // namespace engine
