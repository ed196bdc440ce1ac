// The client's own start, end to end over real HTTP against the stand-in server, with the scene
// files and the sample bundles: the start scene opens the title, whose sign-in watchdog takes a
// fresh device through "Reauth" and "Login" (guest sign-in) back to the title, which takes the
// game-start snapshot and the catalogue behind its progress bar and, on the touch, opens the lobby
// through the animated transition. Then the same device starting again (the refresh token stored),
// and the watchdog's refresh in place on creation and on focus regained.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/auth/AuthCheckBehaviour.h"
#include "client/auth/GuestLoginButtonBehaviour.h"
#include "client/auth/SignInSupport.h"
#include "client/net/Request.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/title/TitleLoader.h"
#include "client/util/DataStore.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace {

using Vestrel::AuthCheckBehaviour;
using Vestrel::LoadedData;
using Vestrel::LoadingCanvasBehaviour;
using Vestrel::ScreenTransition;
using Vestrel::Client::MyInfo;
using Vestrel::Client::SignInSupport;
using Vestrel::Client::TitleLoader;
using Vestrel::Client::Utils::DataStore;
using Vestrel::Client::Utils::Request;

// Every new account of the stand-in server gets a master name, as a player past the intro has.
devserver::Options NamedAccounts() {
  devserver::Options options;
  options.seedAccount = devserver::json::parse(R"({"user": {"name": "Tester"}})");
  return options;
}

const std::filesystem::path BUNDLES =
    std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles";

class TitleRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine.AddSystem(client.get());
    Request::SetHttpClient(client.get());
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url());
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server.Url());
    LoadedData::bundlesPath = BUNDLES.string();
    engine::SceneFile::Install();
    loads = engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene& scene) { scenes.push_back(scene.name()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded().Remove(loads);
    engine.RemoveSystem(client.get());
    Request::SetHttpClient(nullptr);
    client.reset();
    Request::accessToken.reset();
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
    engine::Preferences::SetShared(nullptr);
  }

  std::string scene() const { return engine::SceneManager::activeSceneName(); }
  // Frames a millisecond apart, so that the server's threads answer, until `done` holds.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool StepUntilScene(const std::string& name) {
    return StepUntil([&] { return scene() == name && client->InFlightCount() == 0; });
  }
  TitleLoader* Title() const {
    engine::GameObject* holder = engine::GameObject::Find("TitleLoader");
    return holder ? holder->GetComponent<TitleLoader>() : nullptr;
  }
  bool TitleReady() const {
    TitleLoader* title = Title();
    return title && title->button && title->button->interactable() &&
           title->touchToStart->activeSelf();
  }
  void PressGuestSignIn() {
    engine::GameObject* button = engine::GameObject::Find("LoginCanvas/GuestLoginButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Vestrel::GuestLoginButtonBehaviour>()->Auth();
  }
  // The client's start: the start scene, which opens the title.
  void StartTheClient() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE).ok());
  }

  engine::testing::TestEngine engine;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  devserver::DevServer server{NamedAccounts()};
  RecordingAlertBoxCreator boxes;
  std::vector<std::string> scenes;
  engine::ListenerId loads = 0;
};

TEST_F(TitleRoadTest, AFreshDeviceSignsInAsAGuestAndReachesTheLobby) {
  StartTheClient();
  // No token and nothing stored: the watchdog goes to "Reauth", whose refresh is refused.
  ASSERT_TRUE(StepUntilScene("Login"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"SceneZero", "Title", "Reauth", "Login"}));
  EXPECT_FALSE(Request::accessToken.has_value());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);

  PressGuestSignIn();
  // Back to the remembered title, which now loads behind its progress bar.
  ASSERT_TRUE(StepUntil([&] { return scene() == "Title" && TitleReady(); }));
  EXPECT_TRUE(boxes.boxes.empty())
      << boxes.boxes.front().errorCode << " " << boxes.boxes.front().message;
  EXPECT_TRUE(boxes.alerts.empty());
  ASSERT_TRUE(Request::accessToken.has_value());
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "True");
  EXPECT_FALSE(DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, "").empty());
  ASSERT_NE(MyInfo::Player, nullptr);
  EXPECT_TRUE(MyInfo::IAmGuest);
  EXPECT_NE(MyInfo::lastTokenCheckTime, engine::DateTime());  // the snapshot set the check time
  EXPECT_FALSE(Title()->isUnderMaintenance);
  EXPECT_FALSE(Title()->progressBar->gameObject()->activeSelf());
  // The art's animation took the trigger: the touch prompt pulses.
  auto* prompt = Title()->touchToStart->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(prompt, nullptr);
  engine.Step(0.4f);
  engine.Step(0.4f);
  EXPECT_LT(prompt->alpha(), 0.6f);

  // The touch: the account has a master name, so the lobby, after the transition's half second
  // of real time; a second touch meanwhile changes nothing.
  Title()->TitleButtonClicked();
  Title()->TitleButtonClicked();
  EXPECT_TRUE(ScreenTransition::isTransitioning);
  engine.StepFrames(3);
  EXPECT_EQ(scene(), "Title");
  ASSERT_TRUE(StepUntilScene("Lobby")) << scene() << " " << client->InFlightCount();
  EXPECT_EQ(ScreenTransition::lastSceneName, "Title");
  EXPECT_FALSE(ScreenTransition::isTransitioning);
  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Lobby"), 1);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TitleRoadTest, AStoredAccountSignsInThroughReauthAloneOnTheNextStart) {
  StartTheClient();
  ASSERT_TRUE(StepUntilScene("Login"));
  PressGuestSignIn();
  ASSERT_TRUE(StepUntil([&] { return TitleReady(); }));
  const std::string identity = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
  const int64_t account = MyInfo::Player->ID;

  // The next start of the client: no token in memory, the store as it was left.
  Request::accessToken.reset();
  scenes.clear();
  StartTheClient();
  ASSERT_TRUE(StepUntil([&] { return scene() == "Title" && TitleReady(); }));
  EXPECT_EQ(scenes, (std::vector<std::string>{"SceneZero", "Title", "Reauth", "Title"}));
  EXPECT_EQ(MyInfo::Player->ID, account);
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), identity);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

TEST_F(TitleRoadTest, TheWatchdogRefreshesInPlaceAfterThirtyMinutesOnCreationAndOnFocus) {
  StartTheClient();
  ASSERT_TRUE(StepUntilScene("Login"));
  PressGuestSignIn();
  ASSERT_TRUE(StepUntil([&] { return TitleReady(); }));
  const std::string first = *Request::accessToken;
  const engine::DateTime checked = MyInfo::lastTokenCheckTime;

  // 29 minutes later the focus comes back: not due, nothing is sent.
  engine.Step(29 * 60);
  engine::Screen::NotifyFocus(false);
  engine::Screen::NotifyFocus(true);
  engine.StepFrames(5);
  EXPECT_EQ(client->InFlightCount(), 0u);
  EXPECT_EQ(*Request::accessToken, first);

  // Two minutes more: due; the focus sends one refresh, a second focus meanwhile none.
  engine.Step(2 * 60);
  engine::Screen::NotifyFocus(false);
  engine::Screen::NotifyFocus(true);
  engine::Screen::NotifyFocus(false);
  engine::Screen::NotifyFocus(true);
  EXPECT_EQ(client->InFlightCount(), 1u);
  ASSERT_TRUE(StepUntil([&] { return *Request::accessToken != first; }));
  EXPECT_GE(MyInfo::lastTokenCheckTime, checked.AddMinutes(31));
  EXPECT_EQ(scene(), "Title");
  EXPECT_TRUE(boxes.boxes.empty());

  // Another 31 minutes, then a scene with a watchdog opens: it refreshes when it is created.
  const std::string second = *Request::accessToken;
  engine.Step(31 * 60);
  engine::SceneManager::LoadScene("Title");
  ASSERT_TRUE(StepUntil([&] { return *Request::accessToken != second; }));
  ASSERT_TRUE(StepUntil([&] { return TitleReady(); }));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

TEST_F(TitleRoadTest, ARefusedRefreshInPlaceEndsOnLoginAndLeavesOtherOverlaysUp) {
  StartTheClient();
  ASSERT_TRUE(StepUntilScene("Login"));
  PressGuestSignIn();
  ASSERT_TRUE(StepUntil([&] { return TitleReady(); }));
  DataStore::SetString(SignInSupport::REFRESH_TOKEN_KEY, "no-such-refresh-token");

  LoadingCanvasBehaviour::ShowCanvas();  // another call under way
  engine.Step(31 * 60);
  engine::Screen::NotifyFocus(false);
  engine::Screen::NotifyFocus(true);
  ASSERT_TRUE(StepUntilScene("Login"));
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);  // the failure took back no overlay it never showed
  LoadingCanvasBehaviour::HideCanvas();
  engine.StepFrames(20);
  EXPECT_EQ(scene(), "Login");
}

TEST_F(TitleRoadTest, AFailedMaintenanceCheckShowsItsBoxAndTheTitleGoesOn) {
  // A storage host that answers with an error status for the flag file.
  engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server.Url() + "/missing");
  StartTheClient();
  ASSERT_TRUE(StepUntilScene("Login"));
  PressGuestSignIn();
  ASSERT_TRUE(StepUntil([&] { return TitleReady(); }));
  ASSERT_FALSE(boxes.boxes.empty());
  for (const RecordingAlertBoxCreator::Box& box : boxes.boxes)
    EXPECT_EQ(box.message, "SERVER_MAINTENANCE_ERROR_MESSAGE");
  EXPECT_FALSE(Title()->isUnderMaintenance);
}

TEST_F(TitleRoadTest, MaintenanceAnnouncedStopsTheTitleAndItsBoxOffersTheTitleAgain) {
  server.service().SetMaintenance(true);
  StartTheClient();
  ASSERT_TRUE(StepUntilScene("Login"));
  PressGuestSignIn();
  ASSERT_TRUE(StepUntil([&] {
    TitleLoader* title = Title();
    return title && title->isUnderMaintenance && client->InFlightCount() == 0;
  }));
  engine.StepFrames(30);
  EXPECT_FALSE(TitleReady());
  ASSERT_FALSE(boxes.boxes.empty());
  for (const RecordingAlertBoxCreator::Box& box : boxes.boxes)
    EXPECT_EQ(box.message, "SERVER_MAINTENANCE_MESSAGE");
}

}  // namespace
