// The scene piece that changes into stage content only once the stage bundle is open: the wait
// through the transition, the bundle already open, and a bundle that cannot be opened.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "battle/flow/LoadStageBundle.h"
#include "client/scene/ScreenTransition.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace {

using namespace Vestrel;

class StageBundleGate : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    for (const char* name : {"Intro", "IntroBattle"})
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) {
        engine::GameObject::Create(ScreenTransition::OBJECT_NAME)->AddComponent<ScreenTransition>();
        return engine::Ok();
      });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Intro").ok());
  }
  void TearDown() override {
    LoadedData::bundlesPath = previousPath;
    LoadedData::stageBundle = nullptr;
    engine::Preferences::SetShared(nullptr);
  }
  LoadStageBundle* Gate() {
    auto* gate = engine::GameObject::Create("Canvas")->AddComponent<LoadStageBundle>();
    engine.Step();  // its start
    return gate;
  }
  std::string scene() const { return engine::SceneManager::activeSceneName(); }
  // Frames until `done` holds, for at most 10 s of real time (the bundle is read off the frame).
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  std::string previousPath = LoadedData::bundlesPath;
  engine::testing::TestEngine engine{0.1f};
  RecordingAlertBoxCreator boxes;
};

TEST_F(StageBundleGate, TheSceneChangesOnceTheBundleIsOpen) {
  LoadedData::bundlesPath = std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles";
  LoadStageBundle* gate = Gate();
  gate->OnClick("IntroBattle");
  ASSERT_TRUE(RunUntil([&] { return scene() == "IntroBattle"; }));
  EXPECT_NE(LoadedData::stageBundle, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
  // A later screen finds it open and changes after the transition alone.
  auto* next = engine::GameObject::Create("Canvas")->AddComponent<LoadStageBundle>();
  engine.Step();
  EXPECT_FALSE(next->failed());
  next->OnClick("Intro");
  EXPECT_TRUE(RunUntil([&] { return scene() == "Intro"; }));
}

TEST_F(StageBundleGate, ABundleThatCannotBeOpenedIsReportedAndNothingWaitsForIt) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "vestrel-no-bundles";
  std::filesystem::create_directories(empty);
  LoadedData::bundlesPath = empty.string();
  LoadStageBundle* gate = Gate();
  // The opening at the start fails and reports it.
  ASSERT_TRUE(RunUntil([&] { return gate->failed(); }));
  EXPECT_EQ(boxes.boxes.size(), 1u);
  // A tap tries again and the change waits for that opening; it fails too: reported again, and
  // the waiting change is called off.
  gate->OnClick("IntroBattle");
  EXPECT_TRUE(RunUntil([&] { return boxes.boxes.size() == 2; }));
  engine.RunFor(1);
  EXPECT_EQ(scene(), "Intro");
  EXPECT_TRUE(gate->failed());
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_FALSE(ScreenTransition::isTransitioning);  // the screen takes touches again
  // The next tap tries again: once the bundle is there, the change goes through.
  LoadedData::bundlesPath = std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles";
  gate->OnClick("IntroBattle");
  EXPECT_TRUE(RunUntil([&] { return scene() == "IntroBattle"; }));
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

}  // namespace
