/*
 * Checks the sizes and places that layout groups, size fitters and canvas scaling give to
 * elements. A test builds a small tree, then either calls LayoutRebuilder or steps the engine, and
 * reads the rects only after that, since setters are followed by a layout pass before their effect
 * is checked. Places are measured from the parent's top-left corner with y downwards, so expected
 * values read as padding plus whole rows or columns. The last test works on the canvas itself and
 * changes the screen resolution between frames.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UniformGridLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class LayoutTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Screen", 0);

  // Top-left corner of an element relative to its parent's top-left corner (y downwards).
  static Vector2 TopLeftInParent(GameObject* go) {
    // Corner 3 is the top-left one. World y grows upwards, so the y difference is taken the other
    // way round to come out positive downwards. The result is in world units and matches layout
    // units only while the canvas is unscaled.
    Vector3 mine[4], theirs[4];
    Rt(go)->GetWorldCorners(mine);
    Rt(go->parent())->GetWorldCorners(theirs);
    return Vector2(mine[3].x - theirs[3].x, theirs[3].y - mine[3].y);
  }
};

TEST_F(LayoutTest, AVerticalListWithASizeFitterGrowsWithItsRows) {
  GameObject* list = UiFactory::CreateElement(canvas, "Content", {}, {300, 10});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({5, 5, 5, 5});
  group->SetSpacing(10);
  list->AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::FitMode::PreferredSize);
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(UiFactory::CreateElement(list, "Row", {}, {100, 50}));
  GameObject* hidden = UiFactory::CreateElement(list, "Hidden", {}, {100, 50});
  // An inactive child takes no room: counted, it would add 50 for its height and 10 for one more
  // gap.
  hidden->SetActive(false);

  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(list));
  // 5 + 150 + 20 + 5 = 180. The list was created only 10 high, so this height comes from the
  // fitter.
  EXPECT_FLOAT_EQ(Rt(list)->rect().height, 5 + 50 * 3 + 10 * 2 + 5);
  EXPECT_EQ(TopLeftInParent(rows[0]), Vector2(5, 5));
  EXPECT_EQ(TopLeftInParent(rows[2]), Vector2(5, 5 + 2 * 60));
  EXPECT_FLOAT_EQ(Rt(rows[1])->rect().width, 100) << "not controlled: sizes stay";

  group->SetChildAlignment(TextAnchor::UpperCenter);
  LayoutRebuilder::Rebuild(Rt(list));
  // The padding is the same on both sides, so it does not shift the centre: 5 + (290 - 100) / 2 =
  // 100.
  EXPECT_FLOAT_EQ(TopLeftInParent(rows[0]).x, (300 - 100) / 2.0f);
}

TEST_F(LayoutTest, AControllingRowSharesTheSurplusByFlexibility) {
  GameObject* bar = UiFactory::CreateElement(canvas, "Tabs", {}, {300, 40});
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  // Control lets the group write its children's sizes, and force-expand makes every child take
  // part in sharing the surplus. The list above had no control set, which is why its rows kept
  // their width.
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandWidth(true);
  group->SetChildForceExpandHeight(true);
  GameObject* a = UiFactory::CreateElement(bar, "A", {}, {10, 10});
  GameObject* b = UiFactory::CreateElement(bar, "B", {}, {10, 10});
  Text* label = UiFactory::CreateText(b, "Label", "x", {}, {10, 10});
  (void)label;
  LayoutRebuilder::Rebuild(Rt(bar));
  // Both get 300 / 2 = 150. The label is a child of B and not a component on it, and its text does
  // not disturb the equal split.
  EXPECT_FLOAT_EQ(Rt(a)->rect().width, 150);
  EXPECT_FLOAT_EQ(Rt(b)->rect().width, 150);
  EXPECT_FLOAT_EQ(Rt(a)->rect().height, 40);
  EXPECT_EQ(TopLeftInParent(b), Vector2(150, 0));
}

TEST_F(LayoutTest, AGridFillsRowsAsWideAsItFits) {
  GameObject* grid = UiFactory::CreateElement(canvas, "Grid", {}, {500, 300});
  auto* group = grid->AddComponent<UniformGridLayoutGroup>();
  group->SetCellSize({100, 50});
  group->SetSpacing({10, 10});
  std::vector<GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(UiFactory::CreateElement(grid, "Cell", {}, {1, 1}));
  LayoutRebuilder::Rebuild(Rt(grid));
  EXPECT_EQ(group->ColumnCount(), 4) << "4 x 110 - 10 = 430 fits in 500, 5 would need 540";
  // With four columns, index 5 is column 1 of row 1: x = 100 + 10 and y = 50 + 10.
  EXPECT_EQ(TopLeftInParent(cells[5]), Vector2(110, 60));
  EXPECT_FLOAT_EQ(Rt(cells[6])->rect().width, 100);
  group->SetConstraint(UniformGridLayoutGroup::Constraint::FixedColumnCount);
  group->SetConstraintCount(2);
  LayoutRebuilder::Rebuild(Rt(grid));
  // With two columns the same cell moves to column 1 of row 2, so y = 2 x 60.
  EXPECT_EQ(TopLeftInParent(cells[5]), Vector2(110, 120));
  // Seven cells in two columns need four rows, the last one half empty. There is no gap after the
  // last row: 240 - 10 = 230.
  EXPECT_FLOAT_EQ(group->preferredHeight(), 4 * 60 - 10);
}

TEST_F(LayoutTest, CanvasesLayOutEveryFrame) {
  GameObject* list = UiFactory::CreateElement(canvas, "Content", {}, {300, 10});
  list->AddComponent<VerticalLayoutGroup>();
  list->AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::FitMode::PreferredSize);
  UiFactory::CreateElement(list, "Row", {}, {100, 40});
  // No rebuild is requested here; the frame itself lays the canvas out. The second row shows that
  // this happens again when children are added later.
  engine.Step();
  EXPECT_FLOAT_EQ(Rt(list)->rect().height, 40);
  UiFactory::CreateElement(list, "Row", {}, {100, 40});
  engine.Step();
  EXPECT_FLOAT_EQ(Rt(list)->rect().height, 80);
}

TEST_F(LayoutTest, OverlayCanvasesScaleFromTheReferenceResolution) {
  auto* c = canvas->GetComponent<Canvas>();
  c->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  c->SetReferenceResolution({1600, 1200});
  c->SetMatchWidthOrHeight(0);
  engine.Step();
  // A match of 0 takes the width ratio alone: 800 / 1600 = 0.5. The canvas rect is the screen size
  // divided by the scale, hence 1600.
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(Rt(canvas)->rect().width, 1600) << "the canvas keeps its reference width";
  Screen::SetResolution(1200, 600, false);
  c->SetReferenceResolution({800, 600});
  c->SetMatchWidthOrHeight(0.5f);
  engine.Step();
  // The ratios are 1200 / 800 = 1.5 and 600 / 600 = 1. Their geometric mean is about 1.225, where
  // a plain average would give 1.25.
  EXPECT_NEAR(c->scaleFactor(), std::sqrt(1.5f * 1.0f), 1e-5f) << "half-way in log space";

  // Expand: the whole reference area stays on screen, wider or taller than it.
  c->SetScreenMatchMode(Canvas::ScreenMatchMode::Expand);
  c->SetReferenceResolution({1920, 1080});
  struct Case {
    int width, height;
    float scale;
  };
  // Expand takes the smaller of the two ratios. At 2097 x 900 that is the height, 0.833 against
  // 1.092, and the canvas becomes about 2516 x 1080. At 1024 x 768 it is the width, 0.533 against
  // 0.711, and the canvas becomes 1920 x 1440.
  for (const Case k : {Case{1280, 720, 1280.0f / 1920}, Case{2097, 900, 900.0f / 1080},
                       Case{1024, 768, 1024.0f / 1920}}) {
    Screen::SetResolution(k.width, k.height, false);
    engine.Step();
    EXPECT_FLOAT_EQ(c->scaleFactor(), k.scale) << k.width << "x" << k.height;
    // The small allowance absorbs the rounding of dividing the screen size by the scale.
    EXPECT_GE(Rt(canvas)->rect().width, 1920 - 0.01f) << k.width << "x" << k.height;
    EXPECT_GE(Rt(canvas)->rect().height, 1080 - 0.01f) << k.width << "x" << k.height;
  }
}

}  // namespace
}  // namespace engine
