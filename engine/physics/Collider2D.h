#pragma once
// Collider2D: the base of the 2D collision shapes (circle, box, capsule, polygon).
//
// A collider takes part in physics while it is enabled on an active object and a PhysicsWorld2D
// exists: it joins the body of the nearest Rigidbody2D on its object or its parents (checked
// again at each step, so it follows its object to a new parent), or, with none, gets a
// kinematic body of its own that follows its transform. Its shape follows the object's scale (a
// negative x scale mirrors it) and, on a child of the body's object, the child's place relative
// to the body. Field changes take effect at once through the setters, or at the next step when
// written another way (reflection, animation tracks).
//
// A trigger (`isTrigger`) is passed through: it reports OnTriggerEnter2D, OnTriggerStay2D (each
// later step while they overlap) and OnTriggerExit2D with every collider it overlaps, and the
// other collider gets the same hooks. Trigger pairs need at least one of the two colliders to be
// attached to a Rigidbody2D; two colliders without one (scenery, areas) never report each other.
// Solid colliders report OnCollisionEnter2D and OnCollisionExit2D; as in Box2D, a solid contact
// needs a dynamic body on one side. The layer collision matrix (PhysicsSettings2D) filters both.
//
// Disabling the collider, deactivating its object, destroying it, or taking its body out of the
// simulation ends its contacts: the exits reach both sides with the next step's hooks. A
// collider destroyed before that step hands its pending exits to the other sides during its own
// teardown, while it still exists.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// The outline of a collider in its object's space (scale applied, offset included), handed to the
// world to build Box2D fixtures. Polygons may be concave; the world splits them.
struct ColliderShapes2D {
  struct Circle {
    Vector2 center;
    float radius = 0;
  };
  std::vector<Circle> circles;
  std::vector<std::vector<Vector2>> polygons;

  void AddCircle(Vector2 center, float radius) { circles.push_back({center, radius}); }
  void AddPolygon(std::vector<Vector2> points) { polygons.push_back(std::move(points)); }
  void AddBox(Vector2 center, Vector2 halfExtents);
  void Clear() {
    circles.clear();
    polygons.clear();
  }
};

class Collider2D : public Behaviour {
  VESTREL_OBJECT(Collider2D, Behaviour)
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Shift of the shape in the object's local space (before scale).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // The Rigidbody2D this collider moves with; null when it has a body of its own or no world.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // True while it takes part in contacts and queries: enabled on an active object, in a world,
  // on a simulated body.
  bool isInSimulation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the object's space: `scale` is the object's lossy scale (x, y, signed); apply it
  // to `offset()` and the shape's own points.
  virtual void BuildShapes(ColliderShapes2D& out, Vector2 scale) const = 0;
  // Appends every shape field, so the world can tell when the shape changed.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;
  // Setters of the subclasses call this to rebuild the shape at once.
  void ShapeChanged();

 private:
  friend class PhysicsWorld2D;

  bool isTrigger_ = false;
  Vector2 offset_;

  // Managed by PhysicsWorld2D.
  PhysicsWorld2D* world_ = nullptr;  // set while registered
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> builtKey_;  // placement and shape the fixtures were built from
  uint32_t serial_ = 0;          // join order in its world, kept for the collider's life
  uint32_t queryStamp_ = 0;      // de-duplicates fixtures of one collider within a query
  int builtLayer_ = 0;
  bool builtTrigger_ = false;
  bool badPose_ = false;  // its own body's transform holds a non-finite number (logged once)
};

}  // namespace engine
