// The real road into the lobby on the stand-in server: the start scene, the sign-in (no token:
// "Reauth", then "Login" and a guest sign-in), the title's loading with the sample content, the
// touch, and "Lobby" with the player's header and the stand-in's mail behind the mailbox dot.
#include <gtest/gtest.h>

#include "client/net/AuthConstants.h"
#include "client/net/controllers/UserController.h"
#include "client/title/TitleLoader.h"
#include "client/ui/DotableObject.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/MailBoxCanvasBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

devserver::Options Seeded() {
  devserver::Options options;
  engine::Result<devserver::json> seed =
      devserver::ReadSeedAccount(devserver::DefaultSeedAccountPath());
  EXPECT_TRUE(seed.ok()) << seed.errorMessage();
  if (seed) options.seedAccount = seed.value();
  return options;
}

class LobbyRoadTest : public LobbyTest {
 protected:
  devserver::DevServer server{Seeded()};
};

TEST_F(LobbyRoadTest, AGuestPastTheTutorialGoesFromTheTitleIntoTheLobby) {
  engine::Result<int> port = server.Start();
  ASSERT_TRUE(port.ok()) << port.errorMessage();
  PointAt(server.Url());
  engine::SceneFile::Install();
  Vestrel::LoadedData::bundlesPath = BUNDLES.string();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE).ok());
  auto scene = [] { return engine::SceneManager::activeSceneName(); };
  ASSERT_TRUE(StepUntil([&] { return scene() == "Title"; }, 20)) << scene();
  // The stand-in guest signs in (as the client's start-up does); the title waits for the token.
  Vestrel::Client::Models::RequestTokenInfo guest;
  guest.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  guest.platformUserId = "lobby-road-guest";
  guest.guest = true;
  Vestrel::LoadingCanvasBehaviour::Find()->StartRoutine(
      Vestrel::Client::Controllers::UserController::Auth(
          guest,
          [](const Vestrel::Client::Models::RequestTokenResult& tokens) {
            Vestrel::Client::Utils::Request::accessToken = tokens.accessToken;
          },
          [](const Vestrel::Client::Utils::RequestError& error) {
            ADD_FAILURE() << "sign-in: " << error.code() << " " << error.message();
          }));
  auto* title =
      engine::GameObject::Find("TitleLoader")->GetComponent<Vestrel::Client::TitleLoader>();
  ASSERT_TRUE(StepUntil([&] { return title->assetsLoaded && MyInfo::Player != nullptr; }, 60));
  engine::GameObject* touch = engine::GameObject::Find("TitleCanvas/TouchToStart");
  ASSERT_TRUE(StepUntil([&] { return touch->activeSelf(); }, 20));
  title->TitleButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return scene() == "Lobby"; }, 20)) << scene();
  ASSERT_TRUE(Settle());

  const std::string header = engine::GameObject::Find("LobbyCanvas/Header/MasterNameText")
                                 ->GetComponent<engine::Text>()
                                 ->text();
  EXPECT_EQ(header, "Lv." + std::to_string(MyInfo::Player->PlayerLevel()) + " Ha-eun");
  auto* box =
      engine::GameObject::Find("MailBoxCanvas")->GetComponent<Vestrel::MailBoxCanvasBehaviour>();
  EXPECT_FALSE(box->mails.empty());
  auto* mailDot =
      engine::GameObject::Find("LobbyCanvas/MailBoxButton")->GetComponent<Vestrel::DotableObject>();
  EXPECT_TRUE(mailDot->redDot->gameObject()->activeSelf());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

}  // namespace
}  // namespace lobbytest
