/*
 * Drives a button through simulated mouse and touch input and counts how often its click event
 * fires. The set-up builds a canvas with one button and adds a counting listener, and the tests
 * then press, move and release at the button's centre. Interactability, covering canvases, tint
 * states and destroyed listeners are checked through the same path.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class ButtonTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;

  void SetUp() override {
    canvas = UiFactory::CreateCanvas("Menu", 0);
    button = UiFactory::CreateButton(canvas, "OkButton", "OK", {0, -100}, {160, 48});
    button->onClick().Add([this] { ++clicks; });
  }
  Vector2 at() { return CenterOf(button->gameObject()); }
};

TEST_F(ButtonTest, AClickThroughThePointerRaisesOnClickOnce) {
  // The button is offset by -100 from the screen centre at (400, 300), with y growing upwards.
  EXPECT_EQ(at(), Vector2(400, 200));
  Click(at());
  EXPECT_EQ(clicks, 1);
  engine.StepFrames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATouchClicksLikeTheMouse) {
  // Down and up share an id and get a frame each, so they are seen as one finger pressing and
  // letting go.
  input.InjectTouchDown(42, at());
  engine.Step();
  input.InjectTouchUp(42, at());
  engine.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingElsewhereDoesNotClick) {
  Press(at());
  MoveTo({10, 10});
  Release({10, 10});
  EXPECT_EQ(clicks, 0);
  Press(at());
  MoveTo({10, 10});
  MoveTo(at());
  Release(at());
  EXPECT_EQ(clicks, 1) << "coming back before the release still clicks";
}

TEST_F(ButtonTest, NotInteractableButtonsAndGroupsRefuseClicks) {
  button->SetInteractable(false);
  Click(at());
  EXPECT_EQ(clicks, 0);
  // Click() respects the interactable state and reports the refusal, whereas Invoke() below
  // bypasses it.
  EXPECT_FALSE(button->Click());
  button->onClick().Invoke();
  EXPECT_EQ(clicks, 1) << "invoking the event itself always calls the listeners";

  button->SetInteractable(true);
  // The group sits on the canvas, so the button becomes non-interactable through its parent
  // although its own flag is on.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  Click(at());
  EXPECT_EQ(clicks, 1);
  group->SetInteractable(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AnOverlayAboveBlocksTheClick) {
  GameObject* loading = UiFactory::CreateCanvas("Loading", 1000);
  // The curtain has no click handler, yet it covers the screen on a canvas with a higher order,
  // which is enough to stop the click.
  UiFactory::CreateImage(loading, "Curtain", {}, {800, 600}, Color(0, 0, 0, 0.6f));
  Click(at());
  EXPECT_EQ(clicks, 0);
  loading->SetActive(false);
  Click(at());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedStateTintsTheTargetGraphic) {
  Graphic* image = button->targetGraphic();
  ASSERT_NE(image, nullptr);
  Press(at());
  EXPECT_EQ(image->tintMultiplier(), button->pressedColor());
  EXPECT_EQ(image->color(), Color(1, 1, 1, 1)) << "the own colour stays as set";
  // The pointer is still over the button after the release, so it turns highlighted and returns to
  // normal only when the pointer leaves.
  Release(at());
  EXPECT_EQ(image->tintMultiplier(), button->highlightedColor());
  MoveTo({5, 5});
  EXPECT_EQ(image->tintMultiplier(), button->normalColor());
  button->SetInteractable(false);
  EXPECT_EQ(image->tintMultiplier(), button->disabledColor());
}

TEST_F(ButtonTest, AListenerOfADestroyedObjectIsSkipped) {
  GameObject* owner = GameObject::Create("Owner");
  int ownerCalls = 0;
  button->onClick().Add(Ref<Object>(owner), [&] { ++ownerCalls; });
  Destroy(owner);
  // The step lets the destruction take effect before the click; the listener without an owner
  // still runs.
  engine.Step();
  Click(at());
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
