// The sign-in road over real HTTP against the stand-in server, through the scene files: the start
// scene, "Reauth" and "Login". No token -> "Reauth" -> refused -> "Login" -> guest sign-in -> back
// to the remembered scene; then a refresh with the stored token; and a damaged store that ends on
// "Login" once instead of a loop.
#include <gtest/gtest.h>

#include "client/auth/GuestLoginButtonBehaviour.h"
#include "client/auth/SignInSupport.h"
#include "client/net/Request.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneFile.h"
#include "tests/client/net/NetTestSupport.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace Vestrel::Client::Testing {
namespace {

using Utils::DataStore;
using Utils::Request;

class SignInRoadTest : public NetTest {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server.Url());
    engine::SceneFile::Install();
    engine::SceneManager::RegisterScene("Lobby", [](engine::Scene&) { return engine::Ok(); });
    SceneZeroBehaviour::firstScene = "Lobby";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(SceneZeroBehaviour::START_SCENE).ok());
    engine.StepFrames(2);
    ASSERT_EQ(scene(), "Lobby");
    ASSERT_NE(LoadingCanvasBehaviour::Find(), nullptr);
  }
  void TearDown() override {
    NetTest::TearDown();
    engine::Preferences::SetShared(nullptr);
  }
  std::string scene() const { return engine::SceneManager::activeSceneName(); }
  bool StepUntilScene(const std::string& name) {
    return StepUntil([&] { return scene() == name && client->InFlightCount() == 0; });
  }
  // What the watchdog does without a token: remember this scene, open "Reauth".
  void LoseTheToken() {
    Request::accessToken.reset();
    Controllers::UserController::Reauth();
  }

  devserver::DevServer server;
  RecordingAlertBoxCreator boxes;
};

TEST_F(SignInRoadTest, FromNoTokenThroughLoginAndBackThenARefreshInPlaceOfIt) {
  LoseTheToken();
  ASSERT_TRUE(StepUntilScene("Login"));  // nothing stored: the refresh is refused
  EXPECT_FALSE(Request::accessToken.has_value());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);

  engine::GameObject* button = engine::GameObject::Find("LoginCanvas/GuestLoginButton");
  ASSERT_NE(button, nullptr);
  auto* guest = button->GetComponent<GuestLoginButtonBehaviour>();
  ASSERT_NE(guest, nullptr);
  guest->Auth();
  guest->Auth();  // a double tap sends one sign-in
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(StepUntilScene("Lobby"));
  ASSERT_TRUE(Request::accessToken.has_value());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "True");
  const std::string identity = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
  EXPECT_EQ(identity.size(), 36u);
  const std::string firstRefresh = DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, "");
  EXPECT_FALSE(firstRefresh.empty());

  // Later the token is gone again: "Reauth" signs in with the stored refresh token and returns.
  const std::string firstAccess = *Request::accessToken;
  LoseTheToken();
  ASSERT_TRUE(StepUntil([&] { return Request::accessToken.has_value(); }));
  ASSERT_TRUE(StepUntilScene("Lobby"));
  EXPECT_NE(*Request::accessToken, firstAccess);
  EXPECT_NE(DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, ""), firstRefresh);
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), identity);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SignInRoadTest, ADamagedStoreEndsOnLoginOnce) {
  // A signed-in guest whose stored refresh token is then damaged on disk.
  LoseTheToken();
  ASSERT_TRUE(StepUntilScene("Login"));
  engine::GameObject::Find("LoginCanvas/GuestLoginButton")
      ->GetComponent<GuestLoginButtonBehaviour>()
      ->Auth();
  ASSERT_TRUE(StepUntilScene("Lobby"));
  engine::Preferences::Shared().SetString(DataStore::StoredKey(SignInSupport::REFRESH_TOKEN_KEY),
                                          "not-what-was-written");

  LoseTheToken();
  ASSERT_TRUE(StepUntilScene("Login"));
  engine.StepFrames(30);
  EXPECT_EQ(scene(), "Login");  // and it stays there: no loop through "Reauth"
  EXPECT_FALSE(Request::accessToken.has_value());
  // The guest identity is still there for the next guest sign-in.
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "True");
}

}  // namespace
}  // namespace Vestrel::Client::Testing
