/*
 * Checks the values and events of toggles, toggle groups and sliders. Listeners append every
 * notification to vectors in the fixture, so a test can compare the final state as well as which
 * events came and in what order. Setters named WithoutNotify must change the value while leaving
 * those vectors alone. Pointer tests use the fixture's screen coordinates, with the widgets on an
 * overlay canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class ToggleTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Settings", 0);
  std::vector<std::pair<std::string, bool>> changes;

  Toggle* Make(const char* name, Vector2 at) {
    Toggle* t = UiFactory::CreateToggle(canvas, name, at, {40, 40});
    // The listener keeps the name as a bare pointer, so it has to outlive the toggle; the string
    // literals passed in do.
    t->onValueChanged().Add([this, name](bool on) { changes.emplace_back(name, on); });
    return t;
  }
};

TEST_F(ToggleTest, SetWithoutNotifyChangesTheValueSilently) {
  Toggle* t = Make("Sound", {});
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(t->graphic()->canvasAlpha(), 1) << "the check mark shows even so";
  // The silent call above has already switched it on, so this sets the value it has.
  t->SetIsOn(true);
  EXPECT_TRUE(changes.empty()) << "no change, no event";
  t->SetIsOn(false);
  EXPECT_EQ(changes, (decltype(changes){{"Sound", false}}));
  EXPECT_FLOAT_EQ(t->graphic()->canvasAlpha(), 0);
}

TEST_F(ToggleTest, AClickFlipsIt) {
  Toggle* t = Make("Sound", {});
  Click(CenterOf(t->gameObject()));
  Click(CenterOf(t->gameObject()));
  EXPECT_EQ(changes, (decltype(changes){{"Sound", true}, {"Sound", false}}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  Toggle* fps30 = Make("30", {-50, 0});
  Toggle* fps60 = Make("60", {50, 0});
  fps30->SetGroup(group);
  fps60->SetGroup(group);
  fps30->SetIsOn(true);
  fps60->SetIsOn(true);
  EXPECT_FALSE(fps30->isOn());
  // Switching 60 on first switches 30 off, and both changes are reported in that order.
  EXPECT_EQ(changes, (decltype(changes){{"30", true}, {"30", false}, {"60", true}}));
  changes.clear();
  // Unless switching off is allowed, the group refuses to let its last toggle go off, even from
  // code, and no event is raised.
  fps60->SetIsOn(false);
  EXPECT_TRUE(fps60->isOn()) << "the last one on stays on";
  EXPECT_TRUE(changes.empty());
  fps30->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(fps60->isOn());
  EXPECT_TRUE(changes.empty()) << "switching the others off is silent too";

  // With this allowed, the same kind of call that was refused above leaves the group with nothing
  // on.
  group->SetAllowSwitchOff(true);
  fps30->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

class SliderTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Settings", 0);
  Slider* slider = UiFactory::CreateSlider(canvas, "Volume", {0, 0}, {200, 20});
  std::vector<float> changes;
  std::vector<float> releases;
  void SetUp() override {
    slider->onValueChanged().Add([this](float v) { changes.push_back(v); });
    slider->onPointerRelease().Add([this](float v) { releases.push_back(v); });
  }
};

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
  // 42.5 becomes 43, so halves round up and not to the even neighbour. NAN ends at the minimum;
  // since it compares false with everything, a clamp made only of comparisons could let it
  // through.
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},    {0, 1, false, -3, 0},
      {0, 100, true, 42.4f, 42},   {0, 100, true, 42.5f, 43}, {0, 100, true, 250, 100},
      {10, 20, false, 5, 10},      {0, 1, false, NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
    // Rounding is off while the range changes, so the last row's setting has no effect on it.
    // Setting the minimum first keeps it at or below the maximum throughout this table; a new row
    // whose minimum exceeds the previous maximum would break that.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

TEST_F(SliderTest, NarrowingTheRangeClampsAndNotifies) {
  slider->SetMaxValue(100);
  slider->SetValue(80);
  // Drops the event from setting 80, so that only the one caused by the narrower range is left to
  // compare.
  changes.clear();
  slider->SetMaxValue(50);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_EQ(changes, std::vector<float>{50});
  slider->SetValueWithoutNotify(10);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(changes.size(), 1u);
  // 10 of a range of 0 to 50.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(SliderTest, FillFollowsTheValue) {
  slider->SetValue(0.25f);
  // The fill's right edge and the handle both sit at the value's share of the width.
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.25f);
  slider->SetDirection(Slider::Direction::RightToLeft);
  // Reversed, the fill grows from the right, so its left edge is at 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMin().x, 0.75f);
}

TEST_F(SliderTest, ThePointerSetsTheValueAndReportsTheRelease) {
  // The slider spans x 300 .. 500 on screen.
  Press({350, 300});
  // (350 - 300) / 200 = 0.25: the press alone sets the value, before any movement.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  MoveTo({450, 300});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f) << "no drag threshold: it follows at once";
  // Far outside the slider the drag goes on, and the value stops at its maximum.
  MoveTo({900, 300});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_TRUE(releases.empty());
  // The release is reported once, with the final value, although the pointer is no longer over the
  // slider.
  Release({900, 300});
  EXPECT_EQ(releases, std::vector<float>{1});
}

}  // namespace
}  // namespace engine
