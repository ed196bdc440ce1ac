// The arena lobby on the stand-in server with the sample content's seed: its 18 ranked players,
// the new account and its opponent make 20 ranked users (a tie in the first chunk, one across the
// chunk boundary) and one player without rank. The board shows the first 15 rows, the next chunk
// comes once the last row rises into view, and the own row carries the rank the server gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/AuthConstants.h"
#include "client/net/controllers/UserController.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lobby/PvpLobbyCanvasBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class ArenaLobbyRoadTest : public LobbyTest {
 protected:
  void SetUp() override {
    engine::Result<devserver::Options> options = devserver::SeededOptions();
    ASSERT_TRUE(options.ok()) << options.errorMessage();
    server = std::make_unique<devserver::DevServer>(options.value());
    engine::Result<int> port = server->Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server->Url());
    StartWithCatalogue();
    if (HasFatalFailure()) return;

    Vestrel::Client::Models::RequestTokenInfo info;
    info.grantType = VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode;
    info.platformUserId = "guest-arena";
    info.guest = true;
    bool signedIn = false;
    Vestrel::LoadingCanvasBehaviour* overlay = Vestrel::LoadingCanvasBehaviour::Find();
    overlay->StartRoutine(Vestrel::Client::Controllers::UserController::Auth(
        info,
        [&](const Vestrel::Client::Models::RequestTokenResult& token) {
          Vestrel::Client::Utils::Request::accessToken = token.accessToken;
          signedIn = true;
        },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return signedIn; }));
    bool started = false;
    overlay->StartRoutine(Vestrel::Client::Controllers::GameController::Start(
        [&](const Total& total) {
          MyInfo::ApplySnapshot(total);
          started = true;
        },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return started; }));
  }

  static std::vector<Vestrel::PlayerInfoView*> Rows(const Vestrel::PvpLobbyCanvasBehaviour& lobby) {
    std::vector<Vestrel::PlayerInfoView*> rows;
    engine::Transform* panel = lobby.leaderboardPanel->transform();
    for (int i = 0; i < panel->childCount(); ++i)
      rows.push_back(panel->GetChild(i)->gameObject()->GetComponent<Vestrel::PlayerInfoView>());
    return rows;
  }

  std::unique_ptr<devserver::DevServer> server;
};

TEST_F(ArenaLobbyRoadTest, TheSeedsRankedUsersFillTheBoardAChunkAtATime) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("PvpLobby").ok());
  ASSERT_TRUE(Settle());
  auto* lobby = engine::FindObjectOfType<Vestrel::PvpLobbyCanvasBehaviour>();
  ASSERT_NE(lobby, nullptr);
  // 20 ranked users and the one without rank, who comes last and gets no row.
  ASSERT_EQ(lobby->rankedUsers.size(), 21u);
  EXPECT_EQ(lobby->rankedUsers.back().rank, Vestrel::PvpLobbyCanvasBehaviour::NO_RANK);

  std::vector<Vestrel::PlayerInfoView*> rows = Rows(*lobby);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(lobby->topPlayerInfoViews[0]->idText->text(), "Dahlia");
  EXPECT_EQ(rows[0]->idText->text(), "Dahlia");
  // Ties share their rank: Kaede and Oliver (1320), the opponent Seraphine and Rin (1000).
  const char* names[] = {"Dahlia",  "Minseo", "Kaede",  "Oliver", "Yuna",
                         "Beatrix", "Haruto", "Jiwoo",  "Clara",  "Seraphine",
                         "Rin",     "Theo",   "Ha-eun", "Sora",   "Eunbi"};
  const char* ranks[] = {"1", "2",  "3",  "3",  "5",  "6",  "7", "8",
                         "9", "10", "10", "12", "13", "14", "15"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->idText->text(), names[i]) << i;
    EXPECT_EQ(rows[i]->rankText->text(), ranks[i]) << i;
  }
  EXPECT_TRUE(rows[14]->chunkLast);
  // The own row: the rank the server gives the new account, with its points.
  EXPECT_EQ(lobby->myInfoView->rankText->text(), "13");
  EXPECT_EQ(lobby->myInfoView->scoreText->text(), "950");
  EXPECT_EQ(lobby->myInfoView->idText->text(), "Ha-eun");

  // Scrolled to the end, the chunk's last row rises into view: the rest of the board comes,
  // Mira tied with Eunbi across the boundary, and the player without rank left out.
  // Laid out below world height 0, the chunk's last row asks for nothing yet.
  engine.RunFor(0.5f);
  ASSERT_EQ(Rows(*lobby).size(), 15u)
      << "row 15 at world y " << rows[14]->transform()->position().y;
  auto* scroll =
      engine::GameObject::Find("PvpLobbyCanvas/Leaderboard")->GetComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  scroll->SetVerticalNormalizedPosition(0);
  ASSERT_TRUE(StepUntil([&] { return Rows(*lobby).size() > 15; }, 5))
      << "row 15 at world y " << rows[14]->transform()->position().y;
  rows = Rows(*lobby);
  ASSERT_EQ(rows.size(), 20u);
  const char* rest[] = {"Mira", "Felix", "Aoi", "Dohyun", "Nora"};
  const char* restRanks[] = {"15", "17", "18", "19", "20"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[15 + i]->idText->text(), rest[i]) << i;
    EXPECT_EQ(rows[15 + i]->rankText->text(), restRanks[i]) << i;
  }
  EXPECT_FALSE(rows[19]->chunkLast);  // the list's end: nothing more to ask for
  EXPECT_EQ(lobby->cursor().next, 21u);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

}  // namespace
}  // namespace lobbytest
