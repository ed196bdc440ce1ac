/*
 * Checks how a scroll view moves its content by dragging, by the wheel and by normalized position,
 * and what happens at the ends. The content is 600 high in a view of 200, so its y runs from 0 at
 * the top of the list to 400 at the bottom, while the normalized position runs the other way, from
 * 1 to 0. SetUp fixes these sizes, records value changes and runs one frame before a test sends
 * input.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// A 200 x 200 view at the screen's centre (x 300..500, y 200..400) over a 600-high list.
class ScrollRectTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("List", 0);
  // Members are initialised in the order they are declared: the canvas has to come before the
  // view, and the view before its content.
  ScrollRect* scroll = UiFactory::CreateScrollView(canvas, "Scroll", {}, {200, 200});
  RectTransform* content = scroll->content();
  std::vector<Vector2> changes;

  void SetUp() override {
    scroll->SetHorizontal(false);
    content->SetSizeDelta({0, 600});
    scroll->onValueChanged().Add([this](Vector2 p) { changes.push_back(p); });
    engine.Step();
  }
  // Press, pass the drag threshold, then move by `dy` more.
  void DragBy(float dy) {
    Press({400, 300});
    // This first 20 pixels only start the drag, and the content follows from here: DragBy(100)
    // moves it by 100, not 120. The pointer stays down afterwards, so the caller has to release
    // it.
    MoveTo({400, 320});
    MoveTo({400, 320 + dy});
  }
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  DragBy(100);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "horizontal scrolling is off";
  // 100 of the 400 units of travel are used: 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 0.75f, 1e-5f);
  Release({400, 420});
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  DragBy(1000);
  // The content can travel 600 - 200 = 400, however far the pointer goes.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // The first drag has to end before the pointer goes back, or the way back would scroll too.
  Release({400, 1320});
  MoveTo({400, 300});
  DragBy(-1000);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastTheEndAndSpringsBack) {
  DragBy(-80);  // pull the top edge down, past its end
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -80) << "resistance: it moves less than the pointer";
  Release({400, 240});
  Time::SetTimeScale(0);  // the spring runs on unscaled time
  // One second of frames is enough for the spring to settle within a thousandth of a unit.
  engine.RunFor(1.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, TheWheelScrollsUnderTheMouse) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  input.InjectMouseMove({400, 300});
  input.InjectWheel({0, -1});  // towards the user: further down the list
  engine.Step();
  // One wheel step moves the content by exactly the sensitivity. The five steps back that follow
  // are more than were scrolled, so the clamp is what stops them at 0.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, scroll->scrollSensitivity());
  input.InjectWheel({0, 5});
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "clamped at the top";
  // Outside the view, which starts at x 300. A step down would have room to scroll, so staying at
  // 0 shows that the pointer's place decides.
  input.InjectMouseMove({10, 10});
  input.InjectWheel({0, -1});
  engine.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "not over the view: nothing scrolls";
}

TEST_F(ScrollRectTest, NormalizedPositionScrollsThere) {
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
  // The content is now shorter than the view, which leaves no travel to divide by; the position is
  // then a fixed 0.
  content->SetSizeDelta({0, 100});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0) << "shorter than the view";
}

TEST_F(ScrollRectTest, ButtonsInTheListClickUnlessTheListIsDragged) {
  // The content reaches 300 above its centre, so a row 100 high at y 250 is its topmost part and
  // is visible without scrolling.
  Button* row = UiFactory::CreateButton(content->gameObject(), "Row", "Row", {0, 250}, {200, 100});
  int clicks = 0;
  row->onClick().Add([&] { ++clicks; });
  Vector2 at = CenterOf(row->gameObject());
  Click(at);
  EXPECT_EQ(clicks, 1);
  Press(at);
  MoveTo(at + Vector2(0, 15));
  MoveTo(at + Vector2(0, 45));
  // The pointer is 45 from where the row's centre was, within its half height of 50, and the row
  // has moved up as well. The release is still over the button, so it is the drag that cancels the
  // click.
  Release(at + Vector2(0, 45));
  EXPECT_EQ(clicks, 1) << "the drag went to the list, and the press was let go";
  EXPECT_GT(content->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace engine
