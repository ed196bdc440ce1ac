// The real road into the lobby on the stand-in server: the start scene, the sign-in (no token:
// "Reauth", then "Login" and a guest sign-in), the title's loading with the sample content, the
// touch, and "Lobby" with the player's header and the stand-in's mail behind the mailbox dot.
#include <gtest/gtest.h>

#include "client/auth/GuestLoginButtonBehaviour.h"
#include "client/title/TitleLoader.h"
#include "client/ui/DotableObject.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/MailBoxCanvasBehaviour.h"
#include "lobby/NoticeCanvasBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

devserver::Options Seeded() {
  engine::Result<devserver::Options> options = devserver::SeededOptions();
  EXPECT_TRUE(options.ok()) << options.errorMessage();
  return options ? options.value() : devserver::Options{};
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
  // No token: the title's watchdog goes to "Reauth", which finds no account and opens "Login".
  ASSERT_TRUE(StepUntil([&] { return scene() == "Login"; }, 30)) << scene();
  engine::GameObject::Find("LoginCanvas/GuestLoginButton")
      ->GetComponent<Vestrel::GuestLoginButtonBehaviour>()
      ->Auth();
  ASSERT_TRUE(StepUntil([&] { return scene() == "Title"; }, 20)) << scene();
  engine::Ref<Vestrel::Client::TitleLoader> title(
      engine::GameObject::Find("TitleLoader")->GetComponent<Vestrel::Client::TitleLoader>());
  ASSERT_TRUE(StepUntil([&] { return title && title->assetsLoaded && MyInfo::Player; }, 60));
  engine::GameObject* touch = engine::GameObject::Find("TitleCanvas/TouchToStart");
  ASSERT_NE(touch, nullptr);
  engine::Ref<engine::GameObject> touchRef(touch);
  ASSERT_TRUE(StepUntil([&] { return touchRef && touchRef->activeSelf(); }, 20));
  ASSERT_TRUE(title);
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

  // The stand-in's welcome notice opens the board with its picture, served on loopback.
  auto* notices =
      engine::GameObject::Find("NoticeCanvas")->GetComponent<Vestrel::NoticeCanvasBehaviour>();
  ASSERT_TRUE(StepUntil([&] { return notices->noticeContentImage->gameObject()->activeSelf(); }));
  ASSERT_NE(notices->noticeContentImage->sprite(), nullptr);
  EXPECT_EQ(notices->noticeContentImage->sprite()->width(), 640);
  EXPECT_EQ(notices->noticeContentImage->sprite()->height(), 240);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

}  // namespace
}  // namespace lobbytest
