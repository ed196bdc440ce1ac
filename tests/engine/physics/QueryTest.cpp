/*
 * Tests the Physics2D queries: overlaps, box casts and rays, with their layer masks, trigger
 * choice, order of results and distances. Most tests place circles and boxes at known spots and
 * compare the names found with a list worked out by hand; one compares many random circle queries
 * with plain distance arithmetic. Changes made through setters must show in the next query without
 * a step, while moved transforms need a step or SyncTransforms first. Bad input or a missing world
 * must give empty answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::RigidbodyType2D;
using engine::Vector2;

class QueryTest : public PhysicsTest {
 protected:
  // Keeps the order of the query, so comparing name lists also checks the order of the results.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (Collider2D* c : colliders) out.push_back(c->gameObject()->name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit2D& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
  }
};

TEST_F(QueryTest, LayerMasksAndTriggerChoiceSelectWhatQueriesFind) {
  ASSERT_TRUE(engine::Layers::Define(8, "Maids"));
  ASSERT_TRUE(engine::Layers::Define(9, "Nurses"));
  // Four colliders around the origin: a maid, a nurse, a nurse's trigger and one on the
  // built-in "Ignore Raycast" layer. The collision matrix keeps maids and nurses apart; queries
  // do not use it.
  ASSERT_TRUE(world.SetLayerCollision("Maids", "Nurses", false));
  struct Placed {
    const char* name;
    const char* layer;
    float x;
    bool trigger;
  };
  for (const Placed& p :
       {Placed{"Maid", "Maids", -0.6f, false}, Placed{"Nurse", "Nurses", 0.6f, false},
        Placed{"NurseAura", "Nurses", 0.0f, true},
        Placed{"Hidden", "Ignore Raycast", 0.0f, false}}) {
    GameObject* go = Make(p.name, p.x);
    go->SetLayer(engine::Layers::NameToLayer(p.layer));
    Circle(go, 0.5f, p.trigger);
    Body(go, RigidbodyType2D::Kinematic);
  }
  const uint32_t maids = engine::Layers::GetMask({"Maids"});
  const uint32_t nurses = engine::Layers::GetMask({"Nurses"});
  struct Case {
    const char* name;
    uint32_t mask;
    bool triggers;
    std::vector<std::string> circle;  // radius 2 around the origin
    std::string point;                // at (0.6, 0)
  };
  // Names are listed in the order the objects were made, and the comparison holds the queries to
  // it. Only the nurse covers (0.6, 0): the two circles at the origin end at 0.5 and the maid's at
  // -0.1.
  const Case cases[] = {
      {"default mask",
       Physics2D::DEFAULT_RAYCAST_LAYERS,
       true,
       {"Maid", "Nurse", "NurseAura"},
       "Nurse"},
      {"all layers",
       Physics2D::ALL_LAYERS,
       true,
       {"Maid", "Nurse", "NurseAura", "Hidden"},
       "Nurse"},
      {"maids only", maids, true, {"Maid"}, ""},
      {"nurses only", nurses, true, {"Nurse", "NurseAura"}, "Nurse"},
      {"nurses without triggers", nurses, false, {"Nurse"}, "Nurse"},
      {"maids and nurses", maids | nurses, false, {"Maid", "Nurse"}, "Nurse"},
      {"no layer", 0, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 2.0f, c.mask, c.triggers)), c.circle);
    // However it is turned, a 4 x 4 box holds the circles, which reach no further than 1.1 from
    // the origin, so it must find what the circle finds.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {4, 4}, 30, c.mask, c.triggers)), c.circle);
    Collider2D* atPoint = Physics2D::OverlapPoint({0.6f, 0}, c.mask, c.triggers);
    EXPECT_EQ(atPoint ? atPoint->gameObject()->name() : "", c.point);
  }
}

TEST_F(QueryTest, OverlapsFindEachColliderOnceAndEveryColliderOfAnObject) {
  GameObject* unit = Make("Unit", 0);
  engine::Rigidbody2D* rb = Body(unit, RigidbodyType2D::Kinematic);
  // A capsule is three Box2D fixtures; it still counts once. A second collider counts again.
  engine::CapsuleCollider2D* capsule = unit->AddComponent<engine::CapsuleCollider2D>();
  capsule->SetSize({1, 3});
  Circle(unit, 0.25f);
  EXPECT_EQ(rb->attachedColliders().size(), 2u);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 5.0f)), (Lines{"Unit", "Unit"}));
  // The capsule reaches up to y = 1.5 and the small circle only to 0.25.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 1.2f}, 0.1f).size(), 1u) << "only the capsule's end";
}

TEST_F(QueryTest, ShapesCoverTheirOutlines) {
  GameObject* go = Make("Shapes", 0);
  Body(go, RigidbodyType2D::Static);
  auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
  // The round ends have radius 0.5 about y = 1 and -1. At (-5.45, 1.4) the distance to the upper
  // centre is about 0.6, so that probe misses, while (-5.45, 1.0) is 0.45 away and hits.
  capsule->SetSize({1, 3});
  capsule->SetOffset({-5, 0});
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize({2, 1});
  box->SetOffset({5, 0});
  // A "U": concave, so it is split; the notch between its arms stays empty.
  auto* u = go->AddComponent<engine::PolygonCollider2D>();
  u->SetPoints(
      {{-1, 0}, {1, 0}, {1, 2}, {0.5f, 2}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}});
  // Shifts the outline up by 5: the base fills y = 5 to 5.5 and the arms go on to 7, with the
  // notch between them from 5.5.
  u->SetOffset({0, 5});
  struct Probe {
    Vector2 point;
    Collider2D* expected;
  };
  const Probe probes[] = {
      {{-5, 0}, capsule},        {{-5, 1.4f}, capsule}, {{-5.45f, 1.0f}, capsule},
      {{-5.45f, 1.4f}, nullptr},  // outside the round end, inside its bounding box
      {{-5, 1.6f}, nullptr},     {{5.9f, 0.4f}, box},   {{6.1f, 0}, nullptr},
      {{0, 5.25f}, u},           {{0.75f, 6.9f}, u},    {{-0.75f, 6.9f}, u},
      {{0, 6.0f}, nullptr},  // in the notch
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.point.x << ", " << p.point.y << ")");
    EXPECT_EQ(Physics2D::OverlapPoint(p.point), p.expected);
  }
}

TEST_F(QueryTest, BoxCastFindsLinedUpCirclesNearestFirst) {
  // Circles of radius 0.5 at x = 2, 4, 6, 8 on the x axis, one above the line, and one the box
  // overlaps where it starts.
  for (int i = 1; i <= 4; ++i) {
    // The name carries the x position, so C6 stands at x = 6.
    GameObject* go = Make("C" + std::to_string(2 * i), 2.0f * i);
    Circle(go, 0.5f);
  }
  Circle(Make("Above", 4, 3), 0.5f);
  Circle(Make("Start", -0.8f), 0.5f);
  // A box of 1 x 1 from the origin to the right: its front edge starts at x = 0.5.
  std::vector<RaycastHit2D> hits = Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 6.0f);
  ASSERT_EQ(Names(hits), (Lines{"Start", "C2", "C4", "C6"}));
  // Distance is how far the box travels before touching. C2's near side is at 1.5 and the front
  // edge starts at 0.5, so it is 1; C8 would need 7, past the limit of 6. "Start" overlaps already
  // and gets 0.
  const float expected[] = {0, 1, 3, 5};
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_NEAR(hits[i].distance, expected[i], 0.02f) << Names(hits)[i];
    EXPECT_NEAR(hits[i].fraction, expected[i] / 6.0f, 0.01f);
  }
  EXPECT_NEAR(hits[1].point.x, 1.5f, 0.02f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-3f) << "the circle's face toward the box";
  // Direction is normalised; a zero direction or distance finds only what the box overlaps.
  EXPECT_EQ(Names(Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {20, 0}, 2.0f)), (Lines{"Start", "C2"}));
  EXPECT_EQ(Names(Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {0, 0}, 5.0f)), (Lines{"Start"}));
  // Swept upward from x = 4 the box meets C4 at once and "Above" later.
  EXPECT_EQ(Names(Physics2D::BoxCastAll({4, 0}, {1, 1}, 0, {0, 1}, 10.0f)), (Lines{"C4", "Above"}));
}

TEST_F(QueryTest, RaycastGivesTheNearestHitAndRaycastAllEveryOne) {
  for (int i = 1; i <= 3; ++i) Circle(Make("C" + std::to_string(i), 2.0f * i), 0.5f);
  GameObject* wall = Make("Wall", 3, 0);
  auto* box = wall->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.2f, 4});
  // A trigger, so that the same ray can be cast with and without it.
  box->SetIsTrigger(true);

  RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider->gameObject()->name(), "C1");
  // C1's centre is at 2 and its radius 0.5, so the ray enters at 1.5.
  EXPECT_NEAR(first.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(first.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(first.normal.x, -1.0f, 1e-3f);

  // Sorted by distance, not by creation: the wall was made last but its face at 2.9 comes before
  // C2 at 3.5.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), (Lines{"C1", "Wall", "C2", "C3"}));
  EXPECT_EQ(
      Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, Physics2D::DEFAULT_RAYCAST_LAYERS, false)),
      (Lines{"C1", "C2", "C3"}));
  // A length of 2.5 ends short of the wall at 2.9.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 2.5f)), (Lines{"C1"}));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction, no ray";
  EXPECT_EQ(Names(Physics2D::RaycastAll({2, 0}, {1, 0})), (Lines{"Wall", "C2", "C3"}))
      << "a ray starting inside C1 does not hit it";
}

TEST_F(QueryTest, ABodyTakenOutOfTheSimulationLeavesEveryQuery) {
  GameObject* unit = Make("Unit", 3);
  engine::Rigidbody2D* rb = Body(unit, RigidbodyType2D::Dynamic);
  Circle(unit, 0.5f);
  GameObject* child = unit->CreateChild("Shield");
  child->transform()->SetLocalPosition({0, 1, 0});
  // The shield is centred at (3, 1) and spans y = 0.7 to 1.3, apart from the unit's own circle, so
  // a query can reach one without the other.
  Circle(child, 0.3f, true);

  struct Query {
    const char* name;
    std::function<size_t()> count;  // colliders of the unit found
  };
  const Query queries[] = {
      {"circle",
       [] {
         return Physics2D::OverlapCircleAll({3, 0}, 2).size();
       }},
      {"point",
       [] {
         return static_cast<size_t>(Physics2D::OverlapPoint({3, 1}) != nullptr);
       }},
      {"box",
       [] {
         return Physics2D::OverlapBoxAll({3, 0}, {4, 4}, 0).size();
       }},
      {"box cast",
       [] {
         return Physics2D::BoxCastAll({0, 0}, {1, 3}, 0, {1, 0}, 10).size();
       }},
      {"ray",
       [] {
         return static_cast<size_t>(static_cast<bool>(Physics2D::Raycast({0, 0}, {1, 0})));
       }},
      {"all rays",
       [] {
         return Physics2D::RaycastAll({0, 1}, {1, 0}).size();
       }},
  };
  // Same order as queries. The area queries and the tall box cast reach both colliders; the point
  // and the ray at y = 1 find only the shield, and the ray at y = 0 only the unit's circle.
  const size_t inside[] = {2, 1, 2, 2, 1, 1};
  for (size_t i = 0; i < std::size(queries); ++i)
    EXPECT_EQ(queries[i].count(), inside[i]) << queries[i].name << " while simulated";
  // Set on the body, this takes the child's collider out too, and the counts below must drop with
  // no step in between.
  rb->SetSimulated(false);
  EXPECT_FALSE(unit->GetComponent<Collider2D>()->isInSimulation());
  for (const Query& q : queries) EXPECT_EQ(q.count(), 0u) << q.name << " out of the simulation";
  // Stepping must not slip the shapes back in.
  engine.StepFrames(3);
  for (const Query& q : queries) EXPECT_EQ(q.count(), 0u) << q.name << " after steps";
  // Takes effect at once as well, with both colliders where they were before.
  rb->SetSimulated(true);
  for (size_t i = 0; i < std::size(queries); ++i)
    EXPECT_EQ(queries[i].count(), inside[i]) << queries[i].name << " back in";
}

// Circle overlaps against plain geometry, in a crowd that moves, changes and goes in and out of
// the simulation, with huge and far-away circles among small ones: whatever was changed last,
// the next query answers from the world as it now stands.
TEST_F(QueryTest, CircleOverlapsMatchTheGeometryWhateverChanged) {
  uint32_t seed = 7;
  // A small generator with a fixed start, so the sequence of numbers repeats between runs.
  // Unsigned overflow wraps by definition, and the upper 24 bits divided by 2^24 give a fraction
  // from 0 up to but not including 1.
  auto uniform = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  struct Placed {
    GameObject* go;
    engine::CircleCollider2D* circle;
    engine::Rigidbody2D* rb;
  };
  std::vector<Placed> crowd;
  auto add = [&](float x, float y, float radius, bool withBody) {
    GameObject* go = GameObject::Create("P" + std::to_string(crowd.size()));
    go->transform()->SetPosition({x, y, 0});
    engine::Rigidbody2D* rb = nullptr;
    // Without a body rb stays null. The two such circles get indices 60 and 61, and the loops
    // below stop at 60 before using rb.
    if (withBody) {
      rb = go->AddComponent<engine::Rigidbody2D>();
      rb->SetBodyType(RigidbodyType2D::Kinematic);
      rb->SetVelocity({uniform(-4, 4), uniform(-4, 4)});
    }
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(uniform(0, 1) < 0.5f);
    crowd.push_back({go, circle, rb});
  };
  for (int i = 0; i < 60; ++i) add(uniform(-15, 15), uniform(-8, 8), uniform(0.2f, 1.5f), true);
  // Centred at y = 30 with radius 25, it reaches down to y = 5 and so into the area where queries
  // are placed.
  add(0, 30, 25, false);         // covers far more cells than one
  add(1e5f, 1e5f, 1.0f, false);  // far from everything

  auto check = [&](const char* after) {
    SCOPED_TRACE(after);
    for (int q = 0; q < 40; ++q) {
      Vector2 at{uniform(-18, 18), uniform(-10, 12)};
      // The first query goes to the far circle: its centre is 0.5 away and its radius 1, so it
      // must be found whatever r is.
      if (q == 0) at = {1e5f + 0.5f, 1e5f};
      float r = uniform(0, 3);
      std::vector<Collider2D*> expected;
      bool borderline = false;
      for (const Placed& p : crowd) {
        // Disabled colliders and those on bodies taken out are not expected in an answer.
        if (!p.circle->isInSimulation()) continue;
        engine::Vector3 pos = p.go->transform()->position();
        // Negative when the circles overlap: centres 2 apart with radii 1.5 and 1 give -0.5.
        float gap = Vector2::Distance(at, {pos.x, pos.y}) - (r + p.circle->radius());
        borderline |= std::fabs(gap) < 1e-3f;
        if (gap < 0) expected.push_back(p.circle);
      }
      // Within 0.001 of just touching, rounding could decide either way, so the query is passed
      // over.
      if (borderline) continue;
      std::vector<Collider2D*> found = Physics2D::OverlapCircleAll(at, r, Physics2D::ALL_LAYERS);
      // Order does not matter here, so both lists are sorted by address and compared as sets.
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << "query " << q << " at (" << at.x << ", " << at.y << ") r " << r;
    }
  };
  check("creation");
  engine.StepFrames(5);
  check("steps");
  for (int i = 0; i < 60; i += 5) crowd[i].rb->SetSimulated(false);
  check("bodies out of the simulation");
  // These stay disabled to the end, so later checks must go on leaving them out.
  for (int i = 1; i < 60; i += 7) crowd[i].circle->SetEnabled(false);
  check("colliders disabled");
  for (int i = 2; i < 60; i += 6) crowd[i].circle->SetRadius(uniform(0.2f, 2.5f));
  check("radii changed");
  add(3, 3, 1.0f, true);
  check("a collider added");
  for (int i = 3; i < 60; i += 4) MoveTo(crowd[i].go, uniform(-15, 15), uniform(-8, 8));
  // The expected answer is read from the transforms, so the shapes have to catch up before the
  // check.
  world.SyncTransforms();
  check("moved by code and synced");
  // Some of these bodies, such as 15 and 35, were moved while out, so they must come back at their
  // new places.
  for (int i = 0; i < 60; i += 5) crowd[i].rb->SetSimulated(true);
  engine.StepFrames(3);
  check("back in and stepped");
}

TEST_F(QueryTest, BadQueryInputGivesEmptyAnswers) {
  // The circle sits at the origin, so an empty answer to a query there comes from the bad value
  // and not from an empty scene.
  Circle(Make("C", 0), 0.5f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({nan, 0}, 1).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, inf).empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, nan}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {nan, 1}, 0).empty());
  EXPECT_TRUE(Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, nan).empty());
  EXPECT_FALSE(Physics2D::Raycast({inf, 0}, {1, 0}));
  // A radius of zero is valid, unlike a negative one.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0).size(), 1u) << "a point circle still finds";
}

// The engine runs here without a PhysicsWorld2D, so the static queries have no world to ask and
// must still return normally.
TEST(QueryWithoutWorld, AnswersAreEmpty) {
  engine::testing::TestEngine engine;
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

}  // namespace
}  // namespace physicstest
