// Skeleton figures drawn as labelled stand-ins: in the world at their object, sorted like a
// renderer, and on interface elements in their canvas's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class SkeletonFigureTest : public enginetest::RenderFixture {
 protected:
  SkeletonFigureTest() {
    data.AddAnimation("Idle", 1);
    data.AddAnimation("Run", 1);
  }

  SkeletonAnimation* MakeFigure(GameObject* go, const char* animation = "Idle") {
    auto* figure = go->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(&data);
    figure->SetAnimation(0, animation, true);
    return figure;
  }
  SkeletonAnimation* MakeWorldFigure(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return MakeFigure(go);
  }
  // The figure's solid box (the first of its commands) and the label it shows.
  static const DrawCommand* Box(const std::vector<DrawCommand>& drawn) {
    return drawn.empty() || drawn[0].kind != DrawKind::Quad ? nullptr : &drawn[0];
  }
  static std::string Label(const std::vector<DrawCommand>& drawn) {
    const DrawCommand* text = LabelRun(drawn);
    return text ? std::string(text->text) : std::string();
  }
  static const DrawCommand* LabelRun(const std::vector<DrawCommand>& drawn) {
    for (const DrawCommand& c : drawn)
      if (c.kind == DrawKind::Text) return &c;
    return nullptr;
  }
  // Which side of the box its front mark (the last solid of the stand-in) is on: +1 right, -1 left.
  static int MarkSide(const std::vector<DrawCommand>& drawn) {
    const DrawCommand* box = Box(drawn);
    const auto mark = std::find_if(drawn.rbegin(), drawn.rend(),
                                   [](const DrawCommand& c) { return c.kind == DrawKind::Quad; });
    if (!box || mark == drawn.rend()) return 0;
    const float boxMiddle = (box->corners[0].x + box->corners[1].x) / 2;
    const float markMiddle = (mark->corners[0].x + mark->corners[1].x) / 2;
    return markMiddle > boxMiddle ? 1 : markMiddle < boxMiddle ? -1 : 0;
  }
  // The label reads left to right, upright, whichever way the box is mirrored.
  static void ExpectLabelReadsForwards(const std::vector<DrawCommand>& drawn) {
    const DrawCommand* text = LabelRun(drawn);
    ASSERT_NE(text, nullptr);
    EXPECT_LT(text->corners[0].x, text->corners[1].x);
    EXPECT_LT(text->corners[0].y, text->corners[3].y);
  }
  // Index of the first command a component drew in the last frame (-1: none).
  int FirstIndexOf(const Component* c) {
    const std::vector<DrawCommand>& all = backend().lastCommands();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].sourceId == c->GetInstanceID()) return static_cast<int>(i);
    return -1;
  }

  SkeletonDataAsset data{"maid"};
};

// The camera shows 8 x 6 units at 100 pixels per unit, centred on the origin.
TEST_F(SkeletonFigureTest, AWorldFigureIsABoxStandingOnItsObjectMirroredByFacing) {
  struct Case {
    const char* what;
    Vector3 scale;
    float skeletonScaleX;
    int artFacing;           // the way the data's art looks at scale 1
    float left, right, top;  // screen x of corners 0 and 1, screen y of corner 2
  };
  const Case cases[] = {
      {"as made", {1, 1, 1}, 1, 1, 400, 500, 400},
      {"scaled object", {2, 0.5f, 1}, 1, 1, 350, 550, 300},
      {"skeleton facing left", {1, 1, 1}, -1, 1, 500, 400, 400},
      {"object mirrored", {-1, 1, 1}, 1, 1, 500, 400, 400},
      {"both mirrored faces right", {-1, 1, 1}, -1, 1, 400, 500, 400},
      {"art drawn looking left", {1, 1, 1}, 1, -1, 500, 400, 400},
      {"art drawn looking left, turned", {1, 1, 1}, -1, -1, 400, 500, 400},
  };
  SkeletonAnimation* figure = MakeWorldFigure("Nero", {0.5f, -1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data.SetArtFacing(c.artFacing);
    figure->transform()->SetLocalScale(c.scale);
    figure->skeleton().scaleX = c.skeletonScaleX;
    engine.Step();
    std::vector<DrawCommand> drawn = CommandsOf(figure);
    const DrawCommand* box = Box(drawn);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->placeholder);
    EXPECT_FLOAT_EQ(box->corners[0].x, c.left);
    EXPECT_FLOAT_EQ(box->corners[1].x, c.right);
    EXPECT_FLOAT_EQ(box->corners[0].y, 200);  // the feet at the object's position
    EXPECT_FLOAT_EQ(box->corners[2].y, c.top);
    EXPECT_EQ(Label(drawn), "Nero / Idle");
    ExpectLabelReadsForwards(drawn);
    EXPECT_EQ(MarkSide(drawn), c.left < c.right ? 1 : -1) << "the mark is on the side it looks to";
  }
  data.SetArtFacing(1);
  // The label follows what track 0 plays.
  figure->SetAnimation(0, "Run", true);
  engine.Step();
  EXPECT_EQ(Label(CommandsOf(figure)), "Nero / Run");
}

TEST_F(SkeletonFigureTest, HiddenDisabledOrDatalessFiguresDrawNothing) {
  struct Case {
    const char* what;
    void (*hide)(SkeletonAnimation&);
  };
  const Case cases[] = {
      {"figure disabled", [](SkeletonAnimation& f) { f.SetEnabled(false); }},
      {"object inactive", [](SkeletonAnimation& f) { f.gameObject()->SetActive(false); }},
      {"parent inactive",
       [](SkeletonAnimation& f) {
         GameObject* parent = GameObject::Create("Room");
         f.transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }},
      {"no data", [](SkeletonAnimation& f) { f.SetSkeletonData(nullptr); }},
      {"its renderer disabled",
       [](SkeletonAnimation& f) {
         f.gameObject()->AddComponent<SpriteRenderer>()->SetEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkeletonAnimation* figure = MakeWorldFigure(c.what, {0, 0, 0});
    engine.Step();
    ASSERT_FALSE(CommandsOf(figure).empty());
    c.hide(*figure);
    engine.Step();
    EXPECT_TRUE(CommandsOf(figure).empty());
    Destroy(figure->gameObject());
    engine.Step();
  }
}

TEST_F(SkeletonFigureTest, AFigureSortsAndTintsByTheRendererOnItsObject) {
  SpriteRenderer* floor = MakeSprite("Floor", {0, 0, 0});
  floor->SetSortingOrder(0);
  SkeletonAnimation* figure = MakeWorldFigure("Maid", {0, 0, 0});
  // Without a renderer: "Default" at order 0, after the floor enabled before it.
  engine.Step();
  EXPECT_LT(FirstIndexOf(floor), FirstIndexOf(figure));

  auto* own = figure->gameObject()->AddComponent<SpriteRenderer>();  // no sprite: draws nothing
  own->SetSortingOrder(-5);
  engine.Step();
  EXPECT_GT(FirstIndexOf(floor), FirstIndexOf(figure));
  own->SetSortingOrder(5);
  own->SetTint(Color(1, 0, 0, 1), Color(0, 0, 0, 1));
  engine.Step();
  EXPECT_LT(FirstIndexOf(floor), FirstIndexOf(figure));
  std::vector<DrawCommand> tinted = CommandsOf(figure);
  const DrawCommand* box = Box(tinted);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->color.g, 0);  // the hit flash reaches the stand-in
  EXPECT_GT(box->color.r, 0);
}

TEST_F(SkeletonFigureTest, AFigureOnAnInterfaceElementIsDrawnByItsCanvasInOrder) {
  GameObject* lower = UiFactory::CreateCanvas("Lower", 0);
  GameObject* upper = UiFactory::CreateCanvas("Upper", 1);
  Image* back = UiFactory::CreateImage(lower, "Back", {}, {300, 300});
  GameObject* slot = UiFactory::CreateElement(lower, "Slot", {50, 0}, {84, 128});
  SkeletonAnimation* figure = MakeFigure(slot);
  Image* front = UiFactory::CreateImage(lower, "Front", {}, {20, 20});
  Image* over = UiFactory::CreateImage(upper, "Over", {}, {20, 20});
  engine.Step();

  std::vector<DrawCommand> drawn = CommandsOf(figure);
  const DrawCommand* box = Box(drawn);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->placeholder);
  EXPECT_EQ(Label(drawn), "Slot / Idle");
  // Once, by the canvas, at the element's rectangle.
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                          [](const DrawCommand& c) { return c.kind == DrawKind::Text; }),
            1);
  Vector3 corners[4];
  static_cast<RectTransform*>(slot->transform())->GetWorldCorners(corners);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(box->corners[i].x, corners[i].x) << i;
    EXPECT_FLOAT_EQ(box->corners[i].y, corners[i].y) << i;
  }
  // In hierarchy order within its canvas, below a canvas sorted above.
  EXPECT_LT(FirstIndexOf(back), FirstIndexOf(figure));
  EXPECT_LT(FirstIndexOf(figure), FirstIndexOf(front));
  EXPECT_LT(FirstIndexOf(figure), FirstIndexOf(over));

  // Mirrored about the element's pivot (its centre here) when facing left.
  figure->skeleton().scaleX = -1;
  engine.Step();
  drawn = CommandsOf(figure);
  box = Box(drawn);
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->corners[0].x, corners[1].x);
  EXPECT_FLOAT_EQ(box->corners[1].x, corners[0].x);
  ExpectLabelReadsForwards(drawn);
  EXPECT_EQ(MarkSide(drawn), -1);

  figure->SetEnabled(false);
  engine.Step();
  EXPECT_TRUE(CommandsOf(figure).empty());
}

}  // namespace
}  // namespace engine
