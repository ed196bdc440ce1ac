#pragma once
// The lobby on the null renderer: the compiled-in scene files and translations, the sample
// content's catalogue (loaded from the built bundles), the surviving loading overlay of the start
// scene, and the request layer on a client of the test's own, pointed at a loopback server that
// scripts the replies or at the stand-in server. A snapshot is applied as the title applies it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace lobbytest {

using Vestrel::Client::MyInfo;
using Total = Vestrel::Client::Controllers::GameController::Total;

inline const std::filesystem::path BUNDLES =
    std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles";

class LobbyTest : public ::testing::Test {
 protected:
  LobbyTest() {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine.AddSystem(client.get());
    Vestrel::Client::Utils::Request::SetHttpClient(client.get());
    MyInfo::Reset();
  }
  ~LobbyTest() override {
    CloseClient();
    MyInfo::Reset();
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
    Vestrel::Client::Utils::Request::accessToken.reset();
    Vestrel::SceneZeroBehaviour::firstScene = "Title";
    engine::Preferences::SetShared(nullptr);
  }
  void TearDown() override { CloseClient(); }
  void CloseClient() {
    if (!client) return;
    engine.RemoveSystem(client.get());
    Vestrel::Client::Utils::Request::SetHttpClient(nullptr);
    client.reset();
  }

  void PointAt(const std::string& url) {
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, url);
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, url);
  }

  // The start scene (the surviving overlay), then the catalogue on it, then an empty scene.
  void StartWithCatalogue() {
    engine::SceneFile::Install();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) { return engine::Ok(); });
    Vestrel::SceneZeroBehaviour::firstScene = "Empty";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE).ok());
    engine.StepFrames(2);
    Vestrel::LoadingCanvasBehaviour* overlay = Vestrel::LoadingCanvasBehaviour::Find();
    ASSERT_NE(overlay, nullptr);
    Vestrel::LoadedData::bundlesPath = BUNDLES.string();
    bool loaded = false;
    overlay->StartRoutine(Vestrel::LoadedData::Load([&loaded] { loaded = true; }, nullptr));
    ASSERT_TRUE(StepUntil([&] { return loaded; }, 60));
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
  }

  // A player past the tutorial, as the stand-in's snapshot of a new account reads.
  static Total Snapshot() {
    Total snapshot;
    snapshot.user.id = 7;
    snapshot.user.name = std::string("Ha-eun");
    snapshot.user.doneTutorial = true;
    snapshot.user.exp = 40;
    snapshot.user.silver = 1000;
    snapshot.nowServerTime = engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    snapshot.nowLocalTime = snapshot.nowServerTime;
    return snapshot;
  }

  // Runs frames, a millisecond apart so servers on other threads can answer, until `done`.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool Idle() const { return client && client->InFlightCount() == 0; }
  // Steps until no request is in flight for a few frames running.
  bool Settle() {
    int quiet = 0;
    return StepUntil([&] { return (Idle() ? ++quiet : (quiet = 0)) >= 3; });
  }

  engine::testing::TestEngine engine;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  RecordingAlertBoxCreator boxes;
};

}  // namespace lobbytest
