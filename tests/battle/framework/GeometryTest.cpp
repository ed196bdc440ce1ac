// The battleground and the area queries.

#include <gtest/gtest.h>

#include "battle/flow/StageManager.h"
#include "battle/framework/Splash.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

using engine::Vector3;

// The cases pin a half width of 16.5 + y / 3 for heights between -7.5 and 7.5: 16.5 at y = 0, 19
// at y = 7.5 and 14 at y = -7.5. Points exactly on an edge count as inside, so (14, -7.5) passes
// while (14.5, -7.5) fails, although 14.5 would be well inside at y = 0.
TEST(Battleground, InsideTheTrapezoidEdgesIncluded) {
  struct Case {
    Vector3 point;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},          {{-16.5f, 0, 0}, true}, {{-19, 7.5f, 0}, true},
      {{16.5f, 0, 0}, true},      {{14, -7.5f, 0}, true}, {{-17, 0, 0}, false},
      {{14.5f, -7.5f, 0}, false}, {{0, 7.6f, 0}, false},  {{0, -7.6f, 0}, false},
      {{19.1f, 7.5f, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StageManager::InsideBattleGround(c.point), c.inside)
        << c.point.x << ", " << c.point.y;
}

// The height is clamped first, then x is clamped to the width at that height. From (-30, -20) y
// becomes -7.5, where the half width is 14, giving (-14, -7.5). A point beside a slanted edge
// moves straight sideways, so (-30, 0) lands on (-16.5, 0) and not on the geometrically nearest
// spot. A point already inside comes back unchanged.
TEST(Battleground, ClosestPointKeepsTheHeightAndZ) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {
      {{-30, 0, 0}, {-16.5f, 0, 0}},    {{30, 0, 0}, {16.5f, 0, 0}}, {{0, 20, 5}, {0, 7.5f, 5}},
      {{-30, -20, 1}, {-14, -7.5f, 1}}, {{1, 2, 3}, {1, 2, 3}},      {{20, 7.5f, 0}, {19, 7.5f, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = StageManager::GetClosestBattleGroundPosition(c.from);
    EXPECT_FLOAT_EQ(got.x, c.to.x) << c.from.x << ", " << c.from.y;
    EXPECT_FLOAT_EQ(got.y, c.to.y);
    EXPECT_FLOAT_EQ(got.z, c.to.z);
  }
}

TEST(Battleground, RandomPointsStayInside) {
  // The fixed seed makes the 500 draws the same on every run, so a failure can be repeated.
  engine::Random::InitState(3);
  for (int i = 0; i < 500; ++i)
    EXPECT_TRUE(StageManager::InsideBattleGround(StageManager::RandomPositionInsideBattleGround()));
}

TEST(Battleground, DeploymentAreaAndItsMirror) {
  // The mirror is taken across x = 0: this area spans x from -12 to -4, so its mirror spans 4 to
  // 12. That is why (8, 0) is in the mirror and (-8, 0) is not.
  StageManager::deploymentBounds = engine::Bounds::FromMinMax({-12, -5, 0}, {-4, 5, 0});
  EXPECT_TRUE(StageManager::InsideDeploymentGround({-12, 5, 0}));
  EXPECT_FALSE(StageManager::InsideDeploymentGround({-3, 0, 0}));
  EXPECT_TRUE(StageManager::InsideMirrorDeploymentGround({8, 0, 0}));
  EXPECT_FALSE(StageManager::InsideMirrorDeploymentGround({-8, 0, 0}));
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(
        StageManager::InsideDeploymentGround(StageManager::RandomPositionInsideDeploymentGround()));
    EXPECT_TRUE(StageManager::InsideMirrorDeploymentGround(
        StageManager::RandomPositionInsideMirrorDeploymentGround()));
  }
  // The bounds are static, so they are reset here or later tests in the same process would see
  // this area.
  StageManager::deploymentBounds = {};
}

class SplashQueries : public BattleTestWorld {
 protected:
  TestFighter* Enemy(float x, float y) {
    auto* unit = SpawnUnit<TestFighter>("TestNurse", false, x, y);
    unit->StopAllRoutines();  // stand still
    return unit;
  }
  std::vector<UnitBehaviour*> Circle(engine::Vector2 from, float radius) {
    // The units were placed through their transforms, so the colliders must be brought up to date
    // before the physics query looks at them.
    physics->SyncTransforms();
    return Splash::FindSplash(false, from, radius);
  }
};

TEST_F(SplashQueries, CircleFindsTheTargetSideOnceEachNeverTargetedOut) {
  TestFighter* near = Enemy(1, 0);
  TestFighter* cloaked = Enemy(-1, 0);
  TestFighter* hidden = Enemy(0, 1);
  Enemy(10, 0);  // out of reach
  auto* ally = SpawnUnit<TestFighter>("TestMaid", true, 0, -1);
  ally->StopAllRoutines();
  cloaked->targetability = Vestrel::Common::Targetability::cloacked;
  hidden->targetability = Vestrel::Common::Targetability::neverTargeted;
  // A second collider on one unit: still listed once.
  near->gameObject()->AddComponent<engine::CircleCollider2D>();

  std::vector<UnitBehaviour*> found = Circle({0, 0}, 2);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(std::count(found.begin(), found.end(), near), 1);
  EXPECT_EQ(std::count(found.begin(), found.end(), cloaked), 1);
  EXPECT_TRUE(Circle({0, 30}, 1).empty());
  physics->SyncTransforms();
  // With the side flag true the same circle returns the ally alone, so the flag names the side to
  // be hit and not the side of the caster.
  EXPECT_EQ(Splash::FindSplash(true, {0, 0}, 2), std::vector<UnitBehaviour*>{ally});
}

TEST_F(SplashQueries, DeadUnitsAreNotFound) {
  TestFighter* unit = Enemy(0, 0);
  // Damage equal to the remaining HP is enough to kill; the unit must then drop out of queries at
  // once, without a frame in between.
  unit->GetTrueDamage(nullptr, unit->fieldStat.hp);
  EXPECT_TRUE(Circle({0, 0}, 2).empty());
}

TEST_F(SplashQueries, WedgeComparesStrictlyAroundTheCircle) {
  TestFighter* right = Enemy(2, 0);
  Enemy(0, 2);  // 90 degrees
  TestFighter* left = Enemy(-2, 0);
  physics->SyncTransforms();
  // The angles are the upper and the lower bound in degrees. The enemy at (2, 0) lies at 0 and
  // fits between -45 and 45; the one at 90 does not.
  EXPECT_EQ(Splash::FindSplash(false, {0, 0}, 3, 45, -45), std::vector<UnitBehaviour*>{right});
  // 180 degrees sits on the edge of the range: a wedge aimed left must be asked as two.
  EXPECT_TRUE(Splash::FindSplash(false, {0, 0}, 3, 180, 135).empty());
  // The unit on the left lies at exactly 180, and 180 < 180 fails; raising the upper bound to
  // 180.1 lets it in.
  EXPECT_EQ(Splash::FindSplash(false, {0, 0}, 3, 180.1f, 135), std::vector<UnitBehaviour*>{left});
}

TEST_F(SplashQueries, BoxSweepAlongADirection) {
  TestFighter* ahead = Enemy(4, 0);
  Enemy(4, 4);
  physics->SyncTransforms();
  // The box travels 6 along +x from the origin, so it meets the unit at (4, 0) and passes well
  // below the one at (4, 4).
  EXPECT_EQ(Splash::FindSplash(false, {0, 0}, {1, 1}, {1, 0}, 6),
            std::vector<UnitBehaviour*>{ahead});
}

// Twins are colliders of the same game object, not equal pointers: a1 and a2 differ but share A.
// The earlier entry stays and the order is kept, so {a1, b1, a2} becomes {a1, b1}.
TEST(SplashDuplicates, EachEntryDropsItsFirstLaterTwin) {
  engine::testing::TestEngine harness;
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  auto* a1 = a->AddComponent<engine::CircleCollider2D>();
  auto* a2 = a->AddComponent<engine::CircleCollider2D>();
  auto* b1 = b->AddComponent<engine::CircleCollider2D>();
  std::vector<engine::Collider2D*> list{a1, b1, a2};
  Splash::RemoveDuplication(list);
  EXPECT_EQ(list, (std::vector<engine::Collider2D*>{a1, b1}));
}

}  // namespace
