// The seed account: a new account of a server started with the sample content's seed file starts
// with the well-stocked state the later screens are tried on; a bad seed file is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>
#include <set>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"

namespace devserver {
namespace {

using Total = Vestrel::Client::Controllers::GameController::Total;

class SeedAccountTest : public ::testing::Test {
 protected:
  void Start(std::optional<json> seed) {
    Options options;
    options.seedAccount = std::move(seed);
    server = std::make_unique<DevServer>(std::move(options));
    engine::Result<int> port = server->Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    http = std::make_unique<httplib::Client>("127.0.0.1", *port);
  }

  httplib::Result Call(const char* method, const std::string& path, const json& body,
                       const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    if (std::string(method) == "GET") return http->Get(path.c_str(), headers);
    if (std::string(method) == "PUT")
      return http->Put(path.c_str(), headers, body.dump(), "application/json");
    return http->Post(path.c_str(), headers, body.dump(), "application/json");
  }

  std::string SignInGuest(const std::string& identity) {
    httplib::Result reply = Call(
        "POST", "/api/User/Auth",
        {{"grantType", "PLATFORM_AUTH_CODE"}, {"platformUserId", identity}, {"guest", true}}, "");
    EXPECT_TRUE(reply && reply->status == 200);
    return reply ? json::parse(reply->body).value("accessToken", "") : "";
  }

  Total Snapshot(const std::string& token) {
    httplib::Result reply = Call("GET", "/api/Game/Start", nullptr, token);
    EXPECT_TRUE(reply && reply->status == 200);
    engine::Result<Total> snapshot =
        Vestrel::Client::Utils::Request::Decode<Total>(reply ? reply->body : "");
    EXPECT_TRUE(snapshot.ok()) << snapshot.errorMessage();
    return snapshot.ok() ? snapshot.value() : Total{};
  }

  std::unique_ptr<DevServer> server;
  std::unique_ptr<httplib::Client> http;
};

TEST_F(SeedAccountTest, TheSampleSeedGivesANewAccountAWellStockedState) {
  engine::Result<json> seed = ReadSeedAccount(DefaultSeedAccountPath());
  ASSERT_TRUE(seed.ok()) << seed.errorMessage();
  Start(seed.value());
  const std::string token = SignInGuest("guest-seeded");
  const Total snapshot = Snapshot(token);

  // The seed stocks the account; the identity stays the sign-in's (the guest's, until linked).
  EXPECT_TRUE(snapshot.user.guest);
  EXPECT_EQ(snapshot.user.platformUserId, "guest-seeded");
  EXPECT_TRUE(snapshot.user.doneTutorial);
  EXPECT_TRUE(snapshot.user.name.has_value() && !snapshot.user.name->empty());
  EXPECT_GT(snapshot.user.silver, 100000);
  EXPECT_GT(snapshot.user.freeGarnet + snapshot.user.paidGarnet, 1000);

  // Maids of every job at several levels, overclocked, some with chips.
  ASSERT_GE(snapshot.maids.size(), 12u);
  std::set<int64_t> exps;
  size_t withChips = 0;
  for (const auto& maid : snapshot.maids) {
    exps.insert(maid.exp);
    withChips += maid.maidChips.empty() ? 0 : 1;
  }
  EXPECT_GE(exps.size(), 3u);
  EXPECT_GE(withChips, 2u);

  // Chips of both arcana, locked and equipped ones among them.
  std::set<std::string> kinds;
  bool locked = false, equipped = false;
  for (const auto& chip : snapshot.chips) {
    kinds.insert(std::count(chip.type.begin(), chip.type.end(), '_') == 1 ? "major" : "minor");
    locked |= chip.isLocked;
    equipped |= chip.isEquipped;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"major", "minor"}));
  EXPECT_TRUE(locked);
  EXPECT_TRUE(equipped);

  std::map<std::string, uint32_t> items;
  for (const auto& item : snapshot.items) items[item.type] = item.count;
  for (const char* key :
       {"MATERIAL_ELEMENTARYBATTLEREPORT", "MATERIAL_ELEMENTARYSKILLMANUAL", "MATERIAL_MAIDCORE",
        "MATERIAL_GACHATICKET_MAID", "MATERIAL_GACHATICKET_CHIP"})
    EXPECT_GT(items[key], 0u) << key;

  EXPECT_FALSE(snapshot.skins.empty());
  EXPECT_FALSE(snapshot.rooms.empty());
  EXPECT_GT(snapshot.furnitures.size(), snapshot.rooms[0].roomFurnitures.size());
  std::set<std::string> cleared;
  for (const auto& battle : snapshot.battles) {
    if (battle.cleared) cleared.insert(battle.stageId);
  }
  for (int stage = 1; stage <= 12; ++stage)
    EXPECT_TRUE(cleared.count("1-" + std::to_string(stage))) << stage;

  // Mails of its own (one with a lifetime) beside the one to everybody, and a coupon it can use
  // once.
  httplib::Result box = Call("GET", "/api/Mail/Box", nullptr, token);
  ASSERT_TRUE(box && box->status == 200);
  size_t ownMails = 0;
  for (const json& mail : json::parse(box->body)) ownMails += mail.value("toAll", true) ? 0 : 1;
  EXPECT_EQ(ownMails, 2u);
  httplib::Result coupon = Call("POST", "/api/Coupon/Reward", {{"code", "SEEDED"}}, token);
  ASSERT_TRUE(coupon);
  EXPECT_EQ(coupon->status, 200) << coupon->body;

  // Signing in again finds the same account, not a second seeding.
  const Total again = Snapshot(SignInGuest("guest-seeded"));
  EXPECT_EQ(again.maids.size(), snapshot.maids.size());
}

// A seeded guest is linked as any guest is, and keeps what the seed gave it. (A seed that marked
// the account linked behind the device's back left the device a guest whose link was refused.)
TEST_F(SeedAccountTest, ASeededGuestLinksItsAccountAndKeepsItsState) {
  engine::Result<json> seed = ReadSeedAccount(DefaultSeedAccountPath());
  ASSERT_TRUE(seed.ok()) << seed.errorMessage();
  Start(seed.value());
  const Total before = Snapshot(SignInGuest("guest-linking"));
  ASSERT_TRUE(before.user.guest);
  httplib::Result link = Call("PUT", "/api/User/ChangeGuestToNormal",
                              {{"platformUserId", "guest-linking"},
                               {"newPlatformUserId", "google-linking"},
                               {"newPlatform", "Android"},
                               {"newPlatformIdToken", "id-token"}},
                              SignInGuest("guest-linking"));
  ASSERT_TRUE(link);
  ASSERT_EQ(link->status, 200) << link->body;
  const Total after = Snapshot(json::parse(link->body).value("accessToken", ""));
  EXPECT_FALSE(after.user.guest);
  EXPECT_EQ(after.user.platformUserId, "google-linking");
  EXPECT_EQ(after.user.silver, before.user.silver);
  EXPECT_EQ(after.maids.size(), before.maids.size());
}

TEST_F(SeedAccountTest, WithoutASeedANewAccountHasOnlyItsFirstBattleReports) {
  Start(std::nullopt);
  const Total snapshot = Snapshot(SignInGuest("guest-plain"));
  EXPECT_TRUE(snapshot.user.guest);
  EXPECT_FALSE(snapshot.user.doneTutorial);
  EXPECT_TRUE(snapshot.maids.empty());
  EXPECT_TRUE(snapshot.chips.empty());
  // Enough for the first-time level-up, and nothing else.
  ASSERT_EQ(snapshot.items.size(), 1u);
  EXPECT_EQ(snapshot.items[0].type, "MATERIAL_ELEMENTARYBATTLEREPORT");
  EXPECT_EQ(snapshot.items[0].count, 5u);
}

// The arena board as the stand-in answers it: (name, arenaPoint, rank) in reply order.
struct BoardEntry {
  std::string name;
  int64_t points;
  int64_t rank;
  bool operator==(const BoardEntry&) const = default;
};

TEST_F(SeedAccountTest, TheSeedsRankedUsersFillTheArenaBoardOncePerServer) {
  json seed = {{"user", {{"name", "Me"}, {"arenaPoint", 500}}},
               {"arenaOpponent", {{"user", {{"name", "Foe"}, {"arenaPoint", 700}}}}},
               {"rankedUsers",
                {{{"name", "A"}, {"arenaPoint", 900}},
                 {{"name", "Ghost"}, {"arenaPoint", 800}, {"noRank", true}},
                 {{"name", "B"}, {"arenaPoint", 700}},
                 {{"name", "C"}, {"arenaPoint", 400}, {"profileImageIndex", 9}}}}};
  Start(seed);
  const std::string first = SignInGuest("guest-first");
  auto board = [&](const std::string& token) {
    httplib::Result reply = Call("GET", "/api/User/ArenaRank", nullptr, token);
    EXPECT_TRUE(reply && reply->status == 200);
    std::vector<BoardEntry> entries;
    for (const json& user : json::parse(reply ? reply->body : "[]"))
      entries.push_back({user.value("name", ""), user.value("arenaPoint", int64_t{-1}),
                         user.value("rank", int64_t{-1})});
    return entries;
  };
  // Equal points: the older account first (the opponent is made before the seed's rows); the
  // player without rank comes last with the no-rank value.
  const std::vector<BoardEntry> expected = {{"A", 900, 1}, {"Foe", 700, 2},
                                            {"B", 700, 3}, {"Me", 500, 4},
                                            {"C", 400, 5}, {"Ghost", 800, 4294967295}};
  EXPECT_EQ(board(first), expected);
  httplib::Result info = Call("GET", "/api/User/GetArenaInfo", nullptr, first);
  ASSERT_TRUE(info && info->status == 200);
  EXPECT_EQ(json::parse(info->body).value("rank", 0), 4);

  // A second account meets the same rows, not a second set; it joins the board with its own
  // opponent.
  const std::vector<BoardEntry> second = board(SignInGuest("guest-second"));
  ASSERT_EQ(second.size(), expected.size() + 2);
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const BoardEntry& e) { return e.name == "A"; }),
            1);
  EXPECT_EQ(second.back().name, "Ghost");
}

TEST_F(SeedAccountTest, NoRankedUsersLeaveTheBoardToTheAccountsAndTwoHundredFiftyAllComeBack) {
  // None: the board holds the new account and its opponent, ranked.
  Start(json{{"user", {{"name", "Me"}, {"arenaPoint", 10}}},
             {"arenaOpponent", {{"user", {{"name", "Foe"}}}}},
             {"rankedUsers", json::array()}});
  httplib::Result alone = Call("GET", "/api/User/ArenaRank", nullptr, SignInGuest("guest-alone"));
  ASSERT_TRUE(alone && alone->status == 200);
  const json two = json::parse(alone->body);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].value("rank", 0), 1);
  EXPECT_EQ(two[1].value("rank", 0), 2);

  // 250: the whole board comes back, best first (the lobby itself keeps to 200 of it).
  json many = json::array();
  for (int i = 0; i < 250; ++i)
    many.push_back({{"name", "U" + std::to_string(i)}, {"arenaPoint", 5000 - i}});
  Start(json{{"rankedUsers", many}});
  httplib::Result full = Call("GET", "/api/User/ArenaRank", nullptr, SignInGuest("guest-many"));
  ASSERT_TRUE(full && full->status == 200);
  const json users = json::parse(full->body);
  ASSERT_EQ(users.size(), 251u);
  for (size_t i = 0; i < users.size(); ++i)
    ASSERT_EQ(users[i].value("rank", 0), static_cast<int64_t>(i) + 1) << i;
  EXPECT_EQ(users[0].value("name", ""), "U0");
}

TEST_F(SeedAccountTest, ABadSeedIsRefusedWithItsReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"maids\": 3}", "maids: not a list"},
      {"{\"user\": []}", "user: not an object"},
      {"{\"skins\": [4]}", "skins: an entry is not a text"},
      {"{\"items\": [{\"count\": 4}]}", "items: an entry lacks its key"},
      {"{\"chips\": [{\"name\": \"a\", \"type\": \"CHIP_FOOL\"}],"
       " \"maids\": [{\"type\": \"MAID_YUKI\", \"chips\": [{\"slot\": 10, \"chip\": \"a\"}]}]}",
       "chip slot outside 0 to 9"},
      {"{\"maids\": [{\"type\": \"MAID_YUKI\", \"chips\": [{\"slot\": 1, \"chip\": \"b\"}]}]}",
       "names no seed chip"},
      {"{not json", "not valid JSON"},
      {"{\"rankedUsers\": [{\"arenaPoint\": 5}]}", "rankedUsers: an entry lacks its key"},
      {"{\"rankedUsers\": [{\"name\": \"a\", \"arenaPoint\": -1}]}", "arenaPoint outside"},
      {"{\"arenaOpponent\": {\"rankedUsers\": []}}", "arenaOpponent: not an object of its own"},
  };
  for (const auto& [text, reason] : cases) {
    engine::Result<json> seed = ParseSeedAccount(text, "seed.json");
    ASSERT_FALSE(seed.ok()) << text;
    EXPECT_NE(seed.errorMessage().find(reason), std::string::npos) << seed.errorMessage();
  }
  EXPECT_FALSE(ReadSeedAccount("/nonexistent/seed.json").ok());
}

}  // namespace
}  // namespace devserver
