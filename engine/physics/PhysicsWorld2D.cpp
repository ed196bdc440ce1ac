/*
 * Runs a Box2D world for Rigidbody2D and Collider2D components and turns its contacts into hooks
 * on Behaviours. FixedStep is the main path: SyncTransforms carries game changes into bodies and
 * fixtures, Box2D steps, WriteBack returns the poses, FindTriggerPairs and SettleContacts queue
 * events, and Dispatch calls the hooks last. Bodies and fixtures must not change while Box2D is
 * locked, so its callbacks only update contact records. A joined collider sits on the body of the
 * nearest Rigidbody2D up its parents, or on a body of its own. Serials order pairs and results;
 * gridStale_ makes the next query rebuild the grid.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposition2D.h"
#include "engine/physics/QueryGrid2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Casts longer than this are cut: Box2D works in single precision and an endless segment only
// loses accuracy.
constexpr float MAX_CAST_DISTANCE = 1e5f;

// Living worlds in the order they were made. The list is built on first use, so it is ready even
// for a world made during static initialization.
std::vector<PhysicsWorld2D*>& LiveWorlds() {
  static std::vector<PhysicsWorld2D*> worlds;
  return worlds;
}

// Join order across every world of the process, so keys never collide between worlds.
uint32_t NextColliderSerial() {
  // The first serial handed out is 1, which leaves 0 to mean "none yet" in AddCollider.
  static uint32_t serial = 0;
  return ++serial;
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector2 Rotate(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// The smaller serial fills the high half, so both argument orders give one key: (7, 3) and (3, 7)
// both become 3 * 2^32 + 7. Sorting by key therefore orders pairs by their older collider first.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// The 2D pose of a transform: its position in the xy plane and its turn about z, taken from where
// its x axis points (scale left out, so a mirrored object keeps its angle).
struct Pose2 {
  Vector2 position;
  float angle = 0;  // radians
};
Pose2 PoseOf(const TransformPose& t) {
  Vector3 axis = t.rotation * Vector3::right();
  // An x axis that points straight along z has no direction in the plane; such a pose counts as
  // angle 0.
  float angle = (axis.x == 0.0f && axis.y == 0.0f) ? 0.0f : std::atan2(axis.y, axis.x);
  return {{t.position.x, t.position.y}, angle};
}
Pose2 PoseOf(const Transform& t) { return PoseOf(t.worldPose()); }
bool IsFinite(const Pose2& p) { return IsFinite(p.position) && std::isfinite(p.angle); }

// Box2D asserts on non-finite numbers: a body whose transform holds one leaves the simulation
// until the transform is finite again. `flagged` remembers that the error was written.
bool CheckPose(const Pose2& pose, bool& flagged, const GameObject& go) {
  bool finite = IsFinite(pose);
  if (!finite && !flagged)
    Log::Error(Str(go.name(),
                   ": the transform's position or rotation is not a finite number; "
                   "its physics body leaves the simulation until it is"));
  // Cleared again by a finite pose, so each new bad spell logs one error rather than one per step.
  flagged = !finite;
  return finite;
}

// Box2D's own filter is replaced by ShouldCollide, so a fixture's filter data is free to carry
// the layer it was built with: queries and the trigger pass test it without reaching the collider.
int LayerOf(const b2Fixture& f) { return f.GetFilterData().groupIndex; }
// A layer outside the table is stored as -1. Passes rejects it and the matrix lookup answers false
// for it, so such a fixture touches nothing and no query finds it.
int16 StoredLayer(int layer) {
  return static_cast<int16>(layer >= 0 && layer < Layers::COUNT ? layer : -1);
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Box2D asserts on polygons it cannot hull; check the same conditions first.
bool MakePolygon(const std::vector<b2Vec2>& points, b2PolygonShape& shape) {
  if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // Corners closer than half the slop are merged here before they are counted, because Box2D's
  // hull code welds them too and could be left with fewer than three.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> unique;
  for (const b2Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    bool duplicate = false;
    for (const b2Vec2& q : unique) duplicate |= b2DistanceSquared(p, q) < weld * weld;
    if (!duplicate) unique.push_back(p);
  }
  if (unique.size() < 3) return false;
  float twiceArea = 0;
  for (size_t i = 0; i < unique.size(); ++i)
    twiceArea += b2Cross(unique[i], unique[(i + 1) % unique.size()]);
  // The sum is twice the signed area, and its sign depends on the winding, hence the absolute
  // value. A right triangle with legs of 0.004 has an area of 8e-6, below the 1e-5 limit, and is
  // refused.
  if (std::fabs(twiceArea) * 0.5f < ConvexDecomposition2D::MIN_AREA) return false;
  shape.Set(unique.data(), static_cast<int32>(unique.size()));
  return true;
}

// Overlap of two fixtures on their bodies; circles against circles without the general test.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                   const b2Transform& xb) {
  if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle) {
    const auto& ca = static_cast<const b2CircleShape&>(a);
    const auto& cb = static_cast<const b2CircleShape&>(b);
    b2Vec2 d = b2Mul(xb, cb.m_p) - b2Mul(xa, ca.m_p);
    float r = ca.m_radius + cb.m_radius;
    // Squared lengths avoid a square root. The comparison is strict, so circles that exactly touch
    // do not overlap.
    return d.LengthSquared() < r * r;
  }
  return b2TestOverlap(&a, 0, &b, 0, xa, xb);
}
bool ShapesOverlap(b2Fixture& a, b2Fixture& b) {
  return ShapesOverlap(*a.GetShape(), a.GetBody()->GetTransform(), *b.GetShape(),
                       b.GetBody()->GetTransform());
}

template <typename F>
class RayCallback : public b2RayCastCallback {
 public:
  // Keeps a reference to the visitor, which must outlive the cast. What the visitor returns steers
  // Box2D: -1 ignores the fixture and 1 lets the ray go on at full length.
  explicit RayCallback(F& visit) : visit_(visit) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    return visit_(fixture, point, normal, fraction);
  }

 private:
  F& visit_;
};

}  // namespace

// Box2D's hooks. They only record (contacts) or answer (filter): never a body or fixture change.
class PhysicsWorld2D::Callbacks : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Callbacks(PhysicsWorld2D& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override { world_.OnBeginContact(*contact); }
  void EndContact(b2Contact* contact) override { world_.OnEndContact(*contact); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(*a, *b); }

 private:
  PhysicsWorld2D& world_;
};

// ---- lifetime ---------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(PhysicsSettings2D settings)
    : settings_(settings),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(ToB2(settings.gravity))) {
  // Both hooks are in place before the first body exists, so no contact can start unrecorded or
  // unfiltered.
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  // From here on this is the world Current() returns, until a newer one is made.
  LiveWorlds().push_back(this);
  engine_ = Engine::Current();
  if (engine_)
    engine_->AddSystem(this);
  else
    Log::Warning("PhysicsWorld2D: no engine is running; the world is only stepped by hand");
}

PhysicsWorld2D::~PhysicsWorld2D() {
  std::erase(LiveWorlds(), this);
  // The engine may have gone before this world, so the stored pointer is compared with the running
  // engine before it is used.
  if (engine_ && Engine::Current() == engine_) engine_->RemoveSystem(this);
  // Components outlive the world here: cut their links, so they never touch freed Box2D data.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->rigidbody_ = nullptr;
    c->ownBody_ = nullptr;
    c->fixtures_.clear();
    c->builtKey_.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
  // No contact report may reach this object while its world is being freed.
  world_->SetContactListener(nullptr);
  world_.reset();
}

// The newest world still alive. With A made before B the answer is B, and A again once B is
// destroyed.
PhysicsWorld2D* PhysicsWorld2D::Current() {
  auto& live = LiveWorlds();
  return live.empty() ? nullptr : live.back();
}

bool PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
  if (!settings_.SetLayerCollision(a, b, collide)) return false;
  RefilterAll();
  return true;
}

Result<void> PhysicsWorld2D::SetLayerCollision(std::string_view a, std::string_view b,
                                               bool collide) {
  Result<void> set = settings_.SetLayerCollision(a, b, collide);
  if (set) RefilterAll();
  return set;
}

// Refilter only marks contacts to be tested again through ShouldCollide at the next step. A
// contact that is now forbidden ends there and yields its exit in the usual way. Trigger pairs
// need no marking, because FindTriggerPairs reads the matrix at every step.
void PhysicsWorld2D::RefilterAll() {
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

int PhysicsWorld2D::bodyCount() const { return world_->GetBodyCount(); }

// ---- components joining and leaving ------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  VESTREL_ASSERT(!world_->IsLocked(), "colliders never join inside a Box2D callback");
  // A collider that already belongs to a world, this one or another, is left where it is.
  if (c.world_) return;
  c.world_ = this;
  // RemoveCollider keeps the serial, so a collider that leaves and joins again holds its old place
  // in pair and result order.
  if (c.serial_ == 0) c.serial_ = NextColliderSerial();
  colliders_.push_back(&c);
  Attach(c, FindRigidbodyFor(c, nullptr));
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  VESTREL_ASSERT(!world_->IsLocked(), "colliders never leave inside a Box2D callback");
  if (c.world_ != this) return;
  // Must run before Detach and while the pointers are valid: it drops the raw pointers held in
  // trigger pairs and contact records and owes the exits. The EndContact calls that Detach sets
  // off then find no record.
  EndContactsOf(c);
  Detach(c);
  std::erase(colliders_, &c);
  c.world_ = nullptr;
  c.builtKey_.clear();
}

void PhysicsWorld2D::ColliderChanged(Collider2D& c) {
  if (c.world_ == this) RefreshCollider(c);
}

void PhysicsWorld2D::AddRigidbody(Rigidbody2D& rb) {
  EnsureBody(rb);
  // Colliders below that were on their own bodies (or a body further up) move to this one.
  for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>()) {
    // Colliders that have not joined this world are skipped; AddCollider looks for their body when
    // they do. One with a nearer Rigidbody2D of its own stays on it.
    if (c->world_ != this) continue;
    Rigidbody2D* nearest = FindRigidbodyFor(*c, nullptr);
    if (nearest == c->rigidbody_) continue;
    Detach(*c);
    Attach(*c, nearest);
  }
}

// With `rebind` the colliders stay in the world and move to the next Rigidbody2D up their parents,
// or to bodies of their own; without it they leave the world too.
void PhysicsWorld2D::RemoveRigidbody(Rigidbody2D& rb, bool rebind) {
  VESTREL_ASSERT(!world_->IsLocked(), "bodies are never destroyed inside a Box2D callback");
  // A copy, because Detach erases entries from rb.colliders_ during the loop.
  std::vector<Collider2D*> attached = rb.colliders_;
  for (Collider2D* c : attached) {
    if (rebind) {
      Detach(*c);
      // rb is still among its object's components here, so the search has to skip it or it would
      // find the same body again.
      Attach(*c, FindRigidbodyFor(*c, &rb));
    } else {
      RemoveCollider(*c);
    }
  }
  // Comes after the colliders have moved off: DestroyBody frees the fixtures still on a body, and
  // their fixtures_ lists would then dangle.
  if (rb.body_) world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  rb.colliders_.clear();
  std::erase(bodies_, &rb);
}

void PhysicsWorld2D::EnsureBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  VESTREL_ASSERT(!world_->IsLocked(), "bodies are never made inside a Box2D callback");
  Pose2 pose = PoseOf(*rb.transform());
  bool finite = CheckPose(pose, rb.badPose_, *rb.gameObject());
  // A body is made even for a bad pose, at the origin and disabled, so rb.body_ exists and
  // SyncBody can enable it once the transform is finite.
  if (!finite) pose = {};
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position = ToB2(pose.position);
  def.angle = pose.angle;
  def.linearVelocity = ToB2(rb.velocity_);
  def.fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
  def.enabled = rb.simulated_ && rb.gameObject()->activeInHierarchy() && finite;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  // Two memories of the pose: transformPosition_ is what the transform last read, bodyPosition_
  // what Box2D last held. SyncBody compares the first to notice moves by game code, and WriteBack
  // compares the second to notice moves by the simulation. The angles work alike.
  rb.transformPosition_ = rb.bodyPosition_ = pose.position;
  rb.transformAngle_ = rb.bodyAngle_ = pose.angle;
  bodies_.push_back(&rb);
}

Rigidbody2D* PhysicsWorld2D::FindRigidbodyFor(const Collider2D& c, const Rigidbody2D* skip) const {
  // Runs for every collider at every step (objects may be moved to other parents), so it tests
  // reflected types rather than dynamic_cast.
  const TypeInfo& bodyType = Rigidbody2D::StaticType();
  // Starts at the collider's own object and climbs, so the nearest Rigidbody2D wins.
  for (const GameObject* go = c.gameObject(); go; go = go->parent())
    for (const auto& component : go->components())
      if (component.get() != skip && component->GetType().IsA(bodyType))
        return static_cast<Rigidbody2D*>(component.get());
  return nullptr;
}

void PhysicsWorld2D::Attach(Collider2D& c, Rigidbody2D* rb) {
  // A collider may join before its Rigidbody2D does; the body is then made here, and the later
  // EnsureBody call returns early.
  if (rb) EnsureBody(*rb);
  if (rb && rb->body_) {
    c.rigidbody_ = rb;
    rb->colliders_.push_back(&c);
  } else {
    Pose2 pose = PoseOf(*c.transform());
    bool finite = CheckPose(pose, c.badPose_, *c.gameObject());
    if (!finite) pose = {};
    b2BodyDef def;
    // Kinematic, so contacts never push it and gravity never moves it: it follows its transform
    // alone, through SyncTransforms.
    def.type = b2_kinematicBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.enabled = finite;
    c.ownBody_ = world_->CreateBody(&def);
  }
  BuildFixtures(c);
}

void PhysicsWorld2D::Detach(Collider2D& c) {
  // Fixtures go first, while BodyOf can still find their body through the links cleared below.
  // Contact records are left alone; a caller that wants them ended calls EndContactsOf beforehand.
  DestroyFixtures(c);
  if (c.ownBody_) world_->DestroyBody(c.ownBody_);
  c.ownBody_ = nullptr;
  if (c.rigidbody_) std::erase(c.rigidbody_->colliders_, &c);
  c.rigidbody_ = nullptr;
}

b2Body* PhysicsWorld2D::BodyOf(const Collider2D& c) const {
  return c.rigidbody_ ? c.rigidbody_->body_ : c.ownBody_;
}

// ---- shapes -------------------------------------------------------------------------------------

namespace {
// Where a collider's shape sits on its body: turned by `angle` and moved by `translation` after
// the object's own scale. Identity for a collider on the body's own object.
struct Placement {
  float angle = 0;
  Vector2 translation;
  Vector2 scale{1, 1};
};
Placement PlacementOf(const Collider2D& c) {
  Placement p;
  TransformPose world = c.transform()->worldPose();
  p.scale = {world.scale.x, world.scale.y};
  Rigidbody2D* rb = c.attachedRigidbody();
  // A collider on the body's own object, or without a Rigidbody2D, keeps angle 0 and no
  // translation. Otherwise its pose is expressed in the body's frame: for a body at (10, 0) turned
  // 90 degrees and a child at (10, 2) with the same turn, the angle is 0 and the translation (2,
  // 0), two units along the body's x axis.
  if (rb && rb->gameObject() != c.gameObject()) {
    Pose2 body = PoseOf(*rb->transform());
    Pose2 self = PoseOf(world);
    p.angle = self.angle - body.angle;
    p.translation = Rotate(self.position - body.position, -body.angle);
  }
  return p;
}
}  // namespace

// Gathers the numbers the fixtures are built from. Layer and trigger flag are kept apart from the
// key, since a layer change can be applied without a rebuild and a trigger change has to end
// contacts first.
void PhysicsWorld2D::ComputeKey(const Collider2D& c, std::vector<float>& key) const {
  Placement p = PlacementOf(c);
  key.clear();
  key.insert(key.end(), {p.angle, p.translation.x, p.translation.y, p.scale.x, p.scale.y,
                         c.offset_.x, c.offset_.y});
  c.AppendShapeKey(key);
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c) {
  VESTREL_ASSERT(!world_->IsLocked(), "fixtures are never made inside a Box2D callback");
  // The snapshot is taken before any shape can fail. RefreshCollider then sees no change at the
  // next step, and a bad shape is reported once per change rather than at every step.
  ComputeKey(c, c.builtKey_);
  c.builtLayer_ = c.gameObject()->layer();
  c.builtTrigger_ = c.isTrigger_;
  b2Body* body = BodyOf(c);
  if (!body) return;

  Placement place = PlacementOf(c);
  auto onBody = [&](Vector2 p) { return ToB2(place.translation + Rotate(p, place.angle)); };
  ColliderShapes2D shapes;
  c.BuildShapes(shapes, place.scale);

  b2FixtureDef def;
  def.isSensor = c.isTrigger_;
  // Box2D takes a fixture's mass as density times area, so at density 1 a 2 by 3 box adds 6 to a
  // dynamic body.
  def.density = 1.0f;
  def.filter.groupIndex = StoredLayer(c.builtLayer_);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto complain = [&](std::string_view what) {
    Log::Error(Str(c.gameObject()->name(), ": ", c.GetType().name(), " ", what,
                   "; that part of the shape is left out"));
  };

  for (const ColliderShapes2D::Circle& circle : shapes.circles) {
    b2Vec2 center = onBody(circle.center);
    // Written as a negated test so that a NaN radius fails along with zero and negative ones.
    if (!(circle.radius > 0.0f) || !std::isfinite(circle.radius) || !IsFinite(FromB2(center))) {
      complain("has a circle without a positive, finite radius or a finite centre");
      continue;
    }
    b2CircleShape shape;
    shape.m_p = center;
    shape.m_radius = circle.radius;
    def.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&def));
  }
  for (const std::vector<Vector2>& outline : shapes.polygons) {
    // The outline is split in the object's own axes, already scaled, and the pieces are then moved
    // onto the body. A mirroring scale that reverses the winding does no harm, as Split takes
    // either one.
    auto pieces = ConvexDecomposition2D::Split(outline);
    if (!pieces) {
      complain(pieces.errorMessage());
      continue;
    }
    for (const std::vector<Vector2>& piece : *pieces) {
      std::vector<b2Vec2> points;
      for (Vector2 p : piece) points.push_back(onBody(p));
      b2PolygonShape shape;
      if (!MakePolygon(points, shape)) {
        complain("has a piece too small for the physics engine");
        continue;
      }
      def.shape = &shape;
      // One fixture per convex piece, so a concave collider has several; contact counting and
      // queries have to merge them back into one collider.
      c.fixtures_.push_back(body->CreateFixture(&def));
    }
  }
  gridStale_ = true;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c) {
  VESTREL_ASSERT(!world_->IsLocked(), "fixtures are never destroyed inside a Box2D callback");
  b2Body* body = BodyOf(c);
  if (body)
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
  c.fixtures_.clear();
  // The grid stores raw fixture pointers, so after this it must be rebuilt before it is read
  // again.
  gridStale_ = true;
}

namespace {
// Keys compare by their bits, so a non-finite number (bad input, already logged) does not rebuild
// the shape at every step.
bool SameKey(const std::vector<float>& a, const std::vector<float>& b) {
  // By bits 0.0 and -0.0 differ, which costs no more than one extra rebuild.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
}  // namespace

void PhysicsWorld2D::RefreshCollider(Collider2D& c) {
  // Moved under another parent: the nearest Rigidbody2D may be another one now.
  Rigidbody2D* nearest = FindRigidbodyFor(c, nullptr);
  // The checks run from the widest change to the narrowest. Attach rebuilds the fixtures and takes
  // a new snapshot of key, layer and trigger flag, so nothing is left to compare after it.
  if (nearest != c.rigidbody_) {
    Detach(c);
    Attach(c, nearest);
    return;
  }
  if (c.isTrigger_ != c.builtTrigger_) {
    // A collider turning into a trigger (or back) ends its contacts of the other kind.
    EndContactsOf(c);
    DestroyFixtures(c);
    BuildFixtures(c);
    return;
  }
  ComputeKey(c, scratchKey_);
  // Contacts are not ended here, unlike for a trigger change. Destroying the fixtures lowers the
  // touching count and the new ones raise it again within the step; if they still touch,
  // SettleContacts reports neither an exit nor a second enter.
  if (!SameKey(scratchKey_, c.builtKey_)) {
    DestroyFixtures(c);
    BuildFixtures(c);
    return;
  }
  int layer = c.gameObject()->layer();
  if (layer != c.builtLayer_) {
    c.builtLayer_ = layer;
    for (b2Fixture* f : c.fixtures_) {
      b2Filter filter = f->GetFilterData();
      filter.groupIndex = StoredLayer(layer);
      f->SetFilterData(filter);  // refilters its contacts too
    }
  }
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld2D::SyncBody(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  VESTREL_ASSERT(!world_->IsLocked(), "bodies are never changed inside a Box2D callback");
  b2BodyType type = ToB2(rb.bodyType_);
  // A change of type makes Box2D drop the body's contacts, and they start again at the next step
  // if they are still allowed.
  if (body->GetType() != type) body->SetType(type);
  bool fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
  if (body->IsFixedRotation() != fixedRotation) body->SetFixedRotation(fixedRotation);
  Pose2 pose = PoseOf(*rb.transform());
  bool finite = CheckPose(pose, rb.badPose_, *rb.gameObject());
  bool enabled = rb.simulated_ && rb.gameObject()->activeInHierarchy() && finite;
  if (body->IsEnabled() != enabled) {
    // Ends contacts before Box2D destroys them, so the exits go to owed_ and the trigger pairs are
    // cleared as well.
    if (!enabled)
      for (Collider2D* c : rb.colliders_) EndContactsOf(*c);
    body->SetEnabled(enabled);
    gridStale_ = true;
  }
  // Compared with the transform as last read, not with the body, so only a move made by game code
  // teleports the body. When the transform is unchanged, the body keeps Box2D's full result.
  if (finite && (pose.position != rb.transformPosition_ || pose.angle != rb.transformAngle_)) {
    body->SetTransform(ToB2(pose.position), pose.angle);
    // SetTransform does not wake a sleeping body, and an object the game has moved must take part
    // in the next step.
    if (type != b2_staticBody) body->SetAwake(true);
    gridStale_ = true;
    rb.transformPosition_ = rb.bodyPosition_ = pose.position;
    rb.transformAngle_ = rb.bodyAngle_ = pose.angle;
  }
}

void PhysicsWorld2D::SyncTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D& c = *colliders_[i];
    // Nothing but this loop moves an own body, so its pose is compared directly and needs no
    // remembered copy as a Rigidbody2D does.
    if (b2Body* own = c.ownBody_) {
      Pose2 pose = PoseOf(*c.transform());
      bool finite = CheckPose(pose, c.badPose_, *c.gameObject());
      if (own->IsEnabled() != finite) {
        if (!finite) EndContactsOf(c);
        own->SetEnabled(finite);
        gridStale_ = true;
      }
      if (finite &&
          (FromB2(own->GetPosition()) != pose.position || own->GetAngle() != pose.angle)) {
        own->SetTransform(ToB2(pose.position), pose.angle);
        own->SetAwake(true);
        gridStale_ = true;
      }
    }
    RefreshCollider(c);
  }
}

void PhysicsWorld2D::FixedStep(float fixedDeltaTime) {
  // Refuses a nested call made while Box2D is stepping, and a time that is zero, negative or NaN.
  if (stepping_ || !(fixedDeltaTime > 0.0f)) return;
  SyncTransforms();

  // Box2D has no per-axis lock: hold frozen axes still across the step by hand.
  frozen_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    bool x = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool y = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    // Only enabled dynamic bodies are held. A kinematic body moves by the velocity it is given,
    // and the freeze flags do not stop that.
    if (!(x || y) || body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
    b2Vec2 v = body->GetLinearVelocity();
    body->SetLinearVelocity({x ? 0.0f : v.x, y ? 0.0f : v.y});
    frozen_.push_back({body, body->GetPosition().x, body->GetPosition().y, x, y});
  }

  stepping_ = true;
  world_->Step(fixedDeltaTime, settings_.velocityIterations, settings_.positionIterations);
  stepping_ = false;
  gridStale_ = true;

  // Contacts can still push a frozen axis during the step. A body with x frozen at 3 that ends at
  // 3.02 is put back to 3 with no x speed, while its y result stands.
  for (const Frozen& f : frozen_) {
    b2Vec2 p = f.body->GetPosition();
    b2Vec2 v = f.body->GetLinearVelocity();
    if (f.x) p.x = f.x0, v.x = 0;
    if (f.y) p.y = f.y0, v.y = 0;
    f.body->SetTransform(p, f.body->GetAngle());
    f.body->SetLinearVelocity(v);
  }
  // The order matters. Transforms are written first, so hooks see the new poses; events are queued
  // next from the settled bodies; hooks run last, since they may change anything the earlier
  // passes walk over.
  WriteBack();
  FindTriggerPairs();
  SettleContacts();
  Dispatch();
}

void PhysicsWorld2D::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    Vector2 position = FromB2(body->GetPosition());
    float angle = body->GetAngle();
    // A body that did not move, such as a sleeping one, leaves its transform untouched.
    if (position == rb->bodyPosition_ && angle == rb->bodyAngle_) continue;
    Transform* t = rb->transform();
    TransformPose before = t->worldPose();
    // Box2D knows no depth, so z keeps the value the game gave it.
    t->SetPosition({position.x, position.y, before.position.z});
    if (angle != rb->bodyAngle_ &&
        !HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezeRotation)) {
      // Turn about z only, keeping whatever tilt the transform has about x and y.
      float turn = (angle - rb->bodyAngle_) * RAD2DEG;
      // Only the change in angle is applied, in front of the old rotation. A body going from 0.5
      // to 0.6 radians turns the transform by 0.1 radians, about 5.73 degrees.
      t->SetRotation(Quaternion::AngleAxis(turn, Vector3::forward()) * before.rotation);
    }
    rb->bodyPosition_ = position;
    rb->bodyAngle_ = angle;
    // The pose is read back rather than assumed, because rounding in the transform may differ from
    // the body's numbers. SyncBody would otherwise take that difference for a move by the game,
    // then teleport and wake the body at every step.
    Pose2 written = PoseOf(*t);
    rb->transformPosition_ = written.position;
    rb->transformAngle_ = written.angle;
  }
}

bool PhysicsWorld2D::LayersCollide(const b2Fixture& a, const b2Fixture& b) const {
  return settings_.LayersCollide(LayerOf(a), LayerOf(b));
}

// Rebuilds the full set of overlapping trigger pairs from the body poses after the step, then
// compares it with the last step's set to tell enters, stays and exits apart.
void PhysicsWorld2D::FindTriggerPairs() {
  foundPairs_.clear();
  for (Collider2D* c : colliders_) {
    if (!c->builtTrigger_ || c->pendingDestroy()) continue;
    b2Body* body = BodyOf(*c);
    if (!body || !body->IsEnabled()) continue;
    for (b2Fixture* f : c->fixtures_) {
      auto visit = [&](b2Fixture* g) {
        // Box2D's data first (the other body, layer and shape); most candidates fail there.
        if (g->GetBody() == body || !LayersCollide(*f, *g) || !ShapesOverlap(*f, *g)) return;
        Collider2D* o = ColliderOf(g);
        if (!o || o->pendingDestroy()) return;
        // Between a trigger and a solid only the trigger searches, but two triggers would both
        // find the pair, so the one with the lower serial records it.
        if (o->builtTrigger_ && o->serial_ < c->serial_) return;  // that trigger finds this pair
        // Two colliders without a Rigidbody2D (scenery, areas) never report each other.
        if (!c->rigidbody_ && !o->rigidbody_) return;
        Collider2D* first = c->serial_ < o->serial_ ? c : o;
        Collider2D* second = first == c ? o : c;
        // Colliders with several fixtures can add the same pair more than once; the repeats are
        // dropped after the sort.
        foundPairs_.push_back({PairKey(c->serial_, o->serial_), first, second});
      };
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      QueryBox(box, visit);
    }
  }
  auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
  std::sort(foundPairs_.begin(), foundPairs_.end(), byKey);
  foundPairs_.erase(
      std::unique(foundPairs_.begin(), foundPairs_.end(),
                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
      foundPairs_.end());

  auto push = [&](EventKind kind, const TriggerPair& pair) {
    ContactEvent e{};
    e.kind = kind;
    e.a = Ref<Collider2D>(pair.a);
    e.b = Ref<Collider2D>(pair.b);
    events_.push_back(e);
  };
  // Walks two lists sorted by key side by side. With old keys {3, 5} and found keys {5, 8} it
  // queues an exit for 3, a stay for 5 and an enter for 8. An unsorted list would give false exits
  // and enters.
  size_t i = 0, j = 0;
  while (i < triggerPairs_.size() || j < foundPairs_.size()) {
    if (j == foundPairs_.size() ||
        (i < triggerPairs_.size() && triggerPairs_[i].key < foundPairs_[j].key)) {
      push(EventKind::TriggerExit, triggerPairs_[i++]);
    } else if (i == triggerPairs_.size() || foundPairs_[j].key < triggerPairs_[i].key) {
      push(EventKind::TriggerEnter, foundPairs_[j++]);
    } else {
      push(EventKind::TriggerStay, foundPairs_[j++]);
      ++i;
    }
  }
  // What was found becomes the set to compare with next time, already sorted, and the old buffer
  // is reused.
  triggerPairs_.swap(foundPairs_);
}

void PhysicsWorld2D::SettleContacts() {
  for (uint64_t key : dirtyContacts_) {
    auto it = contacts_.find(key);
    // The list can name a key whose record EndContactsOf erased, or name it twice if the contact
    // was then made anew. A missing or already settled record is passed over.
    if (it == contacts_.end() || !it->second.dirty) continue;
    ContactRecord& rec = it->second;
    rec.dirty = false;
    // Only the state at the end of the step counts. A contact that began and ended within it has
    // no touching fixtures and was never reported, so its record goes without an event; one that
    // broke and formed again stays reported and silent.
    bool touching = rec.touching > 0;
    if (touching && !rec.reported) {
      // A side already being destroyed never starts a contact; it leaves unreported.
      if (rec.a->pendingDestroy() || rec.b->pendingDestroy()) continue;
      rec.reported = true;
      ContactEvent e{};
      e.kind = EventKind::CollisionEnter;
      e.a = Ref<Collider2D>(rec.a);
      e.b = Ref<Collider2D>(rec.b);
      e.normal = rec.normal;
      e.relativeVelocity = rec.relativeVelocity;
      e.contactCount = rec.contactCount;
      e.points[0] = rec.points[0];
      e.points[1] = rec.points[1];
      events_.push_back(e);
    } else if (!touching) {
      if (rec.reported) {
        ContactEvent e{};
        e.kind = EventKind::CollisionExit;
        e.a = Ref<Collider2D>(rec.a);
        e.b = Ref<Collider2D>(rec.b);
        events_.push_back(e);
      }
      contacts_.erase(it);
    }
  }
  dirtyContacts_.clear();
}

void PhysicsWorld2D::EndContactsOf(Collider2D& c) {
  for (const TriggerPair& pair : triggerPairs_) {
    if (pair.a != &c && pair.b != &c) continue;
    ContactEvent e{};
    e.kind = EventKind::TriggerExit;
    e.a = Ref<Collider2D>(pair.a);
    e.b = Ref<Collider2D>(pair.b);
    // Exits are owed rather than sent, because the caller may be halfway through a change. They go
    // out first in the next Dispatch, or earlier through DeliverPendingOf.
    owed_.push_back(e);
  }
  std::erase_if(triggerPairs_, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    ContactRecord& rec = it->second;
    if (rec.a != &c && rec.b != &c) {
      ++it;
      continue;
    }
    // An exit is owed only where an enter was queued, which keeps the two paired.
    if (rec.reported) {
      ContactEvent e{};
      e.kind = EventKind::CollisionExit;
      e.a = Ref<Collider2D>(rec.a);
      e.b = Ref<Collider2D>(rec.b);
      owed_.push_back(e);
    }
    // Box2D's EndContact for these fixtures finds no record and is ignored.
    it = contacts_.erase(it);
  }
}

void PhysicsWorld2D::OnBeginContact(b2Contact& contact) {
  Collider2D* a = ColliderOf(contact.GetFixtureA());
  Collider2D* b = ColliderOf(contact.GetFixtureB());
  if (!a || !b || a == b) return;
  // The record's a is the collider with the lower serial, whichever way round Box2D names the
  // fixtures. When the two are exchanged, normal and velocity are negated to match.
  bool swapped = a->serial_ > b->serial_;
  if (swapped) std::swap(a, b);
  uint64_t key = PairKey(a->serial_, b->serial_);
  auto [it, inserted] = contacts_.try_emplace(key);
  ContactRecord& rec = it->second;
  if (inserted) {
    rec.a = a;
    rec.b = b;
  }
  // Box2D reports per pair of fixtures, so touching counts those pairs. A collider whose two
  // pieces both rest on one floor counts 2 and gets a single enter. The details kept are those of
  // the first fixture pair; a contact already reported does not overwrite them.
  if (rec.touching++ == 0 && !rec.reported) {
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    Vector2 normal = FromB2(manifold.normal);  // from fixture A toward fixture B
    rec.normal = swapped ? -normal : normal;
    rec.contactCount = std::clamp(contact.GetManifold()->pointCount, 0, 2);
    for (int i = 0; i < rec.contactCount; ++i) rec.points[i] = FromB2(manifold.points[i]);
    b2Body* bodyA = contact.GetFixtureA()->GetBody();
    b2Body* bodyB = contact.GetFixtureB()->GetBody();
    // B's velocity minus A's: with A at 3 and B at -2 along x this is -5, stored as 5 when the
    // sides were exchanged.
    Vector2 relative = FromB2(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
    rec.relativeVelocity = swapped ? -relative : relative;
  }
  if (!rec.dirty) {
    rec.dirty = true;
    dirtyContacts_.push_back(key);
  }
}

void PhysicsWorld2D::OnEndContact(b2Contact& contact) {
  Collider2D* a = ColliderOf(contact.GetFixtureA());
  Collider2D* b = ColliderOf(contact.GetFixtureB());
  if (!a || !b) return;
  auto it = contacts_.find(PairKey(a->serial_, b->serial_));
  if (it == contacts_.end()) return;
  ContactRecord& rec = it->second;
  // Only counts down; the record stays, since another fixture pair may still touch or begin again
  // within this step. SettleContacts decides once the step is over.
  if (rec.touching > 0) --rec.touching;
  if (!rec.dirty) {
    rec.dirty = true;
    dirtyContacts_.push_back(it->first);
  }
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture& fa, b2Fixture& fb) const {
  // Triggers are found by FindTriggerPairs, whatever the body types; Box2D handles solids only.
  if (fa.IsSensor() || fb.IsSensor()) return false;
  return LayersCollide(fa, fb);
}

// ---- hooks --------------------------------------------------------------------------------------

void PhysicsWorld2D::Dispatch() {
  // Hooks may end contacts (owing new exits to the next step) or disable colliders; they work on
  // this batch, taken out of the lists first: owed exits, then this step's exits, enters, stays.
  auto Rank = [](EventKind k) {
    if (k == EventKind::TriggerExit || k == EventKind::CollisionExit) return 0;
    return k == EventKind::TriggerStay ? 2 : 1;
  };
  std::vector<ContactEvent> batch;
  // Borrows the buffer kept from the last dispatch for its capacity and hands it back at the end.
  batch.swap(dispatching_);
  batch.clear();
  batch.insert(batch.end(), owed_.begin(), owed_.end());
  // One pass per rank keeps the queued order within each rank: stay, enter, exit comes out as
  // exit, enter, stay.
  for (int rank = 0; rank < 3; ++rank)
    for (const ContactEvent& e : events_)
      if (Rank(e.kind) == rank) batch.push_back(e);
  // Emptied before the first hook runs. An exit that a hook adds to owed_ then survives for the
  // next dispatch.
  owed_.clear();
  events_.clear();
  for (const ContactEvent& e : batch) {
    Deliver(e, true);
    Deliver(e, false);
  }
  batch.swap(dispatching_);
}

// Sends now the exits owed to or about this collider, without waiting for a step. They leave owed_
// before any hook runs, so Dispatch can't repeat them and hooks may add new ones.
void PhysicsWorld2D::DeliverPendingOf(Collider2D& c) {
  std::vector<ContactEvent> mine;
  std::erase_if(owed_, [&](const ContactEvent& e) {
    if (e.a.Get() != &c && e.b.Get() != &c) return false;
    mine.push_back(e);
    return true;
  });
  for (const ContactEvent& e : mine) {
    Deliver(e, true);
    Deliver(e, false);
  }
}

void PhysicsWorld2D::Deliver(const ContactEvent& e, bool toA) {
  Collider2D* self = (toA ? e.a : e.b).Get();
  Collider2D* other = (toA ? e.b : e.a).Get();
  // If either side no longer exists, neither hears of the event.
  if (!self || !other) return;
  GameObject* go = self->gameObject();
  // Asked again before every component, because any hook may destroy the receiver or its object.
  auto canReceive = [&] {
    return !self->pendingDestroy() && go && !go->pendingDestroy() && go->scene() &&
           !go->scene()->tearingDown();
  };
  // Every hook of the batch reaches a receiver that is not being destroyed, even when a hook
  // before it disabled either side: that side's exit follows at the next step, so each side
  // hears an exit only after its enter.
  if (!canReceive()) return;

  Collision2D collision;
  collision.collider = other;
  collision.otherCollider = self;
  // The stored normal points from a to b and each side hears it pointing toward itself: for a
  // crate a on ground b, a stored (0, -1) reaches the crate as (0, 1). The velocity is the other
  // side's minus the receiver's own. An exit carries only the two colliders.
  if (e.kind == EventKind::CollisionEnter) {
    // Stored as seen from a; turned round for b.
    collision.normal = toA ? -e.normal : e.normal;
    collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    collision.contactCount = e.contactCount;
    collision.points = {e.points[0], e.points[1]};
  }
  // Walk by index: hooks may add components. Stop once the receiver is being destroyed.
  const TypeInfo& behaviourType = Behaviour::StaticType();
  for (size_t i = 0; i < go->components().size() && canReceive(); ++i) {
    Component* component = go->components()[i].get();
    if (!component->GetType().IsA(behaviourType) || component->pendingDestroy()) continue;
    auto* behaviour = static_cast<Behaviour*>(component);
    switch (e.kind) {
      case EventKind::TriggerEnter: behaviour->OnTriggerEnter2D(other); break;
      case EventKind::TriggerStay: behaviour->OnTriggerStay2D(other); break;
      case EventKind::TriggerExit: behaviour->OnTriggerExit2D(other); break;
      case EventKind::CollisionEnter: behaviour->OnCollisionEnter2D(collision); break;
      case EventKind::CollisionExit: behaviour->OnCollisionExit2D(collision); break;
    }
  }
}

// ---- queries ------------------------------------------------------------------------------------

uint32_t PhysicsWorld2D::NextQueryStamp() {
  // A fresh number per query marks the colliders already found, with no set to fill or clear. When
  // the counter wraps to 0 all marks are reset, or a very old one could match and hide a collider.
  if (++queryStamp_ == 0) {
    for (Collider2D* c : colliders_) c->queryStamp_ = 0;
    queryStamp_ = 1;
  }
  return queryStamp_;
}

bool PhysicsWorld2D::Passes(const b2Fixture& f, uint32_t layerMask, bool includeTriggers) const {
  int layer = LayerOf(f);
  // The sign is tested first, as shifting by a negative count is undefined. With the default mask
  // ~(1u << 2), a fixture on layer 2 fails and one on layer 3 passes.
  if (layer < 0 || !((layerMask >> layer) & 1u)) return false;
  return includeTriggers || !f.IsSensor();
}

QueryGrid2D& PhysicsWorld2D::Grid() {
  // Rebuilt at most once per batch of changes; queries in between share it. Boxes come from the
  // bodies, so an object the game has moved since the last SyncTransforms is still found at its
  // old place.
  if (!gridStale_) return grid_;
  grid_.Clear();
  for (Collider2D* c : colliders_) {
    b2Body* body = BodyOf(*c);
    if (!body || !body->IsEnabled()) continue;
    for (b2Fixture* f : c->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      grid_.Add(f, {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y});
    }
  }
  grid_.Build();
  gridStale_ = false;
  return grid_;
}

template <typename F>
void PhysicsWorld2D::QueryBox(const b2AABB& box, F&& visit) {
  Grid().Query({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y}, visit);
}

// Every collider with a fixture in `box` that passes the mask and `overlaps`, once each (a
// collider may have several fixtures), in creation order so results never depend on the grid.
template <typename F>
void PhysicsWorld2D::CollectOverlaps(const b2AABB& box, uint32_t layerMask, bool includeTriggers,
                                     std::vector<Collider2D*>& found, F&& overlaps) {
  uint32_t stamp = NextQueryStamp();
  QueryBox(box, [&](b2Fixture* f) {
    if (!Passes(*f, layerMask, includeTriggers) || !overlaps(f)) return;
    Collider2D* c = ColliderOf(f);
    // Marked only after a fixture really overlaps, so a piece that misses does not hide a later
    // piece of the same collider that hits.
    if (!c || c->queryStamp_ == stamp) return;
    c->queryStamp_ = stamp;
    found.push_back(c);
  });
  std::sort(found.begin(), found.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius,
                                                          uint32_t layerMask,
                                                          bool includeTriggers) {
  std::vector<Collider2D*> found;
  found.reserve(8);
  // Zero is a valid radius; negative, NaN and infinite ones find nothing.
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !IsFinite(center)) return found;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  box.lowerBound = ToB2(center - Vector2{radius, radius});
  box.upperBound = ToB2(center + Vector2{radius, radius});
  CollectOverlaps(box, layerMask, includeTriggers, found, [&](b2Fixture* f) {
    return ShapesOverlap(circle, identity, *f->GetShape(), f->GetBody()->GetTransform());
  });
  return found;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  if (!IsFinite(point)) return nullptr;
  Collider2D* best = nullptr;
  b2AABB box;
  // The small box only picks candidates from the grid; TestPoint then decides on the exact point.
  box.lowerBound = ToB2(point - Vector2{1e-4f, 1e-4f});
  box.upperBound = ToB2(point + Vector2{1e-4f, 1e-4f});
  QueryBox(box, [&](b2Fixture* f) {
    if (!Passes(*f, layerMask, includeTriggers) || !f->TestPoint(ToB2(point))) return;
    Collider2D* c = ColliderOf(f);
    // Where colliders are stacked, the one with the lowest serial wins, so the answer does not
    // depend on the grid's visiting order.
    if (c && (!best || c->serial_ < best->serial_)) best = c;
  });
  return best;
}

namespace {
b2PolygonShape QueryBoxShape(Vector2 size) {
  // A box of no size still finds what lies under its centre.
  float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f);
  // Half extents, with the sign dropped: a size of (2, -4) gives 1 by 2.
  float hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy);
  return shape;
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size,
                                                       float angleDegrees, uint32_t layerMask,
                                                       bool includeTriggers) {
  std::vector<Collider2D*> found;
  if (!IsFinite(center) || !IsFinite(size) || !std::isfinite(angleDegrees)) return found;
  b2PolygonShape shape = QueryBoxShape(size);
  b2Transform xf(ToB2(center), b2Rot(angleDegrees * DEG2RAD));
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  CollectOverlaps(box, layerMask, includeTriggers, found, [&](b2Fixture* f) {
    return b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
  });
  return found;
}

namespace {
// Keeps the nearest hit per collider.
void KeepNearest(std::vector<RaycastHit2D>& hits, const RaycastHit2D& hit) {
  for (RaycastHit2D& h : hits)
    if (h.collider == hit.collider) {
      // On equal distance the hit found first stays.
      if (hit.distance < h.distance) h = hit;
      return;
    }
  hits.push_back(hit);
}
}  // namespace

std::vector<RaycastHit2D> PhysicsWorld2D::BoxCastAll(Vector2 origin, Vector2 size,
                                                     float angleDegrees, Vector2 direction,
                                                     float distance, uint32_t layerMask,
                                                     bool includeTriggers) {
  std::vector<RaycastHit2D> hits;
  if (!IsFinite(origin) || !IsFinite(size) || !IsFinite(direction) ||
      !std::isfinite(angleDegrees) || std::isnan(distance))
    return hits;
  Vector2 dir = direction.normalized();
  // Without a direction, or with a negative distance, the cast becomes a plain overlap test at the
  // origin.
  if (dir == Vector2::zero() || distance < 0.0f) distance = 0.0f;
  distance = std::min(distance, MAX_CAST_DISTANCE);
  Vector2 travel = dir * distance;

  b2PolygonShape shape = QueryBoxShape(size);
  b2Transform start(ToB2(origin), b2Rot(angleDegrees * DEG2RAD));
  b2Transform end(ToB2(origin + travel), start.q);
  b2AABB box, endBox;
  shape.ComputeAABB(&box, start, 0);
  shape.ComputeAABB(&endBox, end, 0);
  // The box around both ends also encloses the path between them, since the shape slides in a
  // straight line without turning.
  box.Combine(endBox);
  b2DistanceProxy castProxy;
  castProxy.Set(&shape, 0);

  QueryBox(box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!c || !Passes(*f, layerMask, includeTriggers)) return;
    const b2Transform& bodyXf = f->GetBody()->GetTransform();
    RaycastHit2D hit;
    hit.collider = c;
    // A shape already overlapped at the start has no surface point of entry, so the hit takes the
    // origin and the reverse of the travel direction, and keeps its default fraction and distance.
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, start, bodyXf)) {
      hit.point = origin;
      hit.normal = -dir;
      KeepNearest(hits, hit);
      return;
    }
    if (distance <= 0.0f) return;
    b2ShapeCastInput input;
    input.proxyA.Set(f->GetShape(), 0);
    input.proxyB = castProxy;
    input.transformA = bodyXf;
    input.transformB = start;
    input.translationB = ToB2(travel);
    b2ShapeCastOutput output;
    if (!b2ShapeCast(&output, &input) || output.lambda > 1.0f) return;
    hit.point = FromB2(output.point);
    hit.normal = FromB2(output.normal);
    hit.fraction = output.lambda;
    // lambda is the share of the travel made before contact: 0.25 of a cast of 8 is a distance of
    // 2.
    hit.distance = output.lambda * distance;
    KeepNearest(hits, hit);
  });
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    // Equal distances fall back to serials, so the order is the same on every run of the query.
    return a.collider->serial_ < b.collider->serial_;
  });
  return hits;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                     uint32_t layerMask, bool includeTriggers) {
  std::vector<RaycastHit2D> hits =
      RaycastAll(origin, direction, distance, layerMask, includeTriggers);
  // The list is sorted by distance, so its front is the nearest hit.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, uint32_t layerMask,
                                                     bool includeTriggers) {
  std::vector<RaycastHit2D> hits;
  Vector2 dir = direction.normalized();
  // Box2D asserts on a ray without length, so a zero direction or distance returns early.
  // BoxCastAll differs here: it still tests the starting place.
  if (!IsFinite(origin) || !IsFinite(direction) || dir == Vector2::zero() || !(distance > 0.0f))
    return hits;
  distance = std::min(distance, MAX_CAST_DISTANCE);
  auto visit = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    Collider2D* c = ColliderOf(f);
    if (!c || !Passes(*f, layerMask, includeTriggers)) return -1.0f;  // pass through
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * distance;
    KeepNearest(hits, hit);
    // Returning the fraction instead would shorten the ray to this hit and lose the colliders
    // behind it.
    return 1.0f;  // go on to the end of the ray
  };
  RayCallback<decltype(visit)> callback(visit);
  // Goes through Box2D's own tree rather than the grid. A shape that contains the origin is not
  // reported, as Box2D's ray test finds no entry point from inside.
  world_->RayCast(&callback, ToB2(origin), ToB2(origin + dir * distance));
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial_ < b.collider->serial_;
  });
  return hits;
}

}  // namespace engine
