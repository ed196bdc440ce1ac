// Touches before and after the battle start (drag deployment, forced targets with their marker)
// and the victory run.

#include <memory>

#include "battle/flow/StageManager.h"
#include "battle/framework/TargetViewManager.h"
#include "battle/framework/UserControlHandler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

using Vestrel::Common::EState;

// Drives touches through a real input system and camera. The helpers take world positions and
// convert them to screen points, so the tests can speak in the same units as the maids' places.
class MaidTouchTest : public MaidTestWorld {
 protected:
  void SetUp() override {
    MaidTestWorld::SetUp();
    input = std::make_unique<engine::InputSystem>();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10);
    handler = party->gameObject()->AddComponent<UserControlHandler>();
    // Taken as centre and size, this covers x from -13 to -3 and y from -5 to 5. The drag test
    // depends on it: a finger at x -4.3 is inside, one at x 0 is outside.
    StageManager::deploymentBounds = engine::Bounds({-8, 0, 0}, {10, 10, 1});
    harness->Step();  // the handler starts
  }
  void TearDown() override {
    input.reset();
    MaidTestWorld::TearDown();
  }
  engine::Vector2 Screen(float x, float y) {
    const engine::Vector3 p = camera->WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
  }
  // Down, Move and Up share touch id 1, so together they form one gesture. Each runs frames
  // itself, so a test can check the outcome straight after the call.
  void Down(float x, float y) {
    input->InjectTouchDown(1, Screen(x, y));
    harness->Step();
  }
  void Move(float x, float y) {
    input->InjectTouchMove(1, Screen(x, y));
    harness->Step();
  }
  void Up(float x, float y) {
    input->InjectTouchUp(1, Screen(x, y));
    harness->StepFrames(2);
  }
  // Compares x and y only; a difference in z goes unnoticed.
  void ExpectAt(UnitBehaviour* unit, float x, float y, float tolerance = 0.01f) {
    const engine::Vector3 p = unit->transform()->position();
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
  }

  std::unique_ptr<engine::InputSystem> input;
  engine::Camera* camera = nullptr;
  UserControlHandler* handler = nullptr;
};

TEST_F(MaidTouchTest, DragKeepsTheGrabOffsetAndFreezesWhileTheFingerIsOutside) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  int hangs = 0;
  int puts = 0;
  maid->Hang.Add([&] { ++hangs; });
  maid->Put.Add([&] { ++puts; });
  Down(-5.3f, 0.5f);  // 0.3 left of her and 0.5 above her feet
  EXPECT_EQ(hangs, 1);
  EXPECT_EQ(maid->animator->currentStateName(), "Hang");
  // She was grabbed with her feet 0.3 right of the finger and 0.5 below it, so a finger at (-7.3,
  // 1.5) puts her at (-7, 1).
  Move(-7.3f, 1.5f);
  ExpectAt(maid, -7, 1);
  Move(0, 0);  // outside the green area: she stays
  harness->Step();
  ExpectAt(maid, -7, 1);
  Move(-4.3f, -1.5f);  // back inside
  // The grab offset outlives the time outside: (-4.3, -1.5) plus (0.3, -0.5) is (-4, -2).
  ExpectAt(maid, -4, -2);
  Up(-4.3f, -1.5f);
  EXPECT_EQ(puts, 1);
  EXPECT_FALSE(handler->dragging());
  harness->StepFrames(3);
  EXPECT_EQ(maid->animator->currentStateName(), "Put");
  // The mouse is touch 0 on the desktop.
  input->InjectMouseMove(Screen(-4, -2));
  // Pressed exactly where she was put down, so the offset is now zero and she ends at the
  // pointer's own position.
  input->InjectMouseButton(0, true, Screen(-4, -2));
  harness->Step();
  // The counters run on from the touch part, so 2 means the mouse press added exactly one more.
  EXPECT_EQ(hangs, 2);
  input->InjectMouseMove(Screen(-6, -2));
  harness->Step();
  ExpectAt(maid, -6, -2);
  input->InjectMouseButton(0, false, Screen(-6, -2));
  harness->StepFrames(2);
  EXPECT_EQ(puts, 2);
}

TEST_F(MaidTouchTest, TouchesOverTheUserInterfaceNeverReachTheUnits) {
  engine::EventSystem events;
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Hud", 0);
  // A panel over the whole screen.
  engine::UiFactory::CreateImage(canvas, "Panel", {0, 0}, {10000, 10000});
  // She stands right under the points pressed below, so the panel is the only thing between the
  // press and a Hang.
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  int hangs = 0;
  maid->Hang.Add([&] { ++hangs; });
  Down(-5, 0);
  Up(-5, 0);
  input->InjectMouseMove(Screen(-5, 0));
  input->InjectMouseButton(0, true, Screen(-5, 0));
  harness->StepFrames(2);
  input->InjectMouseButton(0, false, Screen(-5, 0));
  harness->StepFrames(2);
  // One count covers both the touch and the mouse press.
  EXPECT_EQ(hangs, 0);
}

TEST_F(MaidTouchTest, CancelledTouchOrLostFocusPutsHerDown) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  int puts = 0;
  maid->Put.Add([&] { ++puts; });
  Down(-5, 0);
  input->InjectTouchCancel(1);
  harness->StepFrames(2);
  EXPECT_EQ(puts, 1);
  EXPECT_FALSE(handler->dragging());

  // A second drag is needed because the cancel ended the first. This one is ended by an event that
  // names no touch.
  Down(-5, 0);
  engine::RawInputEvent focus;
  focus.kind = engine::RawInputKind::FocusLost;
  input->Inject(focus);
  harness->StepFrames(3);
  EXPECT_EQ(puts, 2);
  EXPECT_FALSE(handler->dragging());
}

// One scene is taken through the phases in order, and each step builds on the selection and target
// left by the one before.
TEST_F(MaidTouchTest, PhasesDecideWhatATouchDoes) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  MaidBehaviour* rival = SpawnMaid("TestShieldMaid", false, 8, 4);
  engine::GameObject* nurse = Spawn("TestNurse", false, 8, -4);
  auto* nurseUnit = nurse->GetComponent<UnitBehaviour>();
  int hangs = 0;
  maid->Hang.Add([&] { ++hangs; });
  MakeButton(maid)->OnClick();  // selected before the start
  // Before the start an enemy is no target.
  Down(8, -4);
  Up(8, -4);
  // Only rules out the nurse; before the start the maid may have no target or another one.
  EXPECT_NE(maid->target.Get(), nurseUnit);

  // From here on the same touches choose targets instead of dragging.
  StageManager::BattleStart.Invoke();
  // After the start a maid is not dragged.
  Down(-5, 0);
  Up(-5, 0);
  EXPECT_EQ(hangs, 0);
  // An enemy becomes the selected maid's forced target, with the marker on it.
  Down(8, -4);
  Up(8, -4);
  EXPECT_EQ(maid->target.Get(), nurseUnit);
  // This pointer is kept for the rest of the test. The same marker object moves from target to
  // target, which the parent checks below confirm.
  engine::GameObject* marker = maid->targetViewManager->targetView.Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->parent(), nurse);
  // So does a maid of the other side.
  Down(8, 4);
  Up(8, 4);
  EXPECT_EQ(maid->target.Get(), rival);
  EXPECT_EQ(marker->parent(), rival->gameObject());
  // Paused: ignored.
  engine::Time::SetTimeScale(0);
  Down(8, -4);
  Up(8, -4);
  EXPECT_EQ(maid->target.Get(), rival);
  // The scale must be back at 1 before the last step, or the final check could pass because of the
  // pause rather than the missing selection.
  engine::Time::SetTimeScale(1);
  // Unselected: nothing, and the marker is hidden.
  party->MaidUnselected(maid);
  EXPECT_FALSE(marker->activeSelf());
  Down(8, -4);
  Up(8, -4);
  // The rival remains her target: unselecting hides the marker but does not take the target away.
  EXPECT_EQ(maid->target.Get(), rival);
}

// The marker is a child of its target and is destroyed along with it. The manager's reference must
// then read as empty, and the next forced target must get a new marker instead of the dead one.
TEST_F(MaidTouchTest, MarkerIsMadeAgainAfterItsTargetWasDestroyed) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  engine::GameObject* first = Spawn("TestNurse", false, 8, -4);
  engine::GameObject* second = Spawn("TestNurse", false, 8, 4);
  maid->ForcedTargeting(first->GetComponent<UnitBehaviour>());
  ASSERT_TRUE(maid->targetViewManager->targetView);
  engine::Destroy(first);
  harness->Step();
  EXPECT_FALSE(maid->targetViewManager->targetView);
  maid->ForcedTargeting(second->GetComponent<UnitBehaviour>());
  ASSERT_TRUE(maid->targetViewManager->targetView);
  EXPECT_EQ(maid->targetViewManager->targetView->parent(), second);
}

TEST_F(MaidTouchTest, ForcedTargetWhileASkillWaitsKeepsTheFightStopped) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -5, 0);
  engine::GameObject* nurse = Spawn("TestNurse", false, 8, -4);
  // Set by hand to stand for a skill that is waiting to be cast. ForcedTargeting must then change
  // the target but leave the fight loop stopped.
  maid->skillSet = true;
  maid->ForcedTargeting(nurse->GetComponent<UnitBehaviour>());
  EXPECT_EQ(maid->target.Get(), nurse->GetComponent<UnitBehaviour>());
  // No fight restarted: she does not walk to it.
  harness->RunFor(0.5f);
  // The nurse is about 13.6 units away, so a restarted fight would have moved her off her starting
  // place.
  ExpectAt(maid, -5, 0);
}

// ---- victory

TEST_F(MaidTouchTest, VictoryRunGoesToTheLineUpAtOneAndAHalfTimesTheSpeedBeforeChips) {
  std::vector<MaidBehaviour*> maids;
  // They start at x 0, 2, 4, 6 and 8 on y 3, so each has a different way to go to her place in the
  // line.
  for (int i = 0; i < 5; ++i) maids.push_back(SpawnMaid("TestSwordMaid", true, 2.0f * i, 3));
  MaidBehaviour* enemyMaid = SpawnMaid("TestShieldMaid", false, 10, -3);
  CC stun;
  // Far longer than the test runs, so the stun can end only through the victory, and the log line
  // must give that as the cause.
  stun.duration = 100;
  maids[0]->CCEvent.Invoke(stun);
  harness->Step();
  StageManager::Win.Invoke();
  EXPECT_EQ(LinesOf(maids[0]->InstanceID()).back(), "CC Removed By victory");
  EXPECT_FLOAT_EQ(maids[0]->character->speed, 3.0f);  // 2 × 1.5
  EXPECT_FALSE(maids[0]->GetComponent<engine::CapsuleCollider2D>()->enabled());
  harness->RunFor(1.0f);
  // (0, 3) toward (−10, 0) at 3 units a second.
  const engine::Vector3 p = maids[0]->transform()->position();
  // Measures the distance covered, not the direction; the arrival checks below cover where she
  // ends up.
  EXPECT_NEAR((p - engine::Vector3{0, 3, 0}).magnitude(), 3.0f, 0.1f);
  // The longest way is the first maid's, √(10² + 3²) ≈ 10.44 units, or about 3.5 seconds at speed
  // 3. Five seconds in all leave time for the win animation to begin.
  harness->RunFor(4.0f);
  // The places are 5 apart around x 0: index 0 goes to -10, index 2 to 0 and index 4 to 10.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(maids[i]->arrivedToForcedDestination);
    // Arrived: within √0.1 of the line-up place.
    ExpectAt(maids[i], static_cast<float>((i - 2) * 5), 0, 0.32f);
    EXPECT_EQ(maids[i]->animator->currentStateName(), "IdleToWin");
  }
  // The enemy-side maid does not run (the roster ends her at the win).
  EXPECT_FALSE(enemyMaid->arrivedToForcedDestination);
}

}  // namespace
