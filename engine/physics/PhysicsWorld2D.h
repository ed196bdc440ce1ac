#pragma once
// PhysicsWorld2D: the 2D physics service over Box2D 2.4. It owns the Box2D world; Rigidbody2D and
// Collider2D components hold its bodies and fixtures while they live.
//
// One world is current at a time (the latest made that still lives); components join
// PhysicsWorld2D::Current() when they awake or are enabled, so make the world before the scene's
// objects. It adds itself to Engine::Current() when made and removes itself when destroyed;
// destroying it first detaches every component, which then stays out of physics.
//
// Each fixed step (frame step 5, after the FixedUpdate calls, on scaled time; none at time scale
// 0), FixedStep runs, in order:
//   1. SyncTransforms: poses of transforms moved by code go to their bodies; shape, layer,
//      trigger and parent changes are applied;
//   2. the Box2D step (fixedDeltaTime);
//   3. dynamic and moving kinematic bodies write their pose back to their transforms;
//   4. trigger overlaps are found, and solid contacts gathered during the step are settled;
//   5. the contact hooks run: exits first (those owed since the last step, then this step's),
//      then enters, then stays; for each contact, the collider that joined the world first hears
//      first. A receiver destroyed meanwhile (by an earlier hook) is skipped. A contact that
//      ends because a hook disabled or moved a collider reports its exit at the next step.
//      Colliders already being destroyed start no contacts.
// Box2D's callbacks only record; no body or fixture is ever made or destroyed inside one.
//
// Queries look at the world as it stood after the last step or sync: transforms moved by code
// and layers changed since are seen from the next one; colliders enabled, disabled or reshaped
// through their setters, and bodies taken out of the simulation, are seen at once. They find
// every collider in the simulation on a layer of `layerMask`, triggers too unless
// `includeTriggers` is false, each collider once, and not colliders whose body is out of the
// simulation. Overlaps come in the order the colliders joined the world; casts come nearest
// first. Rays that start inside a collider do not hit it. The collision matrix does not filter
// queries. Pointers returned are valid until the destroy flush of the frame.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings2D.h"
#include "engine/physics/QueryGrid2D.h"
#include "engine/physics/RaycastHit2D.h"

struct b2AABB;
class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class Engine;
class Rigidbody2D;

class PhysicsWorld2D : public FrameSystem {
 public:
  explicit PhysicsWorld2D(PhysicsSettings2D settings = {});
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  static PhysicsWorld2D* Current();

  const PhysicsSettings2D& settings() const { return settings_; }
  // Changes the collision matrix; contacts that it now forbids end at the next step.
  bool SetLayerCollision(int a, int b, bool collide);
  Result<void> SetLayerCollision(std::string_view a, std::string_view b, bool collide);

  // Frame step 5: one physics step of `fixedDeltaTime` seconds and its contact hooks.
  void FixedStep(float fixedDeltaTime) override;
  // Copies the poses of transforms moved by code to their bodies and applies changed shapes.
  // Runs before every step; call it to make queries see such moves within the frame.
  void SyncTransforms();

  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                            uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                                            bool includeTriggers = true);
  // The first collider (in join order) containing the point; null when none.
  Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                           bool includeTriggers = true);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                         uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                                         bool includeTriggers = true);
  // Every collider a box of `size` turned by `angleDegrees` touches when swept from `origin`
  // along `direction` over `distance`, nearest first. Colliders the box overlaps where it starts
  // are hit at distance 0.
  std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees,
                                       Vector2 direction,
                                       float distance = Physics2D::INFINITE_DISTANCE,
                                       uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                                       bool includeTriggers = true);
  // The nearest hit along the ray, or an empty hit.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                       float distance = Physics2D::INFINITE_DISTANCE,
                       uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                       bool includeTriggers = true);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                       float distance = Physics2D::INFINITE_DISTANCE,
                                       uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS,
                                       bool includeTriggers = true);

  // Box2D bodies in the world (one per Rigidbody2D, one per collider without one).
  int bodyCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class Callbacks;

  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  // One contact change between colliders a and b (a joined first). Collision data is seen from
  // a: normal from a toward b, velocity of b minus a's.
  struct ContactEvent {
    EventKind kind;
    Ref<Collider2D> a, b;
    Vector2 normal, relativeVelocity;
    int contactCount = 0;
    Vector2 points[2];
  };
  struct TriggerPair {
    uint64_t key;
    Collider2D* a;
    Collider2D* b;
  };
  // Solid contacts between two colliders, counted over their fixtures.
  struct ContactRecord {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    int touching = 0;
    bool reported = false;  // the enter hook was sent and the exit not yet
    bool dirty = false;
    Vector2 normal, relativeVelocity;
    int contactCount = 0;
    Vector2 points[2];
  };

  // Component side.
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void ColliderChanged(Collider2D& collider);
  void DeliverPendingOf(Collider2D& collider);
  void AddRigidbody(Rigidbody2D& body);
  // With `rebind` its colliders move to the next body up (or their own); without, they leave.
  void RemoveRigidbody(Rigidbody2D& body, bool rebind);
  void SyncBody(Rigidbody2D& body);

  void EnsureBody(Rigidbody2D& body);
  Rigidbody2D* FindRigidbodyFor(const Collider2D& collider, const Rigidbody2D* skip) const;
  void Attach(Collider2D& collider, Rigidbody2D* body);
  void Detach(Collider2D& collider);
  void BuildFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void ComputeKey(const Collider2D& collider, std::vector<float>& key) const;
  void RefreshCollider(Collider2D& collider);
  // Ends every contact of the collider, owing the exit hooks to the next dispatch.
  void EndContactsOf(Collider2D& collider);
  b2Body* BodyOf(const Collider2D& collider) const;

  // Step side.
  void WriteBack();
  void FindTriggerPairs();
  void SettleContacts();
  void Dispatch();
  void Deliver(const ContactEvent& event, bool toA);
  bool LayersCollide(const b2Fixture& a, const b2Fixture& b) const;
  bool Passes(const b2Fixture& fixture, uint32_t layerMask, bool includeTriggers) const;
  void OnBeginContact(b2Contact& contact);
  void OnEndContact(b2Contact& contact);
  bool ShouldCollide(b2Fixture& a, b2Fixture& b) const;
  void RefilterAll();
  // Area queries go through the grid, rebuilt when anything moved since the last one.
  QueryGrid2D& Grid();
  template <typename F>
  void QueryBox(const b2AABB& box, F&& visit);
  template <typename F>
  void CollectOverlaps(const b2AABB& box, uint32_t layerMask, bool includeTriggers,
                       std::vector<Collider2D*>& found, F&& overlaps);
  uint32_t NextQueryStamp();

  struct Frozen {
    b2Body* body;
    float x0, y0;
    bool x, y;
  };

  PhysicsSettings2D settings_;
  Engine* engine_ = nullptr;  // the engine this world was added to
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;     // registered, in join order
  std::vector<Rigidbody2D*> bodies_;       // those with a Box2D body
  std::vector<TriggerPair> triggerPairs_;  // overlapping after the last step, by key
  std::vector<TriggerPair> foundPairs_;    // scratch of FindTriggerPairs
  std::unordered_map<uint64_t, ContactRecord> contacts_;
  std::vector<uint64_t> dirtyContacts_;
  std::vector<ContactEvent> owed_;         // exits owed to the next dispatch
  std::vector<ContactEvent> events_;       // this step's, in delivery order
  std::vector<ContactEvent> dispatching_;  // storage reused by Dispatch
  std::vector<Frozen> frozen_;
  std::vector<float> scratchKey_;
  QueryGrid2D grid_;
  bool gridStale_ = true;
  uint32_t queryStamp_ = 0;
  bool stepping_ = false;
};

}  // namespace engine
