// The after-image trail of a skeleton figure: what it records while on and off, how its copies
// fade, and how the renderer draws them.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/core/Time.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class SkeletonGhostTest : public enginetest::RenderFixture {
 protected:
  SkeletonGhostTest() {
    data.AddAnimation("Run", 1);
    GameObject* go = GameObject::Create("Nero");
    figure = go->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(&data);
    figure->SetAnimation(0, "Run", true);
    ghost = go->AddComponent<SkeletonGhost>();
    ghost->spawnInterval = 0.04f;  // two frames of the test engine's 0.02 s
    ghost->fadeRate = 6.25f;       // a copy lasts eight frames
    ghost->maximumGhosts = 3;
  }

  SkeletonDataAsset data{"nero"};
  SkeletonAnimation* figure;
  SkeletonGhost* ghost;
};

TEST_F(SkeletonGhostTest, RecordsNothingWhileOff) {
  figure->transform()->SetPosition({1, 0, 0});
  engine.StepFrames(12);
  EXPECT_TRUE(ghost->ghosts().empty());
  EXPECT_TRUE(CommandsOf(ghost).empty());
}

TEST_F(SkeletonGhostTest, OnItCopiesThePoseEachIntervalKeepingTheNewestFew) {
  ghost->ghostingEnabled = true;
  for (int frame = 0; frame < 8; ++frame) {
    figure->transform()->SetPosition({0.5f * frame, 0, 0});
    engine.Step();
  }
  // Copies at frames 0, 2, 4 and 6; the oldest went when the fourth came.
  ASSERT_EQ(ghost->ghosts().size(), 3u);
  EXPECT_FLOAT_EQ(ghost->ghosts()[0].position.x, 1.0f);
  EXPECT_FLOAT_EQ(ghost->ghosts()[2].position.x, 3.0f);
  EXPECT_EQ(ghost->ghosts()[2].label, figure->placeholderLabel());
  // Older copies are fainter.
  EXPECT_LT(ghost->ghosts()[0].opacity, ghost->ghosts()[2].opacity);

  // Drawn as placeholders, one per copy, mirrored with the figure's facing.
  std::vector<DrawCommand> drawn = CommandsOf(ghost);
  ASSERT_FALSE(drawn.empty());
  for (const DrawCommand& c : drawn) EXPECT_TRUE(c.placeholder);
  figure->skeleton().scaleX = -1;
  engine.StepFrames(2);
  const SkeletonGhost::Ghost& mirrored = ghost->ghosts().back();
  EXPECT_EQ(mirrored.facing, -1);
}

TEST_F(SkeletonGhostTest, SwitchedOffTheTrailStopsGrowingAndFadesAway) {
  ghost->ghostingEnabled = true;
  engine.StepFrames(4);
  ASSERT_EQ(ghost->ghosts().size(), 2u);
  ghost->ghostingEnabled = false;
  engine.StepFrames(2);
  EXPECT_EQ(ghost->ghosts().size(), 2u) << "no new copy, the old ones still fading";
  engine.StepFrames(8);
  EXPECT_TRUE(ghost->ghosts().empty());

  // At a time scale of 0 the figure stands still, and so does its trail.
  ghost->ghostingEnabled = true;
  engine.Step();
  ASSERT_EQ(ghost->ghosts().size(), 1u);
  Time::SetTimeScale(0);
  engine.StepFrames(20);
  EXPECT_EQ(ghost->ghosts().size(), 1u);
  EXPECT_FLOAT_EQ(ghost->ghosts()[0].opacity, 1.0f);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace engine
