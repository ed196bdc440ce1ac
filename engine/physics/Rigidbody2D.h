#pragma once
// Rigidbody2D: the physics body of an object and of the colliders on it and below it.
//
// Body types: Dynamic bodies are moved by the physics step (velocity, contacts) and write their
// pose back to the transform after each step. Kinematic bodies move only by their velocity or by
// code, and push dynamic bodies without being pushed. Static bodies do not move by themselves.
// Whatever the type, a transform moved by code carries its body along: the world copies the pose
// to the body before each step (PhysicsWorld2D::SyncTransforms).
//
// `simulated` false takes the body, and every collider attached to it, out of all contacts and
// queries at once; the contacts it had end with exit hooks at the next step. Deactivating the
// object does the same. Constraints freeze the x or y position or the rotation of a dynamic body
// against the step (code may still move it).
//
// The Box2D body belongs to the current PhysicsWorld2D; it is made when the component first
// awakes (or when one of its colliders joins) and destroyed with the component. Settings made
// before then are kept and applied. Only the pose is stored on the transform; 2D rotation is the
// rotation about the z axis.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class RigidbodyConstraints2D : uint32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody2D : public Component {
  VESTREL_OBJECT(Rigidbody2D, Component)
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  // World units per second. Setting it wakes the body; a non-finite velocity is refused.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);

  // The colliders moving with this body, in the order they joined.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  // True while the body takes part in contacts and queries (in a world, simulated, active).
  bool isInSimulation() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  Vector2 velocity_;  // kept until the body exists

  // Managed by PhysicsWorld2D.
  PhysicsWorld2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  // The pose each side had when they last agreed (angles in radians): a transform that differs
  // was moved by code; a body that differs was moved by the step.
  Vector2 transformPosition_;
  float transformAngle_ = 0;
  Vector2 bodyPosition_;
  float bodyAngle_ = 0;
  bool badPose_ = false;  // the transform holds a non-finite number (logged once)
};

}  // namespace engine
