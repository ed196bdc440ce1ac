/*
 * Checks how a RectTransform turns anchors, pivot, size and anchored position into a local rect
 * and world corners, and how a world position is turned back into an anchored one. Most tests
 * place children under a 400 x 300 parent centred on the world origin. No test runs a frame:
 * results are read straight after the setters, so the geometry has to be current at once. Corner
 * arrays start at the bottom left and run counter-clockwise: 1 is bottom right, 2 top right and 3
 * top left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  // Constructed with the fixture, so it exists before SetUp creates the first object.
  testing::TestEngine engine;
  RectTransform* parent = nullptr;

  void SetUp() override {
    GameObject* p = GameObject::Create("Parent");
    parent = p->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});  // centred pivot: the parent spans -200..200, -150..150
  }
  // A new child is anchored to the parent's centre until told otherwise, so its anchored position
  // is then its offset from that centre.
  RectTransform* Child(const char* name = "Child") {
    return parent->gameObject()->CreateChild(name)->AddComponent<RectTransform>();
  }
};

// One row of inputs with the expected results. The size is the anchor span times the parent's size
// plus sizeDelta. The local rect is measured from the pivot, so its origin is minus pivot times
// size. The pivot itself lies at anchoredPosition from the point that the pivot picks out between
// the anchors.
struct Case {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect rect;         // expected local rect
  Vector2 worldMin;  // expected bottom-left world corner
};

TEST_F(RectTransformTest, RectAndCornersFollowAnchorsPivotAndSize) {
  // Worked through for the bottom-right row: the anchor is at (200, -150), so the pivot lands at
  // (195, -120). The rect starts at (-60, -10) from there, which puts the bottom-left corner at
  // (135, -130). In the left-half row the width is 0.5 x 400 - 10 = 190.
  const Case cases[] = {
      {"point anchor at the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {-50, -25, 100, 50},
       {-40, -5}},
      {"top-left anchor, top-left pivot",
       {0, 1},
       {0, 1},
       {0, 1},
       {10, -10},
       {100, 50},
       {0, -50, 100, 50},
       {-190, 90}},
      {"bottom-right anchor, pivot at the right",
       {1, 0},
       {1, 0},
       {1, 0.5f},
       {-5, 30},
       {60, 20},
       {-60, -10, 60, 20},
       {135, -130}},
      {"stretched both ways with an inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {-190, -130, 380, 260},
       {-190, -130}},
      {"stretched across, fixed height at the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 40},
       {-200, -40, 400, 40},
       {-200, 110}},
      {"stretched over the left half",
       {0, 0},
       {0.5f, 1},
       {0, 0},
       {5, 0},
       {-10, 0},
       {0, 0, 190, 300},
       {-195, -150}},
  };
  for (const Case& c : cases) {
    // Names the row in failure messages; the EXPECT checks do not stop the loop, so several rows
    // can fail in one run.
    SCOPED_TRACE(c.what);
    // A fresh child for each row, so no setting carries over from the one before.
    RectTransform* rt = Child();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    Rect r = rt->rect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.worldMin.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.worldMin.y, 1e-3f);
    // Nothing is scaled here, so the width in the world equals the local width.
    EXPECT_NEAR(corners[2].x - corners[0].x, c.rect.width, 1e-3f);
    Destroy(rt->gameObject());
  }
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheParentAtOnce) {
  RectTransform* stretched = Child("Stretched");
  stretched->SetAnchors({0, 0}, {1, 1});
  stretched->SetSizeDelta({-20, -20});
  RectTransform* grandchild =
      stretched->gameObject()->CreateChild("G")->AddComponent<RectTransform>();
  grandchild->SetAnchors({1, 1}, {1, 1});
  grandchild->SetSizeDelta({10, 10});

  // Only the parent is changed. The stretched child becomes 600 - 20 by 100 - 20, and its
  // top-right corner moves to (290, 40), taking the grandchild along without a call on either.
  parent->SetSizeDelta({600, 100});
  EXPECT_FLOAT_EQ(stretched->rect().width, 580);
  EXPECT_FLOAT_EQ(stretched->rect().height, 80);
  Vector3 corners[4];
  grandchild->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[2].x, 290 + 5) << "the grandchild stays centred on the corner";
  EXPECT_FLOAT_EQ(corners[2].y, 40 + 5);
}

TEST_F(RectTransformTest, OffsetsMoveEdgesWithoutMovingTheOthers) {
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  // offsetMin is measured from the parent's bottom-left corner and offsetMax from its top-right
  // one. The left edge becomes -200 + 10 and the right edge 200 - 30. The corners are read after
  // both calls, so they also show that the second left the first two edges alone.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].x, -190);
  EXPECT_FLOAT_EQ(corners[0].y, -130);
  EXPECT_FLOAT_EQ(corners[2].x, 170);
  EXPECT_FLOAT_EQ(corners[2].y, 110);
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {0, 0});  // bottom-left corner of the parent, at (-200, -150)
  rt->SetSizeDelta({10, 10});
  rt->SetPosition({-150, -100, 0});
  // The world position minus the anchor point: -150 + 200 = 50 and -100 + 150 = 50. From here on
  // the anchored position is what is kept, and the world position follows the parent.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(50, 50));
  parent->SetSizeDelta({200, 100});  // the corner moves to (-100, -50); the offset stays
  EXPECT_EQ(rt->position(), Vector3(-50, 0, 0));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPlace) {
  GameObject* other = GameObject::Create("Other");
  auto* otherRt = other->AddComponent<RectTransform>();
  otherRt->SetSizeDelta({100, 100});
  otherRt->SetAnchoredPosition({500, 0});

  RectTransform* kept = Child("KeepsWorld");
  kept->SetAnchoredPosition({20, 0});
  // With true the world place is kept and the anchored position is recomputed: 20 - 500 = -480
  // from the new parent's centre.
  kept->SetParent(otherRt, true);
  EXPECT_EQ(kept->position(), Vector3(20, 0, 0));
  EXPECT_EQ(kept->anchoredPosition(), Vector2(-480, 0));

  RectTransform* local = Child("KeepsAnchored");
  local->SetAnchors({1, 0.5f}, {1, 0.5f});
  local->SetAnchoredPosition({-10, 0});
  // With false the fields are kept and the world place is recomputed from the new parent's right
  // edge, which lies at 550.
  local->SetParent(otherRt, false);
  EXPECT_EQ(local->anchoredPosition(), Vector2(-10, 0));
  EXPECT_EQ(local->position(), Vector3(500 + 50 - 10, 0, 0)) << "placed from the new parent's edge";
}

TEST_F(RectTransformTest, CopiesArePlacedFromTheirFieldsUnderTheNewParent) {
  auto tmpl = GameObject::CreateTemplate("Row");
  auto* rt = tmpl->AddComponent<RectTransform>();
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 30});
  // The template has no parent, so its stretched width gets a meaning only in the copy: the whole
  // 400 plus a sizeDelta of 0.
  GameObject* copy = Instantiate(*tmpl, parent);
  // The cast checks that the copy's transform is the RectTransform itself and not a plain one
  // beside it.
  auto* crt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(crt, nullptr);
  EXPECT_FLOAT_EQ(crt->rect().width, 400);
  Vector3 corners[4];
  crt->GetWorldCorners(corners);
  // The pivot is on the top edge and the anchored position was never set, so the row's top
  // coincides with the parent's top at 150.
  EXPECT_FLOAT_EQ(corners[2].y, 150) << "hangs from the parent's top edge";
}

TEST_F(RectTransformTest, InsetFromParentEdge) {
  RectTransform* rt = Child();
  // Each call sets one axis, and the second must leave the first alone. Vertically the top is 150
  // - 10 = 140 and the bottom 140 - 50 = 90. Horizontally the left is -200 + 20 = -180 and the
  // right -180 + 80 = -100.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 80);
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[3].x, -180);
  EXPECT_FLOAT_EQ(corners[3].y, 140);
  EXPECT_FLOAT_EQ(corners[1].x, -100);
  EXPECT_FLOAT_EQ(corners[1].y, 90);
}

}  // namespace
}  // namespace engine
