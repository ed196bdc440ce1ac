/*
 * Steps a SkeletonAnimation frame by frame and checks which track entry plays, how far it has run
 * and which events it raises. The fixture gives a figure skeleton data built in code and turns its
 * completions and animation events into text lines headed by the frame number, so comparing one
 * list covers order, timing and payload. Tests start or queue animations, step the engine and then
 * read the figure or that list. Some hand control of playback to a routine, a listener,
 * replacement data or an Animator.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Durations are whole numbers of 0.125 s frames: idle and attack last 4, win lasts 3, and attack
// raises "hit" after 2. Such fractions are exact in binary, so rounding cannot push an event into
// a neighbouring frame. The caller keeps ownership, since a figure is handed the raw pointer.
std::unique_ptr<SkeletonDataAsset> MaidSkeleton(const char* name = "maid") {
  auto data = std::make_unique<SkeletonDataAsset>(name);
  data->AddSkin("summer");
  data->AddAnimation("idle", 0.5f);
  data->AddAnimation("attack", 0.5f).AddEvent({0.25f, "hit", 3, 0.5f, "sword"});
  data->AddAnimation("win", 0.375f);
  return data;
}

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() : data(MaidSkeleton()) {
    figure = GameObject::Create("Maid")->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(data.get());
    figure->complete.Add([this](TrackEntry& e) {
      lines.push_back(Str(Time::frameCount(), ":complete ", e.animationName()));
    });
    figure->animationEvent.Add([this](TrackEntry& e, const SkeletonEventData& ev) {
      lines.push_back(Str(Time::frameCount(), ":", ev.name, " ", ev.intValue, " ", ev.floatValue,
                          " ", ev.stringValue));
    });
  }

  // Declared first, so the engine exists before the constructor body creates the figure.
  testing::TestEngine engine{0.125f};
  std::unique_ptr<SkeletonDataAsset> data;
  SkeletonAnimation* figure;
  Lines lines;
};

struct CompleteCase {
  const char* name;
  const char* animation;
  bool loop;
  AnimatorUpdateMode mode;
  float timeScale;
  int frames;  // of 0.125 s
  Lines expected;
};

class CompleteEvents : public SkeletonAnimationTest,
                       public ::testing::WithParamInterface<CompleteCase> {};

// With 0.5 s of attack, "hit" at 0.25 s falls in frame 2 and the end in frame 4; looping repeats
// both 4 frames later. The non-looping case runs 10 frames to show that holding the end raises no
// second completion.
const CompleteCase COMPLETE_CASES[] = {
    {"OnceWithoutLoop",
     "attack",
     false,
     AnimatorUpdateMode::Normal,
     1,
     10,
     {"2:hit 3 0.5 sword", "4:complete attack"}},
    {"EveryLoop",
     "attack",
     true,
     AnimatorUpdateMode::Normal,
     1,
     8,
     {"2:hit 3 0.5 sword", "4:complete attack", "6:hit 3 0.5 sword", "8:complete attack"}},
    {"ScaledStandsStillAtTimeScaleZero", "attack", false, AnimatorUpdateMode::Normal, 0, 10, {}},
    {"UnscaledPlaysAtTimeScaleZero",
     "win",
     false,
     AnimatorUpdateMode::UnscaledTime,
     0,
     4,
     {"3:complete win"}},
};

TEST_P(CompleteEvents, FireOnceAtEachEndReached) {
  const CompleteCase& c = GetParam();
  figure->updateMode = c.mode;
  Time::SetTimeScale(c.timeScale);
  TrackEntry* entry = figure->SetAnimation(0, c.animation, c.loop);
  ASSERT_NE(entry, nullptr);
  engine.StepFrames(c.frames);
  // The whole list is compared, so an extra or repeated event fails as well as a missing one.
  EXPECT_EQ(lines, c.expected);
  EXPECT_EQ(figure->GetCurrent(0), entry);  // an animation that does not loop holds its end
}

INSTANTIATE_TEST_SUITE_P(Skeleton, CompleteEvents, ::testing::ValuesIn(COMPLETE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A queued animation starts when the one before it completes, with the rest of the frame; the
// one it replaced reads as ended at once and is freed at the next advance.
TEST_F(SkeletonAnimationTest, AQueuedAnimationFollowsTheOneBeforeIt) {
  // Held through a Ref because the entry is freed during this test; the Ref then tests false,
  // where a raw pointer would dangle.
  Ref<TrackEntry> attack(figure->SetAnimation(0, "attack", false));
  TrackEntry* idle = figure->AddAnimation(0, "idle", true);
  // The last argument delays win by 0.0625 s after idle completes a loop; being queued behind a
  // looping animation does not block it forever.
  TrackEntry* win = figure->AddAnimation(0, "win", false, 0.0625f);
  engine.SetFrameDelta(0.3125f);
  engine.Step();
  EXPECT_EQ(figure->GetCurrent(0), attack.Get());
  engine.Step();  // attack ends 0.1875 s into the frame; idle plays the rest
  EXPECT_EQ(lines, (Lines{"1:hit 3 0.5 sword", "2:complete attack"}));
  EXPECT_EQ(figure->GetCurrent(0), idle);
  EXPECT_FLOAT_EQ(idle->trackTime(), 0.125f);
  ASSERT_TRUE(attack);
  EXPECT_TRUE(attack->ended());
  engine.Step();
  EXPECT_FALSE(attack);
  EXPECT_EQ(figure->GetCurrent(0), idle);
  // Idle stood at 0.125 + 0.3125 = 0.4375 s, so it needs 0.0625 s of this frame. Of the 0.25 s
  // left, the delay takes 0.0625 s and win plays 0.1875 s.
  engine.Step();  // idle ends its loop after 0.0625 s; win waits its 0.0625 s, then plays
  EXPECT_EQ(figure->GetCurrent(0), win);
  EXPECT_FLOAT_EQ(win->trackTime(), 0.1875f);
}

// The Ref is taken by value so that the coroutine frame holds its own copy across the wait. doneAt
// is a plain pointer, so its target must outlive the routine.
Routine PlayUntilOver(Ref<SkeletonAnimation> figure, int* doneAt) {
  Ref<TrackEntry> entry(figure->SetAnimation(0, "win", false));
  // The entry can be freed once something replaces it, so the null test has to come before
  // isComplete(); a vanished entry counts as over.
  co_await WaitUntil([entry] { return !entry || entry->isComplete(); });
  *doneAt = static_cast<int>(Time::frameCount());
}

class RoutineHost : public Behaviour {
  VESTREL_OBJECT(RoutineHost, Behaviour)
};
VESTREL_TYPE(RoutineHost) {}

TEST_F(SkeletonAnimationTest, ARoutineWaitsUntilTheAnimationIsOver) {
  int doneAt = 0;
  auto* host = figure->gameObject()->AddComponent<RoutineHost>();
  host->StartRoutine(PlayUntilOver(Ref<SkeletonAnimation>(figure), &doneAt));
  engine.StepFrames(6);
  EXPECT_EQ(lines, (Lines{"3:complete win"}));
  EXPECT_EQ(doneAt, 4);  // the routine sees it in the next frame's step 7
}

TEST_F(SkeletonAnimationTest, AListenerMayReplaceTheAnimationItHearsFrom) {
  // Win ends exactly on frame 3 with no time left over, so idle starts from zero and completes 4
  // frames later, in frame 7. That completion calls this listener too, which starts idle once
  // more.
  figure->complete.Add([this](TrackEntry&) { figure->SetAnimation(0, "idle", true); });
  figure->SetAnimation(0, "win", false);
  engine.StepFrames(3);
  EXPECT_EQ(figure->currentAnimationName(), "idle");
  engine.StepFrames(4);
  EXPECT_EQ(lines, (Lines{"3:complete win", "7:complete idle"}));
}

TEST_F(SkeletonAnimationTest, SkinsSwapByNameAndARebuildStartsAfresh) {
  EXPECT_EQ(figure->skinName(), "default");
  EXPECT_TRUE(figure->SetSkin("summer").ok());
  EXPECT_EQ(figure->skinName(), "summer");
  {
    LogCapture log;
    EXPECT_FALSE(figure->SetSkin("winter").ok());
    EXPECT_TRUE(log.Contains("no skin \"winter\""));
    EXPECT_EQ(figure->skinName(), "summer");
  }
  // The skin pack's data replaces the figure's, which is rebuilt with it.
  Ref<TrackEntry> playing(figure->SetAnimation(0, "attack", true));
  // Mirrored on purpose: the scale must be back at 1 after the rebuild, which shows that the
  // skeleton's pose settings are not carried over.
  figure->skeleton().scaleX = -1;
  auto skinPack = MaidSkeleton("maid_swimsuit");
  // The starting animation and loop flag are read while the data is being set, so they have to be
  // assigned before that call.
  figure->startingAnimation = "idle";
  figure->startingLoop = true;
  figure->SetSkeletonData(skinPack.get());
  EXPECT_EQ(figure->skeletonDataAsset(), skinPack.get());
  EXPECT_TRUE(playing->ended());
  EXPECT_EQ(figure->skinName(), "default");
  EXPECT_EQ(figure->skeleton().scaleX, 1);
  EXPECT_EQ(figure->currentAnimationName(), "idle");
  EXPECT_TRUE(figure->GetCurrent(0)->loop());
}

struct FacingCase {
  float skeletonScaleX;
  float objectScaleX;
  int artFacing;  // the way the data's art looks at scale 1
  int facing;
};

class Facing : public SkeletonAnimationTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facing, IsTheSignOfBothXScalesTurnedByTheArt) {
  // The figure already has this data, so the test also relies on a later change to the asset
  // showing in facing().
  data->SetArtFacing(GetParam().artFacing);
  figure->skeleton().scaleX = GetParam().skeletonScaleX;
  figure->transform()->SetLocalScale({GetParam().objectScaleX, 1, 1});
  EXPECT_EQ(figure->facing(), GetParam().facing);
}

// The result is the product of three signs, and size does not matter: an object scale of -2 with
// the others at 1 gives -1, while three negatives give -1 again.
INSTANTIATE_TEST_SUITE_P(Skeleton, Facing,
                         ::testing::Values(FacingCase{1, 1, 1, 1}, FacingCase{-1, 1, 1, -1},
                                           FacingCase{1, -2, 1, -1}, FacingCase{-1, -1, 1, 1},
                                           FacingCase{1, 1, -1, -1}, FacingCase{-1, 1, -1, 1},
                                           FacingCase{-1, -1, -1, -1}));

TEST_F(SkeletonAnimationTest, WhatThePlaceholderShows) {
  // The label begins with the object's name "Maid", not the data's name "maid".
  EXPECT_EQ(figure->placeholderLabel(), "Maid");
  figure->SetAnimation(0, "idle", true);
  EXPECT_EQ(figure->placeholderLabel(), "Maid / idle");
}

// Driven by an animator, track 0 shows the animator's clip (or its state when it has none) at the
// animator's state time.
TEST_F(SkeletonAnimationTest, AFigureCanFollowItsAnimator) {
  AnimatorController c("Maid");
  c.AddState("Idle", &c.AddClip("idle", 0.5f, true));
  c.AddState("Attack", &c.AddClip("attack", 0.5f, false));
  // Has no clip, so the state name itself is looked up; "Win" does not match the skeleton's "win"
  // because case counts.
  c.AddState("Win");
  figure->followAnimator = true;
  auto* animator = figure->gameObject()->AddComponent<Animator>();
  animator->SetController(&c);
  engine.StepFrames(2);
  EXPECT_EQ(figure->currentAnimationName(), "idle");
  animator->Play("Attack");
  engine.StepFrames(3);
  EXPECT_EQ(figure->currentAnimationName(), "attack");
  EXPECT_FLOAT_EQ(figure->GetCurrent(0)->trackTime(), 0.375f);
  EXPECT_FALSE(figure->GetCurrent(0)->loop());
  LogCapture log;
  animator->Play("Win");
  engine.Step();
  EXPECT_EQ(figure->currentAnimationName(), "Win");
  EXPECT_TRUE(log.Contains("no animation \"Win\""));
  // Attack ran to 0.375 s, past its "hit" at 0.25 s, yet no line was added.
  EXPECT_TRUE(lines.empty());  // the animator's clips carry the events
}

TEST_F(SkeletonAnimationTest, BadRequestsLogAndReturnNothing) {
  LogCapture log;
  EXPECT_EQ(figure->SetAnimation(0, "fly", false), nullptr);
  EXPECT_EQ(figure->SetAnimation(-1, "idle", false), nullptr);
  // Valid tracks run from 0 to MAX_TRACKS - 1, so this is the first index too high.
  EXPECT_EQ(figure->AddAnimation(SkeletonAnimation::MAX_TRACKS, "idle", false), nullptr);
  EXPECT_TRUE(log.Contains("no animation \"fly\""));
  EXPECT_EQ(log.Count("outside 0.."), 2u);
  auto* bare = GameObject::Create("Bare")->AddComponent<SkeletonAnimation>();
  EXPECT_EQ(bare->SetAnimation(0, "idle", false), nullptr);
  EXPECT_FALSE(bare->SetSkin("summer").ok());
  // The figure without data must also get through a frame update.
  engine.Step();
}

}  // namespace
}  // namespace engine
