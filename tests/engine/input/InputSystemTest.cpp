/*
 * Feeds raw touch, mouse, key, wheel and text events into an InputSystem and checks what the
 * static Input functions report after each engine step. Events are injected first, a step then
 * turns them into that frame's state, and the checks read the state before the next step changes
 * it. Short-lived facts such as Began, a button going down or typed text therefore need their
 * checks right after the step that brings them. One test runs without the fixture to see what
 * Input answers when no system exists.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Declared before the input system, so it is built first and destroyed last.
  testing::TestEngine engine;
  InputSystem input;

  // Keeps the order of the touch list, so comparing the result with a one-element vector checks
  // both the phase and that there is exactly one touch.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
  input.InjectTouchDown(77, {100, 200});
  engine.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "platform ids map to small finger ids";

  input.InjectTouchMove(77, {130, 190});
  engine.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame's position: (130, 190) minus (100, 200).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

  // A step without a new event turns the held finger Stationary and clears its delta.
  engine.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  // The release point differs from the last move by one pixel, which shows that the up event
  // supplies the final position.
  input.InjectTouchUp(77, {131, 190});
  engine.Step();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(131, 190));

  engine.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The release is held back a frame when it arrives together with the press, so game code that
// looks once per frame sees both edges. A finger and the left button are pressed together here,
// yet one touch is listed: the mouse adds none beside a real finger.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
  input.InjectTouchDown(5, {10, 10});
  input.InjectTouchUp(5, {10, 10});
  input.InjectMouseButton(0, true, {50, 60});
  input.InjectMouseButton(0, false, {50, 60});
  engine.Step();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  engine.Step();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  engine.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, LeftMouseButtonDrivesTouchZero) {
  input.InjectMouseMove({300, 400});
  engine.Step();
  EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));

  input.InjectMouseButton(0, true, {300, 400});
  engine.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButton(0));

  input.InjectMouseMove({320, 380});
  engine.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 380));

  input.InjectMouseButton(0, false, {320, 380});
  engine.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(Input::GetMouseButton(0));

  // This step also drops the touch that ended in the previous frame, so a count of zero means
  // button 1 added none.
  input.InjectMouseButton(1, true, {320, 380});
  engine.Step();
  EXPECT_EQ(Input::touchCount(), 0) << "only the left button is a touch";
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, FingerIdsReuseTheLowestFreeNumber) {
  input.InjectTouchDown(1000, {1, 1});
  input.InjectTouchDown(2000, {2, 2});
  engine.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  input.InjectTouchUp(1000, {1, 1});
  // Two frames are needed: the first reports the finger as Ended, the second removes it and frees
  // id 0.
  engine.StepFrames(2);
  input.InjectTouchDown(3000, {3, 3});
  engine.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // Index and finger id part ways here: the surviving finger moves up to index 0 but keeps id 1,
  // and the newcomer is listed after it.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id 0 goes to the new finger";
}

TEST_F(InputTest, WithMultiTouchOffFurtherFingersAreIgnored) {
  Input::SetMultiTouchEnabled(false);
  input.InjectTouchDown(1, {1, 1});
  input.InjectTouchDown(2, {2, 2});
  engine.Step();
  EXPECT_EQ(Input::touchCount(), 1);
  // Finger 2 was refused at its press, so its later move must not be applied to finger 1.
  input.InjectTouchMove(2, {5, 5});
  engine.Step();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1)) << "the ignored finger moves nothing";
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtons) {
  input.InjectTouchDown(1, {1, 1});
  input.InjectMouseButton(0, true, {1, 1});
  input.InjectKey(KeyCode::Return, true);
  engine.Step();
  RawInputEvent lost;
  lost.kind = RawInputKind::FocusLost;
  input.Inject(lost);
  engine.Step();
  for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  // Losing focus produces ordinary release edges, so code waiting for a button or key to come up
  // is not left hanging.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(InputTest, WheelKeysAndTextCountForOneFrame) {
  input.InjectWheel({0, 1});
  input.InjectWheel({0, 2});
  input.InjectKey(KeyCode::Backspace, true);
  input.InjectText("가");
  input.InjectText("b");
  engine.Step();
  // Wheel events within one frame add up, 1 + 2 = 3, and text pieces are joined in the order of
  // arrival.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_EQ(Input::inputString(), "가b");
  engine.Step();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
  // Only the press edge lasts one frame; the key still counts as held because no release was
  // injected.
  EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, OutOfRangeTouchIndexLogsAndGivesADefault) {
  LogCapture log;
  Touch t = Input::GetTouch(3);
  EXPECT_EQ(t.position, Vector2(0, 0));
  EXPECT_TRUE(log.Contains("out of range"));
}

// Uses a plain TEST instead of the fixture, so this test creates no InputSystem.
TEST(InputWithoutSystem, EverythingReadsIdle) {
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3());
}

TEST_F(InputTest, GyroscopeStandInKeepsSettingsAndReadsZero) {
  Gyroscope& gyro = Input::gyro();
  EXPECT_FALSE(gyro.enabled());
  gyro.SetEnabled(true);
  gyro.SetUpdateInterval(0.01f);
  EXPECT_TRUE(Input::gyro().enabled());
  EXPECT_FLOAT_EQ(Input::gyro().updateInterval(), 0.01f);
  EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3());
  {
    LogCapture log;
    // An interval of 0 is refused and the earlier 0.01 stays in force.
    gyro.SetUpdateInterval(0);
    EXPECT_FLOAT_EQ(gyro.updateInterval(), 0.01f);
  }

  FakeGyroscope fake;
  // The fake is a local and dies before the fixture's input system, so it must be detached before
  // the test ends. It starts disabled although the previous gyroscope was enabled: each one holds
  // its own state.
  input.SetGyroscope(&fake);
  fake.SetRates({1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3()) << "disabled: no readings";
  Input::gyro().SetEnabled(true);
  // The unbiased rate is the second argument of SetRates.
  EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3(4, 5, 6));
  input.SetGyroscope(nullptr);
  EXPECT_TRUE(Input::gyro().enabled()) << "back to the stand-in, which kept its state";
}

}  // namespace
}  // namespace engine
