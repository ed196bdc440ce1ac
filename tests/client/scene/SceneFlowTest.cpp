// Scene changes and the loading overlay: the animated transition (one at a time, real-time wait,
// the wait for a condition, the way back), the counted overlay that survives scenes, and the
// language choice going through the transition.
#include <gtest/gtest.h>

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/ui/LanguageSetter.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using namespace Vestrel;

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    // Every scene carries its "ScreenTransitions" object, as the scene files do.
    for (const char* name : {"A", "B", "Title"}) {
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) {
        engine::GameObject::Create(ScreenTransition::OBJECT_NAME)->AddComponent<ScreenTransition>();
        return engine::Ok();
      });
    }
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("A").ok());
  }
  void TearDown() override { engine::Preferences::SetShared(nullptr); }

  std::string scene() const { return engine::SceneManager::activeSceneName(); }

  engine::testing::TestEngine engine{0.1f};
};

TEST_F(SceneFlowTest, OneTransitionAtATimeAfterHalfASecondOfRealTime) {
  engine::Time::SetTimeScale(0);  // a paused game still changes scenes
  ScreenTransition::Find()->LoadScene("B");
  ScreenTransition::Find()->LoadScene("Title");  // the same frame: dropped
  EXPECT_TRUE(ScreenTransition::isTransitioning);
  engine.RunFor(0.4f);
  EXPECT_EQ(scene(), "A");
  engine.RunFor(0.2f);
  EXPECT_EQ(scene(), "B");
  EXPECT_FALSE(ScreenTransition::isTransitioning);  // the new scene accepts transitions
  EXPECT_EQ(ScreenTransition::lastSceneName, "A");
  engine.RunFor(1);
  EXPECT_EQ(scene(), "B");
  engine::Time::SetTimeScale(1);

  ScreenTransition::Find()->BackToLastScene();
  engine.RunFor(0.6f);
  EXPECT_EQ(scene(), "A");
  EXPECT_EQ(ScreenTransition::lastSceneName, "B");
}

// The scene files' "ScreenTransitions": the cover fades in before the change, with a card of the
// language's cartoon bundle, and the next scene opens on the same card and fades it out; a scene
// reached by a plain load opens uncovered.
TEST_F(SceneFlowTest, TheCoverClosesOnACardAndTheNextSceneOpensOnTheSameCard) {
  engine::SceneFile::Install();
  engine::Result<engine::AssetBundle*> cartoons = engine::AssetBundle::LoadFromFile(
      std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles/cartoonbundle-en");
  ASSERT_TRUE(cartoons.ok()) << cartoons.errorMessage();
  // The lobby's file names interface templates: the game opens their bundle before any lobby.
  engine::Result<engine::AssetBundle*> interface = engine::AssetBundle::LoadFromFile(
      std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles/uibundle");
  ASSERT_TRUE(interface.ok()) << interface.errorMessage();
  struct Cover {
    engine::CanvasGroup* group;
    engine::Image* card;
  };
  auto cover = [] {
    engine::GameObject* object = engine::GameObject::Find("ScreenTransitions/Cover");
    EXPECT_NE(object, nullptr);
    // The card may be hidden, which Find does not see: through the cover's transform.
    return Cover{object->GetComponent<engine::CanvasGroup>(),
                 object->transform()->Find("Card")->gameObject()->GetComponent<engine::Image>()};
  };
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  engine.StepFrames(2);
  EXPECT_EQ(cover().group->alpha(), 0);
  EXPECT_FALSE(cover().group->blocksRaycasts());
  EXPECT_FALSE(cover().card->gameObject()->activeSelf());  // no card before the bundles load
  ASSERT_NE(ScreenTransition::audioSource, nullptr);
  EXPECT_NE(ScreenTransition::audioSource->clip, nullptr);  // the transition sound

  LoadedData::cartoonBundle = cartoons.value();
  ScreenTransition::Find()->LoadScene("Intro");
  engine.RunFor(0.35f);
  EXPECT_EQ(scene(), "Lobby");
  EXPECT_FLOAT_EQ(cover().group->alpha(), 1);  // covered before the change
  EXPECT_TRUE(cover().group->blocksRaycasts());
  engine::Sprite* drawn = cover().card->sprite();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->name().starts_with("cartoon")) << drawn->name();
  EXPECT_EQ(ScreenTransition::cartoonSprite.Get(), drawn);

  engine.RunFor(0.2f);
  ASSERT_EQ(scene(), "Intro");
  engine.Step();
  EXPECT_EQ(cover().card->sprite(), drawn);  // opens on the card it closed with
  EXPECT_TRUE(cover().card->gameObject()->activeSelf());
  EXPECT_GT(cover().group->alpha(), 0.5f);
  engine.RunFor(0.6f);
  EXPECT_EQ(cover().group->alpha(), 0);  // and uncovers
  EXPECT_FALSE(cover().group->blocksRaycasts());

  // A plain load (the sign-in road's) opens uncovered.
  engine::SceneManager::LoadScene("Lobby");
  engine.StepFrames(2);
  EXPECT_EQ(cover().group->alpha(), 0);
  LoadedData::cartoonBundle = nullptr;
  cartoons.value()->Unload();
  interface.value()->Unload();
}

TEST_F(SceneFlowTest, AWaitedTransitionLoadsWhenItsConditionHolds) {
  ScreenTransition::lastSceneName = "Before";
  bool loaded = false;
  ScreenTransition::Find()->LoadSceneWaitUntil("B", [&] { return loaded; });
  engine.RunFor(2);
  EXPECT_EQ(scene(), "A");
  loaded = true;
  engine.StepFrames(2);
  EXPECT_EQ(scene(), "B");
  EXPECT_EQ(ScreenTransition::lastSceneName, "Before");
}

TEST_F(SceneFlowTest, ASceneThatDoesNotExistIsRefusedAndLocksNothing) {
  engine::LogCapture log;
  ScreenTransition::Find()->LoadScene("Nowhere");
  EXPECT_FALSE(ScreenTransition::isTransitioning);
  EXPECT_TRUE(log.Contains("Nowhere"));
  ScreenTransition::Find()->LoadScene("B");
  engine.RunFor(0.6f);
  EXPECT_EQ(scene(), "B");
}

TEST_F(SceneFlowTest, TheLanguageChoiceGoesThroughTheTransition) {
  LanguageSetter::SetLanguage(Language::English);
  EXPECT_TRUE(ScreenTransition::isTransitioning);
  engine.Step();
  EXPECT_EQ(scene(), "A");  // not at once
  engine.RunFor(0.6f);
  EXPECT_EQ(scene(), "Title");
}

TEST_F(SceneFlowTest, TheOverlayCountsItsShowsAndSurvivesSceneChanges) {
  engine::GameObject* manager = engine::GameObject::Create(LoadingCanvasBehaviour::OBJECT_NAME);
  engine::GameObject* overlay = engine::GameObject::Create("Overlay");
  overlay->transform()->SetParent(manager->transform());
  manager->AddComponent<LoadingCanvasBehaviour>();
  EXPECT_FALSE(overlay->activeSelf());

  LoadingCanvasBehaviour::ShowCanvas();
  LoadingCanvasBehaviour::ShowCanvas();
  LoadingCanvasBehaviour::HideCanvas();
  EXPECT_TRUE(overlay->activeSelf());
  LoadingCanvasBehaviour::HideCanvas();
  EXPECT_FALSE(overlay->activeSelf());
  LoadingCanvasBehaviour::HideCanvas();  // a surplus hide stays at 0
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  LoadingCanvasBehaviour::ShowCanvas();
  EXPECT_TRUE(overlay->activeSelf());

  // A second manager (the start scene opened again) goes; the first one and its count stay.
  engine::GameObject* second = engine::GameObject::Create(LoadingCanvasBehaviour::OBJECT_NAME);
  second->AddComponent<LoadingCanvasBehaviour>();
  engine.Step();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("B").ok());
  engine.Step();
  EXPECT_EQ(LoadingCanvasBehaviour::Find()->gameObject(), manager);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  EXPECT_TRUE(overlay->activeSelf());
}

}  // namespace
