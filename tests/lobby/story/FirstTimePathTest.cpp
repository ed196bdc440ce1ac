// The first-time path on the stand-in server with the compiled-in scenes and the sample content:
// a new guest sees lobby step 1, takes the tutorial draw in "Supply" (its tutorial moves to step 2
// when the result is confirmed), sees lobby step 2, levels the maid up with one of the battle
// reports every new account starts with, and lobby step 3 reports the tutorial finished.

#include <gtest/gtest.h>

#include "client/net/AuthConstants.h"
#include "client/net/Request.h"
#include "client/net/controllers/MaidController.h"
#include "client/net/controllers/UserController.h"
#include "client/state/MyMaids.h"
#include "client/state/Player.h"
#include "collection/GachaMaid.h"
#include "devserver/DevServer.h"
#include "engine/ui/Button.h"
#include "lobby/story/TutorialViewBehaviour.h"
#include "lobby/story/TypeWriter.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using Vestrel::Client::Controllers::GameController;
using Vestrel::Client::Controllers::MaidController;
using Vestrel::Client::Controllers::UserController;
using Vestrel::Client::Utils::Request;

class FirstTimePathTest : public LobbyTest {
 protected:
  void SetUp() override {
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server.Url());
    StartWithCatalogue();
    host = Vestrel::LoadingCanvasBehaviour::Find();
    Vestrel::Client::Models::RequestTokenInfo info;
    info.grantType = VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode;
    info.platformUserId = "guest-first-time";
    info.guest = true;
    bool signedIn = false;
    host->StartRoutine(UserController::Auth(
        info,
        [&](const Vestrel::Client::Models::RequestTokenResult& t) {
          Request::accessToken = t.accessToken;
          signedIn = true;
        },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return signedIn; }));
    ApplyServerSnapshot();
  }
  void ApplyServerSnapshot() {
    bool done = false;
    host->StartRoutine(GameController::Start(
        [&](const Total& total) {
          MyInfo::ApplySnapshot(total);
          done = true;
        },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return done; }));
  }
  void Open(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene).ok());
    engine.StepFrames(3);
    ASSERT_TRUE(Settle());
  }
  template <typename T>
  T* Find(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string Typed(const char* path) {
    auto* writer = Find<Vestrel::TypeWriter>(path);
    engine.StepFrames(120);  // two seconds of typing
    return writer && writer->text ? writer->text->text() : std::string("<none>");
  }

  devserver::DevServer server;
  Vestrel::LoadingCanvasBehaviour* host = nullptr;
};

TEST_F(FirstTimePathTest, ANewGuestGoesFromTheTutorialDrawToTheFinishedTutorial) {
  ASSERT_FALSE(MyInfo::Player->FinishedTutorial);
  Open("Lobby");
  auto* lobby = Find<Vestrel::LobbyTutorialViewBehaviour>("LobbyTutorialCanvas");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->tutorialIndex, 1u);
  EXPECT_FALSE(Typed("LobbyTutorialCanvas/DialogBox/Text").empty());

  Open("Supply");
  auto* supply = Find<Vestrel::SupplyTutorialViewBehaviour>("SupplyTutorialCanvas");
  ASSERT_NE(supply, nullptr);
  EXPECT_EQ(supply->tutorialIndex, 1u);
  auto* summon = Find<engine::Button>("Canvas/MaidGacha/TutorialGacha");
  ASSERT_NE(summon, nullptr);
  ASSERT_TRUE(summon->Click());  // bound in the scene to the tutorial draw
  auto* gacha = Find<Vestrel::GachaMaidBehaviour>("Canvas/MaidGacha");
  ASSERT_TRUE(
      StepUntil([&] { return gacha->busy() && Vestrel::LoadingCanvasBehaviour::count == 0; }));
  for (int i = 0; i < 20 && gacha->busy(); ++i) {
    gacha->OnClick();
    engine.StepFrames(2);
  }
  ASSERT_TRUE(MyInfo::MyMaids->HasUnit("MAID_ROVEZOD_NAME"));
  Find<engine::Button>("Canvas/MaidGachaStage/Result/Close")->onClick().Invoke();
  engine.Step();
  EXPECT_EQ(supply->tutorialIndex, 2u);
  EXPECT_EQ(supply->textIndex, 1u);  // restarted at text 1

  Open("Lobby");
  lobby = Find<Vestrel::LobbyTutorialViewBehaviour>("LobbyTutorialCanvas");
  EXPECT_EQ(lobby->tutorialIndex, 2u);

  // The level-up the manage-maids tutorial walks through, with a starting battle report.
  const int64_t maid = MyInfo::MyMaids->GetMaidId("MAID_ROVEZOD_NAME");
  bool levelled = false;
  host->StartRoutine(MaidController::LevelUp(
      maid, "MATERIAL_ELEMENTARYBATTLEREPORT", 1, [&](const std::string&) { levelled = true; },
      nullptr));
  ASSERT_TRUE(StepUntil([&] { return levelled; }));
  ApplyServerSnapshot();
  ASSERT_GT(Vestrel::LobbyTutorialViewBehaviour::HighestEXP(), 0);

  Open("Lobby");
  lobby = Find<Vestrel::LobbyTutorialViewBehaviour>("LobbyTutorialCanvas");
  EXPECT_EQ(lobby->tutorialIndex, 3u);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(MyInfo::Player->FinishedTutorial);
  ApplyServerSnapshot();
  EXPECT_TRUE(MyInfo::Player->FinishedTutorial) << "the stand-in keeps the finished tutorial";
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

}  // namespace
}  // namespace lobbytest
