/*
 * Takes one UISpineViewBehaviour through showing a figure from skeleton data, playing its win
 * animation, hiding it, and a failed show by unit key. The steps share one view and depend on
 * their order, because each check reads the state left by the step before.
 */
#include <gtest/gtest.h>

#include "client/ui/UISpineViewBehaviour.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;

TEST(UISpineViewBehaviour, ShowsRebuildsHidesAndPlaysTheWin) {
  engine::testing::TestEngine engine;
  engine::SceneManager::RegisterScene("Figure", [](engine::Scene&) { return engine::Ok(); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Figure"));
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Canvas");
  engine::Image* shadow = engine::UiFactory::CreateImage(canvas, "Shadow", {0, 0}, {100, 20});
  engine::GameObject* figureObject = shadow->gameObject()->CreateChild("Figure");
  auto* figure = figureObject->AddComponent<engine::SkeletonAnimation>();
  // The figure and its shadow both start switched off, so the checks can tell which of them Show
  // turns on.
  figureObject->SetActive(false);
  shadow->SetEnabled(false);
  auto* view = shadow->gameObject()->AddComponent<UISpineViewBehaviour>();
  ASSERT_EQ(view->skeletonGraphic.Get(), figure) << "found among the children, inactive too";
  EXPECT_EQ(view->shadowImage.Get(), shadow);

  engine::SkeletonDataAsset data("Rovezod SkeletonDataAsset");
  data.AddAnimation("idle", 1);
  // Complete looks for an animation of this name and plays it on track 0, looping.
  data.AddAnimation("win", 2);
  view->Show(&data);
  EXPECT_TRUE(figureObject->activeSelf());
  EXPECT_EQ(figure->skeletonDataAsset(), &data);
  EXPECT_FALSE(shadow->enabled()) << "the data form leaves the shadow alone";
  view->Complete();
  EXPECT_EQ(figure->currentAnimationName(0), "win");
  ASSERT_NE(figure->GetCurrent(0), nullptr);
  EXPECT_TRUE(figure->GetCurrent(0)->loop());

  view->Hide();
  EXPECT_FALSE(figureObject->activeSelf());
  EXPECT_FALSE(shadow->enabled());

  // No skin cache and no unit bundle: an error line, the figure as it was.
  engine::LogCapture log;
  // Hide has just deactivated the figure, so the failed lookup must leave it inactive and not
  // bring up the old data.
  view->Show("MAID_ROVEZOD_NAME");
  EXPECT_TRUE(log.Contains("MAID_ROVEZOD_NAME"));
  EXPECT_FALSE(figureObject->activeSelf());
}

}  // namespace
