// The arena lobby: the Monday-morning window, leaderboard ranks across chunks (ties, no-rank
// users, the 200 cap), the chunk trigger, the own row against the later arena information, the
// start button and the squad carrier, and another player's squad view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "client/state/MyWallet.h"
#include "client/state/Player.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "lobby/PvpLobbyCanvasBehaviour.h"
#include "tests/collection/CollectionFixture.h"

namespace {

using namespace collectiontest;
using Vestrel::Client::Models::User;
using Lobby = Vestrel::PvpLobbyCanvasBehaviour;

// Checks the arena lobby in two layers. The first tests call the lobby's static rules,
// InMondayWindow and NextChunk, on hand-made users, with a Cursor carrying the place in the
// ranking from one chunk to the next. The later ones build a screen from real components and hand
// server results straight to its callbacks, then read texts, sprites and active flags. Player,
// wallet and clock live in the global MyInfo, so a test sets them before the call that reads them.
constexpr uint32_t NO_RANK = Lobby::NO_RANK;

// The leaderboard is expected to work out ranks from the points, so the default rank of 1 just
// means that the user has a rank; NO_RANK is the value that makes a user skipped.
User Ranked(int64_t id, uint32_t points, uint32_t rank = 1) {
  User user;
  user.id = id;
  user.name = "P" + std::to_string(id);
  user.arenaPoint = points;
  user.rank = rank;
  return user;
}

// Every chunk in turn, as the rows' triggers would ask for them: (position, rank) of each row
// and the number of chunks that made rows.
struct Board {
  std::vector<std::pair<size_t, uint32_t>> rows;
  std::vector<size_t> chunkLastPositions;
  int chunks = 0;
};
// Keeps one cursor across the calls, since it holds how far the list has been used. For 20 ranked
// users the first call gives positions 0 to 14 with chunkLast on 14, the second gives 15 to 19
// without it, and the loop ends after two chunks.
Board WholeBoard(const std::vector<User>& users) {
  Board board;
  Lobby::Cursor cursor;
  for (;;) {
    const std::vector<Lobby::Row> rows = Lobby::NextChunk(users, cursor);
    if (rows.empty()) break;
    ++board.chunks;
    for (const Lobby::Row& row : rows) {
      board.rows.emplace_back(row.position, row.rank);
      if (row.chunkLast) board.chunkLastPositions.push_back(row.position);
    }
    if (!rows.back().chunkLast) break;  // the list's end: no row asks for more
  }
  return board;
}

// The window takes in its start and leaves out its end: Monday 00:00 and 04:59 are closed, 05:00
// is open again. Tuesday 04:00 has an hour inside the window and so shows that the weekday counts
// too.
TEST(ArenaLobbyRules, NoFightsFromMondayMidnightTo0459) {
  // 2026-12-27 is a Sunday, 2026-12-28 a Monday.
  const std::pair<engine::DateTime, bool> cases[] = {
      {engine::DateTime(2026, 12, 27, 23, 59, 0), false},
      {engine::DateTime(2026, 12, 28, 0, 0, 0), true},
      {engine::DateTime(2026, 12, 28, 4, 59, 0), true},
      {engine::DateTime(2026, 12, 28, 5, 0, 0), false},
      {engine::DateTime(2026, 12, 29, 4, 0, 0), false},  // a Tuesday
  };
  for (const auto& [now, closed] : cases)
    EXPECT_EQ(Lobby::InMondayWindow(now), closed) << now.Hour() << " " << int(now.DayOfWeek());
}

TEST(Leaderboard, RanksFollowCompetitionRankingAcrossChunks) {
  // 100, 90, 90, 80: 1, 2, 2, 4, and the list's last user has a row.
  Board small = WholeBoard({Ranked(1, 100), Ranked(2, 90), Ranked(3, 90), Ranked(4, 80)});
  EXPECT_EQ(small.rows, (std::vector<std::pair<size_t, uint32_t>>{{0, 1}, {1, 2}, {2, 2}, {3, 4}}));
  EXPECT_TRUE(small.chunkLastPositions.empty());

  // 20 users, positions 13 to 15 tied across the chunk boundary: one rank 14, then 17.
  std::vector<User> twenty;
  for (int64_t i = 0; i < 20; ++i) {
    // Points fall from 1000 at position 0 to 880 at 12, stay at 500 for 13 to 15, and go on from
    // 384 at 16 to 381 at 19, so the one tie is the one across the chunk boundary.
    const uint32_t points = i >= 13 && i <= 15 ? 500 : 1000 - static_cast<uint32_t>(i) * 10;
    twenty.push_back(Ranked(i, i > 15 ? 400 - static_cast<uint32_t>(i) : points));
  }
  Board board = WholeBoard(twenty);
  ASSERT_EQ(board.rows.size(), 20u);
  EXPECT_EQ(board.chunks, 2);
  // The first chunk stops after 15 positions, inside the tie. Position 15 opens the second chunk
  // and must still get rank 14, and position 16 gets 17 because 16 users stand before it.
  EXPECT_EQ(board.chunkLastPositions, std::vector<size_t>{14});
  const uint32_t expected[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                               11, 12, 13, 14, 14, 14, 17, 18, 19, 20};
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(board.rows[i].first, i);
    EXPECT_EQ(board.rows[i].second, expected[i]) << "position " << i;
  }
}

TEST(Leaderboard, NoRankUsersGetNoRowAndTheNextChunkStillComes) {
  // Position 14, the first chunk's last place, has no rank: the trigger moves to the row of 13
  // and the next chunk starts at 15 without repeating anyone.
  std::vector<User> users;
  for (int64_t i = 0; i < 18; ++i)
    users.push_back(
        Ranked(i, 1000 - static_cast<uint32_t>(i) * 10, i == 14 || i == 3 ? NO_RANK : 1));
  Board board = WholeBoard(users);
  // A chunk spans 15 positions whether or not each makes a row. Positions 0 to 14 give 13 rows
  // here, and chunkLast must sit on a row that exists, or nothing would ask for positions 15 to
  // 17.
  EXPECT_EQ(board.chunkLastPositions, std::vector<size_t>{13});
  ASSERT_EQ(board.rows.size(), 16u);
  std::vector<size_t> positions;
  for (const auto& [position, rank] : board.rows) positions.push_back(position);
  EXPECT_EQ(positions,
            (std::vector<size_t>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}));
  // The skipped users leave the counter alone: 1, 2, 3, 4 ... 13, 14, 15, 16.
  for (size_t i = 0; i < board.rows.size(); ++i)
    EXPECT_EQ(board.rows[i].second, i + 1) << "row " << i;
}

TEST(Leaderboard, AtMostTwoHundredPositionsAndNothingForAnEmptyRanking) {
  std::vector<User> users;
  for (int64_t i = 0; i < 250; ++i) users.push_back(Ranked(i, 5000 - static_cast<uint32_t>(i)));
  Board board = WholeBoard(users);
  ASSERT_EQ(board.rows.size(), 200u);
  EXPECT_EQ(board.rows.back().first, 199u);
  // The 200 positions make 13 chunks of 15, which is 195, and a last one of 5. The last chunk has
  // no follower, so just 13 rows carry chunkLast.
  EXPECT_EQ(board.chunks, 14);
  EXPECT_EQ(board.chunkLastPositions.size(), 13u);

  Lobby::Cursor cursor;
  EXPECT_TRUE(Lobby::NextChunk({}, cursor).empty());
  // A used-up list stays used up (a late trigger makes nothing).
  Lobby::Cursor end;
  std::vector<User> three = {Ranked(1, 3), Ranked(2, 2), Ranked(3, 1)};
  EXPECT_EQ(Lobby::NextChunk(three, end).size(), 3u);
  EXPECT_TRUE(Lobby::NextChunk(three, end).empty());
}

// Builds the lobby and its rows in code and clears two things a test may leave behind it: the
// scene data holder, which need not exist, and the static otherUserView.
class PvpLobbyTest : public CollectionTest {
 protected:
  void TearDown() override {
    if (engine::GameObject* holder = engine::GameObject::Find(SceneData::HOLDER_NAME))
      engine::Destroy(holder);
    Vestrel::PlayerInfoView::otherUserView = {};
    CollectionTest::TearDown();
  }

  // The texts start as "editor", so a test can tell a field the lobby has written from one it left
  // alone.
  Vestrel::PlayerInfoView* InfoView(GameObject* parent, const std::string& name) {
    GameObject* object = UiFactory::CreateElement(parent, name, {0, 0}, {400, 40});
    auto* view = object->AddComponent<Vestrel::PlayerInfoView>();
    view->rankText = UiFactory::CreateText(object, "Rank", "editor", {0, 0}, {40, 20});
    view->idText = UiFactory::CreateText(object, "Name", "editor", {0, 0}, {100, 20});
    view->scoreText = UiFactory::CreateText(object, "Score", "editor", {0, 0}, {60, 20});
    view->profileImage = UiFactory::CreateImage(object, "Profile", {0, 0}, {20, 20});
    view->tierImage = UiFactory::CreateImage(object, "Tier", {0, 0}, {20, 20});
    return view;
  }

  // The player (rank 30, 700 points) and the lobby, built inactive and then shown.
  Lobby* Screen() {
    User me = Ranked(7, 700, 30);
    me.name = "Me";
    MyInfo::Player = std::make_shared<Vestrel::Client::Player>(me);
    GameObject* root = UiFactory::CreateElement(canvas, "PvpLobby", {0, 0}, {1280, 720});
    // The root stays inactive until the references below are set, so the lobby does not become
    // active with empty fields.
    root->SetActive(false);
    auto* lobby = root->AddComponent<Lobby>();
    for (int i = 0; i < 3; ++i)
      lobby->topPlayerInfoViews.emplace_back(InfoView(root, "Top" + std::to_string(i)));
    lobby->myInfoView = engine::Ref<Vestrel::PlayerInfoView>(InfoView(root, "Mine"));
    // The board lies far down at -1000 because a chunk's last row asks for more once it is above
    // world height 0; rows start below that until a test raises one.
    lobby->leaderboardPanel =
        engine::Ref<GameObject>(UiFactory::CreateElement(root, "Board", {0, -1000}, {400, 600}));
    lobby->leaderboardElement = engine::Ref<GameObject>(InfoView(templates, "Row")->gameObject());
    lobby->startButton = UiFactory::CreateButton(root, "Start", "Start", {0, 0}, {100, 40});
    lobby->entryPanel = UiFactory::CreateButton(root, "Entry", "", {0, 0}, {300, 80});
    root->SetActive(true);
    return lobby;
  }

  std::vector<Vestrel::PlayerInfoView*> Rows(Lobby& lobby) {
    std::vector<Vestrel::PlayerInfoView*> rows;
    engine::Transform* panel = lobby.leaderboardPanel->transform();
    for (int i = 0; i < panel->childCount(); ++i)
      rows.push_back(panel->GetChild(i)->gameObject()->GetComponent<Vestrel::PlayerInfoView>());
    return rows;
  }
};

TEST_F(PvpLobbyTest, RowsComeAChunkAtATimeAndTheOwnRowFollowsTheLaterArenaInformation) {
  Lobby* lobby = Screen();
  std::vector<User> users;
  for (int64_t i = 0; i < 21; ++i)
    users.push_back(Ranked(100 + i, 2000 - static_cast<uint32_t>(i)));
  users[5].unranked = true;  // dropped from the ranking as received
  lobby->ArenaRankCallback(users);

  // 21 users less the unranked one. User 105 is gone, so index 5 holds P106 and, with falling
  // points, rank 6.
  EXPECT_EQ(lobby->rankedUsers.size(), 20u);
  EXPECT_EQ(lobby->topPlayerInfoViews[0]->idText->text(), "P100");
  EXPECT_EQ(lobby->topPlayerInfoViews[2]->scoreText->text(), "1998");
  EXPECT_EQ(lobby->topPlayerInfoViews[0]->rankText->text(), "editor");
  std::vector<Vestrel::PlayerInfoView*> rows = Rows(*lobby);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[5]->idText->text(), "P106");
  EXPECT_EQ(rows[5]->rankText->text(), "6");
  EXPECT_TRUE(rows[14]->chunkLast);
  EXPECT_EQ(lobby->myInfoView->rankText->text(), "30");
  EXPECT_EQ(lobby->myInfoView->scoreText->text(), "700");

  // The arena information lands second: the own row shows it.
  Vestrel::Client::Controllers::UserController::ArenaInfo info;
  info.arenaPoint = 740;
  info.rank = 12;
  lobby->GetMyArenaInfoCallback(info);
  EXPECT_EQ(lobby->myInfoView->rankText->text(), "12");
  EXPECT_EQ(lobby->myInfoView->scoreText->text(), "740");

  // Below world height 0 nothing more comes; above it the next chunk, once.
  rows[14]->transform()->SetPosition({0, -50, 0});
  engine.RunFor(0.5f);
  EXPECT_EQ(Rows(*lobby).size(), 15u);
  rows[14]->transform()->SetPosition({0, 10, 0});
  engine.RunFor(0.5f);
  rows = Rows(*lobby);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[15]->idText->text(), "P116");
  EXPECT_EQ(rows[15]->rankText->text(), "16");
  EXPECT_FALSE(rows[19]->chunkLast);
  engine.RunFor(0.5f);
  EXPECT_EQ(Rows(*lobby).size(), 20u);
}

TEST_F(PvpLobbyTest, TheOwnRowOfAPlayerWithoutRankKeepsItsRankText) {
  Lobby* lobby = Screen();
  // The rank is taken away after the lobby is shown but before the callback. The text still reads
  // "editor" at the end, so neither step has written a rank.
  MyInfo::Player->user.rank = NO_RANK;
  lobby->ArenaRankCallback({Ranked(1, 10), Ranked(2, 9), Ranked(3, 8)});
  // Three users: the top views stay as they were; the leaderboard still lists them.
  EXPECT_EQ(lobby->topPlayerInfoViews[0]->idText->text(), "editor");
  EXPECT_EQ(Rows(*lobby).size(), 3u);
  EXPECT_EQ(lobby->myInfoView->rankText->text(), "editor");
  EXPECT_EQ(lobby->myInfoView->idText->text(), "Me");
}

TEST_F(PvpLobbyTest, StartNeedsAnEntryATicketAndTheWindowAndTheCarrierFollowsTheMaidList) {
  MakeMaids({{"A", 3, Common::JobEnum::fighter, 0, 0},
             {"C", 3, Common::JobEnum::fighter, 0, 1},
             {"B", 3, Common::JobEnum::fighter, 0, 2}});
  MakeWallet();  // two tickets
  MyInfo::SetTimes(engine::DateTime(2026, 12, 27, 23, 59, 0),
                   engine::DateTime(2026, 12, 27, 23, 59, 0));
  Lobby* lobby = Screen();
  auto shown = [lobby] { return lobby->startButton->gameObject()->activeSelf(); };
  EXPECT_FALSE(shown());  // no last arena squad: empty entry

  // The names come in the order B, A, X, but the carrier lists A before B as the maid list does
  // (A, C, B). X is not among the player's maids and is dropped; C is owned but not entered.
  lobby->SetMaidEntryPortraits({"MAID_B_NAME", "MAID_A_NAME", "MAID_X_NAME"});
  EXPECT_TRUE(shown());
  ASSERT_NE(lobby->arenaSceneData.Get(), nullptr);
  EXPECT_EQ(lobby->arenaSceneData->myTeam,
            (std::vector<std::string>{"MAID_A_NAME", "MAID_B_NAME"}));

  MyInfo::Wallet->ArenaTicket = 0;
  // The button is refreshed through the wallet's change event, raised by hand after the field is
  // written.
  Client::MyWallet::propertyChanged().Invoke();
  EXPECT_FALSE(shown());
  MyInfo::Wallet->ArenaTicket = 1;
  Client::MyWallet::propertyChanged().Invoke();
  EXPECT_TRUE(shown());

  MyInfo::SetTimes(engine::DateTime(2026, 12, 28, 4, 59, 0),
                   engine::DateTime(2026, 12, 28, 4, 59, 0));
  lobby->UpdateStartButton();
  EXPECT_FALSE(shown());

  lobby->SetMaidEntryPortraits({});
  EXPECT_TRUE(lobby->arenaSceneData->myTeam.empty());
}

TEST_F(PvpLobbyTest, AnotherPlayersSquadShowsItsMaidsAndTheChipsTheyWear) {
  engine::Sprite core, chipSprite;
  // A squad portrait is the thumbnail of the maid's core item: type MAID_A is shown with
  // MAIDCORE_A's picture.
  for (const char* name : {"MAIDCORE_A", "MAIDCORE_B", "MAIDCORE_C"})
    AddItemDefinition(name, ItemCategory::proper)->thumbnail = engine::Ref<engine::Sprite>(&core);
  AddChipDefinition("CHIP_X", 3)->thumbnail = engine::Ref<engine::Sprite>(&chipSprite);

  GameObject* root = UiFactory::CreateElement(canvas, "UserArenaMaid", {0, 0}, {800, 400});
  auto* view = root->AddComponent<Vestrel::OtherUserArenaMaidViewBehaviour>();
  view->canvas = engine::Ref<GameObject>(UiFactory::CreateElement(root, "Panel", {0, 0}, {1, 1}));
  view->canvas->SetActive(false);
  std::vector<engine::Image*> chipImages;  // maid 0's three frames
  // The view is given the maid images alone, so it must reach each chip through the hierarchy:
  // maid image, then frame, then chip.
  for (int i = 0; i < 5; ++i) {
    engine::Image* image =
        UiFactory::CreateImage(root, "Maid" + std::to_string(i), {0, 0}, {80, 80});
    view->maidImages.emplace_back(image);
    for (int k = 0; k < 3; ++k) {
      GameObject* frame = UiFactory::CreateElement(image->gameObject(), "Frame", {0, 0}, {20, 20});
      engine::Image* chip = UiFactory::CreateImage(frame, "Chip", {0, 0}, {20, 20});
      if (i == 0) chipImages.push_back(chip);
    }
  }

  namespace P = Client::Models::Possessions;
  Client::Controllers::ArenaController::ArenaUserResult result;
  const char* types[] = {"MAID_A", "MAID_B", "MAID_C"};
  // Places and maids are joined by id, 50 to 52 here, and worn chips to result.chips by chipId in
  // the same way.
  for (int64_t i = 0; i < 3; ++i) {
    P::Maid maid;
    maid.id = 50 + i;
    maid.type = types[i];
    result.maids.push_back(maid);
    Client::Models::ArenaMaid place;
    place.maidId = 50 + i;
    result.arena.arenaMaids.push_back(place);
  }
  // Maid 0 wears two chips: frames 0 and 1 show them, frame 2 is off.
  for (int64_t c : {900, 901}) {
    P::MaidChip worn;
    worn.chipId = c;
    result.maids[0].maidChips.push_back(worn);
  }
  P::Chip chip;
  chip.id = 900;
  chip.type = "CHIP_X";
  result.chips.push_back(chip);
  chip.id = 901;
  result.chips.push_back(chip);
  // A fourth place whose maid the reply does not carry stays hidden.
  Client::Models::ArenaMaid stray;
  stray.maidId = 999;
  result.arena.arenaMaids.push_back(stray);

  view->ArenaUserCallback(result);
  EXPECT_TRUE(view->canvas->activeSelf());
  // Images 0 to 2 have a maid, 3 belongs to the place with the unknown maid 999, and 4 has no
  // place at all.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(view->maidImages[i]->gameObject()->activeSelf(), i < 3) << i;
  EXPECT_EQ(view->maidImages[0]->sprite(), &core);
  // Spare chips are switched off through the Image component, while spare maids have their whole
  // object deactivated.
  EXPECT_TRUE(chipImages[0]->enabled());
  EXPECT_TRUE(chipImages[1]->enabled());
  EXPECT_FALSE(chipImages[2]->enabled());
  EXPECT_EQ(chipImages[1]->sprite(), &chipSprite);
}

}  // namespace
