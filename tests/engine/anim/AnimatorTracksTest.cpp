#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "tests/engine/anim/AnimProbes.h"

namespace engine {
namespace {

using animtest::Tint;

// A panel animated by its parent's animator, as the screens do: the parent "Popup" holds the
// animator, "Popup/Panel" the fields, "Popup/Panel/Badge" an object switched on half-way.
class AnimatorTracksTest : public ::testing::Test {
 protected:
  AnimatorTracksTest() {
    popup = GameObject::Create("Popup");
    GameObject* panel = popup->CreateChild("Panel");
    tint = panel->AddComponent<Tint>();
    badge = panel->CreateChild("Badge");
  }

  Animator* Play(AnimatorController& c) {
    auto* animator = popup->AddComponent<Animator>();
    animator->SetController(&c);
    return animator;
  }

  testing::TestEngine engine{0.125f};
  GameObject* popup;
  Tint* tint;
  GameObject* badge;
};

TEST_F(AnimatorTracksTest, TracksInterpolateNumbersAndHoldFlags) {
  AnimatorController c("Popup");
  AnimationClip& open = c.AddClip("open", 1, false);
  open.AddTrack("Panel", "Tint", "color").Key(0, Color(1, 1, 1, 0)).Key(1, Color(1, 0.5f, 1, 1));
  open.AddTrack("Panel", "Tint", "offset").Key(0, Vector3(0, 0, 0)).Key(1, Vector3(2, 4, 6));
  open.AddTrack("Panel", "Tint", "offset2").Key(0, Vector2(0, 0)).Key(1, Vector2(4, 8));
  open.AddTrack("Panel", "Tint", "weight").Key(0, 0.0f).Key(1, 10.0f);
  open.AddTrack("Panel", "Tint", "step").Key(0, 0.0f).Key(0.5f, 3.0f).Key(1, 9.0f);
  open.AddTrack("Panel", "Tint", "flag").Key(0, false).Key(0.75f, true);
  open.AddActiveTrack("Panel/Badge").Key(0, false).Key(0.5f, true);
  c.AddState("Open", &open);
  Play(c);

  engine.StepFrames(2);  // 0.25 s
  EXPECT_FLOAT_EQ(tint->color.a, 0.25f);
  EXPECT_FLOAT_EQ(tint->color.g, 0.875f);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_EQ(tint->step, 0);
  engine.StepFrames(2);  // 0.5 s: stepped values take the key reached
  EXPECT_EQ(tint->offset, Vector3(1, 2, 3));
  EXPECT_EQ(tint->offset2, Vector2(2, 4));
  EXPECT_DOUBLE_EQ(tint->weight, 5.0);
  EXPECT_EQ(tint->step, 3);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(tint->flag);
  engine.StepFrames(6);  // 1.25 s: past the end, the last keys hold
  EXPECT_EQ(tint->color, Color(1, 0.5f, 1, 1));
  EXPECT_EQ(tint->step, 9);
  EXPECT_TRUE(tint->flag);
}

struct WrapCase {
  const char* name;
  bool loop;
  int frames;  // of 0.125 s
  float expected;
};

class TrackWrap : public AnimatorTracksTest, public ::testing::WithParamInterface<WrapCase> {};

const WrapCase WRAP_CASES[] = {
    {"Inside", false, 2, 0.25f},
    {"ClampedAfterTheEnd", false, 12, 1.0f},
    {"LoopWrapsAround", true, 10, 0.25f},
};

TEST_P(TrackWrap, AFloatTrackFollowsTheClipTime) {
  AnimatorController c("Pulse");
  AnimationClip& pulse = c.AddClip("pulse", 1, GetParam().loop);
  pulse.AddTrack("Panel", "Tint", "alpha").Key(0, 0.0f).Key(1, 1.0f);
  c.AddState("Pulse", &pulse);
  Play(c);
  engine.StepFrames(GetParam().frames);
  EXPECT_FLOAT_EQ(tint->alpha, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Animator, TrackWrap, ::testing::ValuesIn(WRAP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A track that names nothing (no object, no component, an unknown field or one of another kind)
// is reported once and left out; the others still play.
TEST_F(AnimatorTracksTest, TracksThatNameNothingAreLeftOut) {
  AnimatorController c("Broken");
  AnimationClip& clip = c.AddClip("broken", 1, true);
  clip.AddTrack("Nowhere", "Tint", "alpha").Key(0, 0.5f);
  clip.AddTrack("Panel", "NoSuchType", "alpha").Key(0, 0.5f);
  clip.AddTrack("Panel", "Tint", "noSuchField").Key(0, 0.5f);
  clip.AddTrack("Panel", "Tint", "caption").Key(0, 0.5f);
  clip.AddTrack("Panel", "Tint", "step").Key(0, 4.0f);
  c.AddState("Loop", &clip);
  LogCapture log;
  Play(c);
  engine.StepFrames(12);
  EXPECT_EQ(tint->step, 4);
  EXPECT_FLOAT_EQ(tint->alpha, 1.0f);
  EXPECT_EQ(log.Count("names no object"), 1u);
  EXPECT_EQ(log.Count("names no component field"), 2u);
  EXPECT_EQ(log.Count("cannot animate"), 1u);
}

// A track that switches off the animator's own object stops the animator there; switching the
// object on again replays the panel from its default state.
TEST_F(AnimatorTracksTest, ATrackThatHidesItsOwnObjectStopsTheAnimator) {
  AnimatorController c("Close");
  AnimationClip& close = c.AddClip("close", 1, false);
  close.AddTrack("Panel", "Tint", "alpha").Key(0, 1.0f).Key(1, 0.0f);
  close.AddActiveTrack("").Key(0, true).Key(0.5f, false);
  c.AddState("Close", &close);
  Animator* animator = Play(c);
  engine.StepFrames(4);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(animator->isPlaying());
  engine.StepFrames(4);
  EXPECT_FLOAT_EQ(tint->alpha, 0.5f);
  popup->SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "Close");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

}  // namespace
}  // namespace engine
