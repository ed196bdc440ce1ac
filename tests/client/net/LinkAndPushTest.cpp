// Account linking and the push token against the stand-in server, with the platform fakes: a
// guest becomes a Google account and keeps it across a refresh; a second guest cannot take the
// same identity; the push handler registers once and never reaches a destroyed component.
#include <gtest/gtest.h>

#include "client/auth/GuestLoginButtonBehaviour.h"
#include "client/auth/LinkWithGoogleBehaviour.h"
#include "client/auth/PushNotificationBehaviour.h"
#include "client/auth/SignInSupport.h"
#include "client/net/Request.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/util/DataStore.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/testing/FakePlatformServices.h"
#include "tests/client/net/NetTestSupport.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace Vestrel::Client::Testing {
namespace {

using Utils::DataStore;
using Utils::Request;

class LinkAndPushTest : public NetTest {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server.Url());
    engine::Settings::Global().Set("platform.kind", "android");
    engine::GameObject* manager = engine::GameObject::Create(LoadingCanvasBehaviour::OBJECT_NAME);
    engine::GameObject::Create("Overlay")->transform()->SetParent(manager->transform());
    manager->AddComponent<LoadingCanvasBehaviour>();
  }
  void TearDown() override {
    NetTest::TearDown();
    engine::Settings::Global().Unset("platform.kind");
    engine::Preferences::SetShared(nullptr);
  }
  // A fresh device's guest sign-in.
  void SignInAsNewGuest() {
    DataStore::SetString(SignInSupport::GUEST_KEY, "");
    Request::accessToken.reset();
    auto* guest = engine::GameObject::Create("Guest")->AddComponent<GuestLoginButtonBehaviour>();
    guest->Auth();
    ASSERT_TRUE(StepUntil([&] { return Request::accessToken.has_value(); }));
    engine::Destroy(guest->gameObject());
  }
  LinkWithGoogleBehaviour* MakeLink(engine::GameObject** panel) {
    engine::GameObject* screen = engine::GameObject::Create("Settings");
    *panel = engine::GameObject::Create("SuccessPanel");
    (*panel)->SetActive(false);
    auto* link = screen->AddComponent<LinkWithGoogleBehaviour>();
    link->successPanel = engine::Ref<engine::GameObject>(*panel);
    engine.Step();  // Start configures the platform sign-in
    return link;
  }

  devserver::DevServer server;
  engine::testing::FakePlatformScope platform;
  RecordingAlertBoxCreator boxes;
};

TEST_F(LinkAndPushTest, AGuestLinkedToGoogleKeepsItsAccountAndSignsInAsIt) {
  SignInAsNewGuest();
  MyInfo::RefreshGuestState();
  ASSERT_TRUE(MyInfo::IAmGuest);
  const std::string guestCode = DataStore::GetString(SignInSupport::GUEST_AUTH_CODE_KEY, "");
  const std::string oldAccess = *Request::accessToken;
  engine::GameObject* panel = nullptr;
  LinkWithGoogleBehaviour* link = MakeLink(&panel);
  EXPECT_TRUE(platform.google().activated);
  link->OnGoogleLinkButtonClicked();
  link->OnGoogleLinkButtonClicked();  // a double tap links once
  ASSERT_TRUE(StepUntil([&] { return panel->activeSelf() || !boxes.boxes.empty(); }));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), "google-user-1");
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "False");
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_AUTH_CODE_KEY, ""), guestCode);
  EXPECT_FALSE(MyInfo::IAmGuest);  // the process-wide guest state follows the store
  EXPECT_NE(*Request::accessToken, oldAccess);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);

  // The next refresh sends the new identity, not a guest, and is accepted.
  Models::RequestTokenInfo refresh = SignInSupport::RefreshRequest(SignInSupport::StoredGuest());
  EXPECT_EQ(refresh.platformUserId, "google-user-1");
  EXPECT_FALSE(refresh.guest);
  Request::accessToken.reset();
  host->StartRoutine(Controllers::UserController::Auth(
      refresh, [](const Models::RequestTokenResult& t) { (void)SignInSupport::Accept(t); }, {}));
  EXPECT_TRUE(StepUntil([&] { return Request::accessToken.has_value(); }));
}

TEST_F(LinkAndPushTest, AnIdentityLinkedAlreadyIsRefusedAndNothingStoredChanges) {
  SignInAsNewGuest();
  engine::GameObject* panel = nullptr;
  MakeLink(&panel)->OnGoogleLinkButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return panel->activeSelf(); }));
  platform.google().signedIn = false;

  SignInAsNewGuest();  // a second guest tries the same Google account
  const std::string guestId = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
  const std::string refresh = DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, "");
  const std::string access = *Request::accessToken;
  engine::GameObject* second = nullptr;
  MakeLink(&second)->OnGoogleLinkButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes.back().message, "LINK_ACCOUNT_403_ERROR_MESSAGE");
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), guestId);
  EXPECT_EQ(DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, ""), refresh);
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "True");
  EXPECT_EQ(*Request::accessToken, access);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

// A link the server refused after the platform's sign-in can be tried again: the platform keeps
// the user signed in, and the second press links with that identity (it used to do nothing, for
// as long as the platform kept the sign-in).
TEST_F(LinkAndPushTest, ALinkRefusedAfterThePlatformsSignInIsTriedAgain) {
  SignInAsNewGuest();
  const std::string guestId = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
  engine::GameObject* panel = nullptr;
  LinkWithGoogleBehaviour* link = MakeLink(&panel);
  server.service().InjectFault(
      {devserver::Fault::ServerError, "PUT", "/api/User/ChangeGuestToNormal"});
  link->OnGoogleLinkButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes.back().message, "LINK_ACCOUNT_500_ERROR_MESSAGE");
  ASSERT_TRUE(platform.google().signedIn);
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), guestId);
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "True");

  link->OnGoogleLinkButtonClicked();
  link->OnGoogleLinkButtonClicked();  // a double tap still links once
  ASSERT_TRUE(StepUntil([&] { return panel->activeSelf(); }));
  EXPECT_EQ(platform.google().signInCalls, 1);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, ""), "google-user-1");
  EXPECT_EQ(DataStore::GetString(SignInSupport::GUEST_KEY, ""), "False");
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

TEST_F(LinkAndPushTest, ThePushHandlerRegistersOnceAndOutlivesItsComponent) {
  SignInAsNewGuest();
  engine::GameObject* first = engine::GameObject::Create("Lobby");
  first->AddComponent<PushNotificationBehaviour>();
  engine::GameObject::Create("Later")->AddComponent<PushNotificationBehaviour>();
  engine.Step();
  EXPECT_EQ(platform.push().topics, (std::vector<std::string>{"/topics/notice"}));
  EXPECT_EQ(platform.push().TokenListenerCount(), 1u);

  engine::Destroy(first);  // the component that registered goes
  engine.Step();
  platform.push().EmitToken("device-token-1");
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(StepUntil([&] { return LoadingCanvasBehaviour::count == 0; }));
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace Vestrel::Client::Testing
