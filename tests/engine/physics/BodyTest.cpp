/*
 * Tests how Rigidbody2D and collider components map onto bodies in the physics world, and how
 * poses travel between transforms and that world. A test builds objects with the fixture's
 * helpers, steps the engine, then compares the contact journal, point and circle queries, or
 * transforms with worked-out positions. Transforms changed by code reach physics at the next step
 * or on SyncTransforms, while collider setters apply at once, so where a step stands in a test is
 * part of what it checks. The last tests cover a missing or ended world and numbers that are not
 * finite.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vector2;
using engine::Vector3;

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ADynamicBallHitsAWallAndWritesItsPoseBack) {
  GameObject* wall = Make("Wall", 3);
  auto* box = wall->AddComponent<engine::BoxCollider2D>();
  // Centred at x = 3 and 1 wide, the wall has its near face at 2.5, so a ball of radius 0.5 comes
  // to rest with its centre at 2.
  box->SetSize({1, 10});
  GameObject* ball = Make("Ball", 0);
  // Physics is flat, so a depth of 7 shows whether writing the pose back leaves z alone.
  ball->transform()->SetPosition({0, 0, 7});
  Circle(ball, 0.5f);
  Rigidbody2D* rb = Body(ball);
  rb->SetVelocity({10, 0});

  Lines enter;
  // At 10 units a second and 0.02 s a step the ball covers 0.2 per step, so the 2 units to the
  // wall take about 10 steps; 30 leaves room.
  for (int i = 0; i < 30 && enter.empty(); ++i) enter = WithoutStays(StepAndTake());
  EXPECT_EQ(enter, (Lines{"Wall.CollisionEnter Ball", "Ball.CollisionEnter Wall"}));
  // A reference into the component, not a copy: the exit further down overwrites the same record.
  const engine::Collision2D& seen = ball->GetComponent<ContactLog>()->lastCollision;
  // From the ball's side, collider is the one it hit and otherCollider is its own.
  EXPECT_EQ(seen.collider, box);
  EXPECT_EQ(seen.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(seen.gameObject(), wall);
  EXPECT_EQ(seen.rigidbody(), nullptr) << "the wall has no Rigidbody2D";
  EXPECT_NEAR(seen.normal.x, -1.0f, 1e-3f) << "the ball is pushed back, away from the wall";
  // The other body's velocity minus the ball's own: 0 - 10 = -10.
  EXPECT_NEAR(seen.relativeVelocity.x, -10.0f, 0.5f);
  EXPECT_GE(seen.contactCount, 1);
  EXPECT_NEAR(wall->GetComponent<ContactLog>()->lastCollision.normal.x, 1.0f, 1e-3f);

  Vector3 p = ball->transform()->position();
  EXPECT_NEAR(p.x, 2.0f, 0.05f) << "stopped at the wall's face";
  EXPECT_EQ(p.z, 7.0f) << "depth is the transform's own";

  rb->SetVelocity({-10, 0});
  Lines exit;
  for (int i = 0; i < 10 && exit.empty(); ++i) exit = WithoutStays(StepAndTake());
  EXPECT_EQ(exit, (Lines{"Wall.CollisionExit Ball", "Ball.CollisionExit Wall"}));
  // An exit reports no contact points, as the shapes have parted.
  EXPECT_EQ(ball->GetComponent<ContactLog>()->lastCollision.contactCount, 0);
}

TEST_F(BodyTest, SolidContactsNeedADynamicBody) {
  struct Case {
    RigidbodyType2D a, b;
    bool touch;
  };
  const Case cases[] = {
      {RigidbodyType2D::Dynamic, RigidbodyType2D::Dynamic, true},
      {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, true},
      {RigidbodyType2D::Static, RigidbodyType2D::Dynamic, true},
      {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
      {RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false},
  };
  // The centres are 0.8 apart and the radii add up to 1, so the circles overlap from the start and
  // only the body types decide whether contact hooks run.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.a) << " vs " << static_cast<int>(c.b));
    GameObject* a = Make("A", 0);
    Circle(a, 0.5f);
    Body(a, c.a);
    GameObject* b = Make("B", 0.8f);
    Circle(b, 0.5f);
    Body(b, c.b);
    // Stays are not filtered out here, so a journal line of any kind counts as touching.
    EXPECT_EQ(!StepAndTake().empty(), c.touch);
    engine::Destroy(a);
    engine::Destroy(b);
    // Destroy takes effect during a step; without this one, the pair would still be standing where
    // the next case places its own.
    engine.Step();
  }
}

TEST_F(BodyTest, TheLayerMatrixLetsSolidBodiesThrough) {
  ASSERT_TRUE(engine::Layers::Define(10, "Ghosts"));
  GameObject* wall = Make("Wall", 0);
  wall->SetLayer(10);
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 10});
  // The ball's edge is at 0.9 - 0.5 = 0.4 and the wall's at 0.5, so they touch without having to
  // move.
  GameObject* ball = Make("Ball", 0.9f);
  Circle(ball, 0.5f);
  Body(ball);
  EXPECT_EQ(WithoutStays(StepAndTake()),
            (Lines{"Wall.CollisionEnter Ball", "Ball.CollisionEnter Wall"}));
  // Forbidding the pair ends the contact that is there, at the next step.
  ASSERT_TRUE(world.SetLayerCollision(0, 10, false));
  EXPECT_EQ(WithoutStays(StepAndTake()),
            (Lines{"Wall.CollisionExit Ball", "Ball.CollisionExit Wall"}));
  ball->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
  // 20 steps are 0.4 s, enough for about 4 units: from 0.9 to near -3.1, well past the wall.
  engine.StepFrames(20);
  // StepAndTake left the journal empty, so this covers the hooks of all 20 frames, stays included.
  EXPECT_TRUE(Journal().empty());
  EXPECT_LT(ball->transform()->position().x, -2.0f) << "it went through the wall";
}

TEST_F(BodyTest, AColliderWithoutABodyFollowsItsTransform) {
  GameObject* post = Make("Post", 0);
  Circle(post, 0.5f);
  // attachedRigidbody names a Rigidbody2D component, so it is null here although the world holds a
  // body for the collider.
  EXPECT_EQ(post->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(world.bodyCount(), 1) << "a kinematic body of its own";
  MoveTo(post, 5, 2);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 2}), nullptr) << "moved by code: synced at the step";
  world.SyncTransforms();
  EXPECT_NE(Physics2D::OverlapPoint({5, 2}), nullptr) << "or when asked";
  MoveTo(post, -3, 1);
  engine.Step();
  EXPECT_NE(Physics2D::OverlapPoint({-3, 1}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 2}), nullptr);
  // It pushes a dynamic body it is moved into, and is not pushed itself.
  GameObject* crate = Make("Crate", 0);
  Circle(crate, 0.5f);
  Body(crate);
  engine.Step();
  // The post advances from -3 to -0.5 in quarter units. It meets the crate at -1, where the
  // centres are 1 apart, and must have pushed it to about 0.5 by the end.
  for (int i = 0; i <= 10; ++i) {
    MoveTo(post, -3.0f + 0.25f * static_cast<float>(i), 0);
    engine.Step();
  }
  // A contact must not write back into the transform of a collider without a Rigidbody2D, so the
  // post stands exactly where code put it.
  EXPECT_NEAR(post->transform()->position().x, -0.5f, 1e-5f);
  EXPECT_GT(crate->transform()->position().x, 0.4f);
}

TEST_F(BodyTest, AKinematicBodyMovedByCodeCarriesItsColliders) {
  GameObject* missile = Make("Missile", 0);
  Rigidbody2D* rb = Body(missile, RigidbodyType2D::Kinematic);
  GameObject* tip = missile->CreateChild("Tip");
  tip->transform()->SetLocalPosition({1, 0, 0});
  Circle(tip, 0.2f, true);
  EXPECT_EQ(tip->GetComponent<Collider2D>()->attachedRigidbody(), rb);
  // A quarter turn takes the tip's local (1, 0) to (0, 1), so with the missile at (4, 4) it lies
  // at (4, 5); unturned it would be at (5, 4).
  missile->transform()->SetEulerAngles({0, 0, 90});
  MoveTo(missile, 4, 4);
  engine.Step();
  EXPECT_NE(Physics2D::OverlapPoint({4, 5}), nullptr) << "the tip turned with its parent";
  EXPECT_EQ(Physics2D::OverlapPoint({5, 4}), nullptr);
  // Moving the child alone moves its shape on the body.
  tip->transform()->SetLocalPosition({2, 0, 0});
  engine.Step();
  EXPECT_NE(Physics2D::OverlapPoint({4, 6}), nullptr);
  EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(BodyTest, ConstraintsHoldFrozenAxesAgainstContacts) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xMoves, yMoves;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, true, true},
      {RigidbodyConstraints2D::FreezePositionX, false, true},
      {RigidbodyConstraints2D::FreezePositionY, true, false},
      {RigidbodyConstraints2D::FreezePosition, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    // A kinematic pusher drives diagonally into the unit.
    GameObject* unit = Make("Unit", 0);
    Circle(unit, 0.5f);
    Rigidbody2D* rb = Body(unit);
    // Rotation is frozen in each case as well, so that an off-centre push cannot turn the unit and
    // the angle check below holds throughout.
    rb->SetConstraints(c.constraints | RigidbodyConstraints2D::FreezeRotation);
    GameObject* pusher = Make("Pusher", -1.5f, -1.5f);
    Circle(pusher, 0.5f);
    Body(pusher, RigidbodyType2D::Kinematic)->SetVelocity({3, 3});
    // 40 steps are 0.8 s, so the pusher travels 2.4 on both axes, from (-1.5, -1.5) to (0.9, 0.9),
    // straight through the unit's starting place.
    engine.StepFrames(40);
    Vector3 p = unit->transform()->position();
    // A frozen axis must stay within 0.1 of zero and a free one must leave that band, so one
    // comparison tests both directions.
    EXPECT_EQ(std::fabs(p.x) > 0.1f, c.xMoves) << p.x;
    EXPECT_EQ(std::fabs(p.y) > 0.1f, c.yMoves) << p.y;
    EXPECT_NEAR(unit->transform()->eulerAngles().z, 0.0f, 1e-3f);
    engine::Destroy(unit);
    engine::Destroy(pusher);
    engine.Step();
  }
}

TEST_F(BodyTest, ADynamicBodyTurnsItsTransformAboutZ) {
  GameObject* wheel = Make("Wheel", 0);
  auto* box = wheel->AddComponent<engine::BoxCollider2D>();
  box->SetSize({1, 1});
  Rigidbody2D* rb = Body(wheel);
  ASSERT_NE(rb, nullptr);
  // Pushed off centre by a kinematic bar, it spins.
  GameObject* bar = Make("Bar", -2, 0.4f);
  auto* barBox = bar->AddComponent<engine::BoxCollider2D>();
  barBox->SetSize({1, 0.2f});
  Body(bar, RigidbodyType2D::Kinematic)->SetVelocity({4, 0});
  // The gap between bar and wheel is 1 unit, closed after 0.25 s at speed 4; the rest of the 0.6 s
  // turns the wheel.
  engine.StepFrames(30);
  EXPECT_GT(std::fabs(wheel->transform()->eulerAngles().z), 1.0f);
  EXPECT_NEAR(wheel->transform()->eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, CollidersMoveToABodyAddedLaterAndBackWhenItGoes) {
  GameObject* unit = Make("Unit", 0);
  Collider2D* col = Circle(unit, 0.5f);
  GameObject* child = unit->CreateChild("Hand");
  child->transform()->SetLocalPosition({1, 0, 0});
  Collider2D* hand = Circle(child, 0.2f);
  // With no Rigidbody2D above them, parent and child colliders have a body each.
  EXPECT_EQ(world.bodyCount(), 2);

  Rigidbody2D* rb = Body(unit, RigidbodyType2D::Kinematic);
  EXPECT_EQ(col->attachedRigidbody(), rb);
  EXPECT_EQ(hand->attachedRigidbody(), rb);
  EXPECT_EQ(world.bodyCount(), 1);
  rb->SetVelocity({0, 5});
  engine.StepFrames(10);
  // 10 steps of 0.02 s at speed 5 make 1 unit, which also carries the hand from (1, 0) to (1, 1).
  EXPECT_NEAR(unit->transform()->position().y, 1.0f, 1e-3f);
  EXPECT_NE(Physics2D::OverlapPoint({1, 1}), nullptr) << "the hand rides on the body";

  // Destroys the component alone; the unit and both colliders live on and need somewhere to go.
  engine::Destroy(rb);
  engine.Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  EXPECT_EQ(world.bodyCount(), 2) << "each back on a body of its own";
  // The circle reaches both (0, 1) and (1, 1), so finding two shows the colliders kept their
  // places when the shared body went.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 1}, 1.0f).size(), 2u);
}

TEST_F(BodyTest, ACollidersBodyFollowsItsObjectToANewParent) {
  GameObject* unit = Make("Unit", 0);
  Rigidbody2D* rb = Body(unit, RigidbodyType2D::Kinematic);
  GameObject* shot = unit->CreateChild("Shot");
  shot->transform()->SetLocalPosition({1, 0, 0});
  Collider2D* collider = Circle(shot, 0.2f, true);
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  // Fired: detached, keeping its place, and moved on by code while the unit walks away.
  shot->transform()->SetParent(nullptr);
  rb->SetVelocity({0, -5});
  MoveTo(shot, 3, 0);
  engine.StepFrames(5);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "a body of its own now";
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), collider);
  // In 5 steps the unit moves down 0.5, so (1, -0.5) is where the shot would be had it still been
  // riding along.
  EXPECT_EQ(Physics2D::OverlapPoint({1, -0.5f}), nullptr);
  // Put back under the unit, it rides on the unit's body again.
  shot->transform()->SetParent(unit->transform(), false);
  engine.Step();
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(BodyTest, ShapesFollowTheObjectsScale) {
  GameObject* unit = Make("Unit", 0);
  Collider2D* circle = Circle(unit, 0.5f);
  circle->SetOffset({1, 0});
  // The offset becomes (-2, 0) and the radius 1, so the circle covers x from -3 to -1. Ignoring
  // the sign would put it at 1 to 3, which the probe at 1.5 rules out.
  unit->transform()->SetLocalScale({-2, 2, 1});  // facing left, twice the size
  engine.Step();
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-2.9f, 0}), circle) << "offset mirrored, radius doubled";
  EXPECT_EQ(Physics2D::OverlapPoint({-3.1f, 0}), nullptr);
}

TEST_F(BodyTest, FieldChangesTakeEffectWithoutTheSetters) {
  // Templates, loaders and animation tracks write fields through reflection.
  GameObject* unit = Make("Unit", 0);
  engine::CircleCollider2D* circle = Circle(unit, 0.5f);
  const engine::FieldInfo* radius = circle->GetType().FindField("radius");
  ASSERT_NE(radius, nullptr);
  ASSERT_TRUE(radius->Set(static_cast<engine::Object*>(circle), 2.0f));
  // The written value is stored, but the shape still has radius 0.5 until a step notices the
  // change.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  engine.Step();
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), circle);
  circle->SetRadius(1.0f);
  // 1.5 lies inside radius 2 and outside radius 1, so the same point shows both changes.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr) << "setters apply at once";
}

TEST_F(BodyTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
  std::unique_ptr<GameObject> tpl = GameObject::CreateTemplate("Unit");
  auto* rb = tpl->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
  auto* cap = tpl->AddComponent<engine::CapsuleCollider2D>();
  cap->SetSize({1, 2});
  cap->SetIsTrigger(true);
  // The test owns the template through the pointer; its components can be set up in full without a
  // body being made.
  EXPECT_EQ(world.bodyCount(), 0) << "templates take no part in physics";
  GameObject* a = engine::Instantiate(*tpl, Vector3{-5, 0, 0}, engine::Quaternion::identity());
  GameObject* b = engine::Instantiate(*tpl, Vector3{5, 0, 0}, engine::Quaternion::identity());
  EXPECT_EQ(world.bodyCount(), 2);
  auto* copy = a->GetComponent<engine::CapsuleCollider2D>();
  EXPECT_TRUE(copy->isTrigger());
  EXPECT_EQ(copy->size(), (Vector2{1, 2}));
  EXPECT_EQ(a->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
  // The capsule is 2 tall, so its top is at y = 1 and 0.9 is just inside; a copy that lost its
  // size or place would miss.
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 0.9f}), copy);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0.9f}), b->GetComponent<Collider2D>());
}

TEST_F(BodyTest, ShapesPhysicsCannotHoldAreLeftOutWithAnError) {
  // Must exist before the shapes are set, to catch an error logged by a setter as well as one
  // logged in a step.
  engine::LogCapture log;
  GameObject* go = Make("Odd", 0);
  auto* flat = go->AddComponent<engine::PolygonCollider2D>();
  flat->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  auto* crossed = go->AddComponent<engine::PolygonCollider2D>();
  crossed->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 1}});
  auto* tiny = go->AddComponent<engine::BoxCollider2D>();
  tiny->SetSize({0.001f, 0.001f});
  Collider2D* none = Circle(go, -1);
  engine.StepFrames(2);
  EXPECT_TRUE(log.Contains("Odd: PolygonCollider2D polygon has fewer than three distinct corners"));
  EXPECT_TRUE(log.Contains("Odd: PolygonCollider2D polygon outline crosses itself"));
  EXPECT_TRUE(log.Contains("Odd: BoxCollider2D"));
  EXPECT_TRUE(log.Contains("Odd: CircleCollider2D has a circle without a positive"));
  // The circle is wide enough to reach any of the four shapes, so an empty answer shows that none
  // got in.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 3).empty());
  // Fixing the field brings the shape in.
  none->GetComponent<engine::CircleCollider2D>()->SetRadius(1);
  // Exactly one: the mended circle is found while the other three are still left out.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 3).size(), 1u);
}

TEST(BodyWorldLifetime, CollidersOutlivingTheWorldStayOutOfPhysics) {
  engine::testing::TestEngine engine;
  // Held by pointer, unlike the fixture's world, so that the test can end it while the objects
  // live.
  auto world = std::make_unique<engine::PhysicsWorld2D>();
  GameObject* unit = GameObject::Create("Unit");
  unit->AddComponent<Rigidbody2D>();
  auto* circle = unit->AddComponent<engine::CircleCollider2D>();
  engine.Step();
  world.reset();
  // Ending the world must release its colliders; the setters, steps and destruction that follow
  // then run on components with no world behind them.
  EXPECT_FALSE(circle->isInSimulation());
  circle->SetRadius(3);
  unit->GetComponent<Rigidbody2D>()->SetSimulated(false);
  engine.Step();
  engine::Destroy(unit);
  engine.Step();
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5).empty());
}

TEST(BodyWorldLifetime, ACollidersWithoutAWorldLogsAndStaysInert) {
  engine::testing::TestEngine engine;
  engine::LogCapture log;
  GameObject* unit = GameObject::Create("Lonely");
  auto* circle = unit->AddComponent<engine::CircleCollider2D>();
  // The error comes from adding the component, before any step.
  EXPECT_TRUE(log.Contains("Lonely: CircleCollider2D has no physics world to join"));
  EXPECT_FALSE(circle->isInSimulation());
  engine.Step();
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST_F(BodyTest, NonFiniteNumbersNeverReachBox2D) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  engine::LogCapture log;
  GameObject* unit = Make("Unit", 0);
  Rigidbody2D* rb = Body(unit);
  Circle(unit, 0.5f);
  GameObject* post = Make("Post", 3);
  Circle(post, 0.5f);
  GameObject* born = GameObject::Create("Born");
  // Set before the collider and body are added, so this object has no good pose for physics to
  // fall back on, unlike the post.
  born->transform()->SetPosition({nan, 0, 0});
  Circle(born, 0.5f);
  Body(born);

  rb->SetVelocity({nan, 1});
  MoveTo(post, inf, 0);
  engine.StepFrames(2);
  EXPECT_TRUE(log.Contains("Unit: SetVelocity"));
  EXPECT_TRUE(log.Contains("Post: the transform's position or rotation is not a finite number"));
  EXPECT_TRUE(log.Contains("Born: the transform's position or rotation is not a finite number"));
  // The velocity is refused as a whole: the finite y of 1 is dropped together with the bad x.
  EXPECT_EQ(rb->velocity(), (Vector2{0, 0})) << "the bad velocity was refused";
  // Asks at the post's last good place, where a shape left behind would still be found.
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr) << "the post left the simulation";
  EXPECT_FALSE(post->GetComponent<Collider2D>()->isInSimulation());
  // Good numbers again: everything follows once more.
  MoveTo(post, -3, 0);
  born->transform()->SetPosition({6, 0, 0});
  // Finite transforms are enough to bring both back at a step; no component has to be added again.
  engine.Step();
  EXPECT_NE(Physics2D::OverlapPoint({-3, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({6, 0}), nullptr);
}

}  // namespace
}  // namespace physicstest
