// The stand-in server on its own, over loopback HTTP: every operation answers with a record of
// the shape the client declares, accounts and tokens behave, and bad input is refused without
// changing anything.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "client/net/Request.h"
#include "client/net/RequestError.h"
#include "client/net/controllers/ArenaController.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/CouponController.h"
#include "client/net/controllers/DispatchController.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/ItemController.h"
#include "client/net/controllers/MailController.h"
#include "client/net/controllers/MansionController.h"
#include "client/net/controllers/ObeliskController.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/StoreController.h"
#include "client/net/controllers/UserController.h"
#include "devserver/DevServer.h"
#include "engine/net/HttpClient.h"
#include "tests/data/battle/InspectorFixture.h"

using namespace Vestrel;

namespace devserver {
namespace {

using namespace Vestrel::Client::Controllers;
using namespace Vestrel::Client::Models;
using Vestrel::Client::Utils::Request;

// Runs the server inside the test process and judges it by its replies, by the account snapshot
// that /api/Game/Start returns and, where those do not tell enough, by its database. Call sends
// one request and fills an Answer; Expect builds on it and puts the reply through the client's own
// decoder and encoder. Time comes from the fixture's `now`, which the server reads through a
// callback, so a test lets hours pass by adding to it. A test that needs other options stops the
// default server, starts its own and signs in afterwards.
struct Answer {
  // Stays 0 when no reply arrived, which is how a dropped connection is told from a refusal.
  int status = 0;
  std::string body;
  // Null when there was no reply, and a discarded value when the body does not parse.
  json value;  // the body as JSON, when it is JSON
};

class DevServerTest : public ::testing::Test {
 protected:
  // Every test begins with a default server. One that needs other options calls StopServer before
  // starting its own.
  void SetUp() override { StartServer(Options{}); }

  // Takes the options by value and sets the clock and the payments switch itself, whatever the
  // caller put there. A failed start leaves the function early through the assertion, with no
  // client made.
  void StartServer(Options options) {
    // The server may ask for the time from its own threads while the test changes it, which is why
    // `now` is atomic. The callback holds a pointer to the fixture, so the server must not outlive
    // it.
    options.clock = [this] { return now.load(); };
    options.payments = false;  // these accounts pull and buy without funds
    server = std::make_unique<DevServer>(std::move(options));
    engine::Result<int> port = server->Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    // The client is bound to the port this start returned, so each new server needs a new client.
    http = std::make_unique<httplib::Client>("127.0.0.1", *port);
  }
  // Drops the client before the server it talks to. Calling this before StartServer matters:
  // assigning over a running server would construct the new one first, and for a moment two would
  // exist, possibly on one database file.
  void StopServer() {
    http.reset();
    server.reset();
  }

  // Sends one request. A null body is sent as empty text, an empty token sends no Authorization
  // header, and a method other than GET, PUT or POST goes out as DELETE. A GET ignores the body.
  Answer Call(const std::string& method, const std::string& target, const json& body = nullptr,
              const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    std::string text = body.is_null() ? "" : body.dump();
    httplib::Result result =
        method == "GET"    ? http->Get(target.c_str(), headers)
        : method == "PUT"  ? http->Put(target.c_str(), headers, text, "application/json")
        : method == "POST" ? http->Post(target.c_str(), headers, text, "application/json")
                           : http->Delete(target.c_str(), headers);
    Answer answer;
    // With no reply the default Answer goes back and the request is not entered in `called`.
    if (!result) return answer;
    answer.status = result->status;
    answer.body = result->body;
    // Some operations answer with plain text, so parsing must not throw.
    answer.value = json::parse(answer.body, nullptr, false);
    // The query is cut off so that the entry matches the server's route table:
    // "/api/Arena/ArenaUser?userId=5" is noted as "/api/Arena/ArenaUser".
    std::string path = target.substr(0, target.find('?'));
    called.emplace(method, path);
    return answer;
  }

  // An operation whose reply the client decodes as T: it must decode, and encoding the record
  // again must give back exactly what the server sent (no member more, none less, same values).
  template <typename T>
  json Expect(const std::string& method, const std::string& target, const json& body,
              const std::string& token) {
    // Puts the operation's name on any failure reported below, which helps in the tests that make
    // dozens of calls.
    SCOPED_TRACE(method + " " + target);
    Answer answer = Call(method, target, body, token);
    EXPECT_EQ(answer.status, 200) << answer.body;
    engine::Result<T> decoded = Request::Decode<T>(answer.body);
    EXPECT_TRUE(decoded.ok()) << decoded.errorMessage();
    // A failed decode has no value to encode, and its failure is already reported above.
    if (decoded.ok()) {
      // Parsed values are compared, so spacing and the order of members do not matter, while a
      // missing, extra or changed member does.
      EXPECT_EQ(json::parse(engine::ToJson(decoded.value())), answer.value) << answer.body;
    }
    // Callers get the server's reply itself, not the decoded record, and pick ids from it for
    // their next requests.
    return answer.value;
  }
  // An operation whose reply the client takes as text.
  std::string ExpectText(const std::string& method, const std::string& target, const json& body,
                         const std::string& token) {
    // The body is not decoded, so this proves the status and leaves the text for the caller to
    // compare.
    Answer answer = Call(method, target, body, token);
    EXPECT_EQ(answer.status, 200) << method << " " << target << ": " << answer.body;
    return answer.body;
  }

  // Signs in a guest and returns the access token. The first use of an identity makes the account
  // and a later one returns to it. Tests that refresh or rotate tokens pass `tokens` to receive
  // the whole reply, which also holds the refresh token.
  std::string SignIn(const std::string& identity, json* tokens = nullptr) {
    json reply = Expect<RequestTokenResult>(
        "POST", "/api/User/Auth",
        {{"grantType", "PLATFORM_AUTH_CODE"}, {"platformUserId", identity}, {"guest", true}}, "");
    if (tokens) *tokens = reply;
    return reply.value("accessToken", "");
  }

  // A small well-formed battle log for tests that need one but do not care what happened in it.
  // Times inside are texts with two decimals, and json::array states outright that the single line
  // is a list.
  static json Log() {
    return {{"battleFinishTime", "2025-03-01T12:00:00Z"},
            {"elapsedTime", "10.00"},
            {"clearedStageName", "STAGE_1_1"},
            {"characterLogs", json::array({{{"who", -3}, {"what", "Dead"}, {"when", "9.50"}}})}};
  }

  // Counted in milliseconds, so an hour is 3600 * 1000. Declared before the server, so it is
  // destroyed after it and the clock callback has something to read until the end.
  std::atomic<int64_t> now{1740830400000};  // 2025-03-01 12:00 UTC
  std::unique_ptr<DevServer> server;
  std::unique_ptr<httplib::Client> http;
  // Pairs of method and path that got a reply, whatever its status. The first test compares them
  // with the server's route table.
  std::set<std::pair<std::string, std::string>> called;
};

// One long session of two accounts that visits the whole route table. The order matters: ids
// returned by early purchases and draws are used further down, and chips or items spent in one
// step cannot serve in another.
TEST_F(DevServerTest, EveryOperationAnswersWithTheClientsRecordShape) {
  // Growth goes by the exported records: the tutorial maid's grade, the drawn chips' stars.
  StopServer();
  Options options;
  Vestrel::Common::Logics::Battle::InspectorTables tables;
  tables.units["MAID_ROVEZOD_NAME"].BirthGrade = 4;
  tables.chips["CHIP_FOOL"].Stars = 3;
  tables.chips["CHIP_SWORDS_Q"].Stars = 2;
  tables.chips["CHIP_SWORDS_Q"].arcane = Vestrel::Common::StaticData::Arcane::minor;
  tables.chips["CHIP_CUPS_10"].Stars = 6;
  tables.chips["CHIP_CUPS_10"].arcane = Vestrel::Common::StaticData::Arcane::minor;
  // The tables are shared as a const copy, so later changes to the local `tables` would not reach
  // the server.
  options.checkerTables =
      std::make_shared<const Vestrel::Common::Logics::Battle::InspectorTables>(tables);
  StartServer(std::move(options));
  std::string a = SignIn("guest-a");
  std::string b = SignIn("guest-b");
  ASSERT_FALSE(a.empty());

  // User
  Expect<UserController::BanInfo>("GET", "/api/User/GetBanInfo?platformUserId=guest-a", nullptr,
                                  "");
  ExpectText("PUT", "/api/User/ChangeName", {{"name", "Alice"}}, a);
  ExpectText("PUT", "/api/User/SetProfileImage", {{"profileImageIndex", 2}}, a);
  ExpectText("PUT", "/api/User/DoneTutorial", json::object(), a);
  // The reply is the id of the maid this step gives, and she is the one trained, dispatched and
  // sent to battle below.
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  ExpectText("POST", "/api/User/AddPushToken", {{"token", "device-token"}}, a);

  // Store
  Expect<StoreController::GachaMaidResult>("POST", "/api/Store/GachaMaid", json::object(), a);
  Expect<StoreController::GachaMaidResult>("POST", "/api/Store/GachaMaid10", json::object(), a);
  Expect<StoreController::PickupMaidResult>("POST", "/api/Store/PickupMaid", json::object(), a);
  Expect<StoreController::PickupMaidResult>("POST", "/api/Store/PickupMaid10", json::object(), a);
  json one = Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip", json::object(), a);
  json ten =
      Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip10", json::object(), a);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(ten.size(), 10u);
  // The single drawn chip is kept for equipping; the chips of the ten-draw are spent one by one
  // later.
  int64_t chip = one[0]["id"];
  json report = Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                                          {{"purchaseType", "MATERIAL_ELEMENTARYBATTLEREPORT"}}, a);
  // Bought here because opening a package further down needs the id of an owned one.
  json package = Expect<Possessions::Item>("POST", "/api/Store/PurchasePaidGarnetItem",
                                           {{"purchaseType", "PACKAGEIAP_STARTER"}}, a);

  // Maid: ten cores for the first overclock, a manual for the first skill level, silver.
  for (int i = 0; i < 10; ++i)
    Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                              {{"purchaseType", "MATERIAL_MAIDCORE"}}, a);
  Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                            {{"purchaseType", "MATERIAL_ELEMENTARYSKILLMANUAL"}}, a);
  // Growth steps charge silver even though shop purchases are free in these tests, so the balance
  // is set directly in the database. The statement has no condition and applies to both accounts.
  ASSERT_TRUE(server->service().database().Exec("UPDATE users SET silver = 10000000").ok());
  ExpectText(
      "PUT", "/api/Maid/LevelUp",
      {{"maidId", maid}, {"battleReportType", "MATERIAL_ELEMENTARYBATTLEREPORT"}, {"count", 1}}, a);
  ExpectText("PUT", "/api/Maid/UpgradeStar", {{"maidId", maid}}, a);
  ExpectText("PUT", "/api/Maid/SkillLevelUp", {{"maidId", maid}, {"skillType", "Active"}}, a);
  // The chip goes into slot 0, comes out and goes into slot 1, so it is still worn for the rest of
  // the test. The steps that consume chips use others.
  ExpectText("PUT", "/api/Maid/EquipChip", {{"maidId", maid}, {"slot", 0}, {"chipId", chip}}, a);
  ExpectText("PUT", "/api/Maid/UnequipChip", {{"maidId", maid}, {"slot", 0}}, a);
  ExpectText("PUT", "/api/Maid/EquipChip", {{"maidId", maid}, {"slot", 1}, {"chipId", chip}}, a);
  json skin =
      Expect<Possessions::Skin>("PUT", "/api/Maid/BuySkin", {{"type", "SKIN_ROVEZOD_SUMMER"}}, a);
  ExpectText("PUT", "/api/Maid/EquipSkin", {{"maidId", maid}, {"skinId", skin["id"]}}, a);
  ExpectText("PUT", "/api/Maid/UnequipSkin", {{"maidId", maid}}, a);

  // Chip
  ExpectText("PUT", "/api/Chip/Lock", {{"chipId", ten[0]["id"]}}, a);
  ExpectText("PUT", "/api/Chip/Unlock", {{"chipId", ten[0]["id"]}}, a);
  // The two material chips are consumed by the upgrade, so the disassembly below takes a fifth
  // chip of the draw.
  ExpectText("PUT", "/api/Chip/UpgradeStar",
             {{"chipId", ten[1]["id"]}, {"materialChipIds", {ten[2]["id"], ten[3]["id"]}}}, a);
  ExpectText("PUT", "/api/Chip/Disassemble", {{"chipIds", {ten[4]["id"]}}}, a);

  // Item
  Expect<ItemController::OpenPackageResult>("POST", "/api/Item/OpenPackage",
                                            {{"itemId", package["id"]}, {"count", 1}}, a);
  Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                            {{"purchaseType", "CONSUMABLE_CP"}}, a);
  // The second purchase adds to the first one's stack, so this reply carries the id and count of
  // both together.
  json cp = Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                                      {{"purchaseType", "CONSUMABLE_CP"}}, a);
  EXPECT_EQ(cp["count"], 2);  // the new total
  ExpectText("POST", "/api/Item/Use", {{"itemId", cp["id"]}, {"count", 2}}, a);

  // Quest, dispatch, mail, coupon
  ExpectText("POST", "/api/Quest/Done", {{"types", {"DAILY_LOGIN", ""}}}, a);
  // The reward is given for a quest reported done just before. The report also holds an empty
  // quest name, which must not make the request fail.
  Expect<QuestController::QuestReward>("POST", "/api/Quest/Reward", {{"type", "DAILY_LOGIN"}}, a);
  // The dispatch is collected in the next call while the test's clock stands still, so no waiting
  // time is needed for the reward here.
  ExpectText("POST", "/api/Dispatch/Start", {{"type", "DISPATCH_1"}, {"maidIds", {maid}}}, a);
  Expect<std::vector<DispatchController::DispatchReward>>("POST", "/api/Dispatch/Reward",
                                                          {{"type", "DISPATCH_1"}}, a);
  // A new account already has mail, and the first letter in the box is the one collected.
  json box = Expect<std::vector<Mail>>("GET", "/api/Mail/Box", nullptr, a);
  ASSERT_FALSE(box.empty());
  Expect<MailController::RewardMailResult>("POST", "/api/Mail/Reward", {{"mailId", box[0]["id"]}},
                                           a);
  Expect<CouponController::RewardCouponResult>("POST", "/api/Coupon/Reward", {{"code", "VESTREL"}},
                                               a);

  // Mansion
  json room = Expect<Mansion::Room>("POST", "/api/Mansion/AddRoom", {{"name", "Study"}}, a);
  ExpectText("POST", "/api/Mansion/ChangeRoomName", {{"roomId", room["id"]}, {"name", "Hall"}}, a);
  json piece = Expect<Mansion::Furniture>("POST", "/api/Mansion/PurchaseFurniture",
                                          {{"type", "FURNITURE_FLOWERPOT"}}, a);
  json place = {
      {"roomId", room["id"]}, {"furnitureId", piece["id"]}, {"x", -2}, {"y", 3}, {"flipped", true}};
  // Furniture goes through its life in order: bought, placed, moved, used, taken up, destroyed.
  // Moving reuses the placing request with another x.
  Expect<MansionController::PlaceFurnitureResult>("POST", "/api/Mansion/PlaceFurniture", place, a);
  place["x"] = 4;
  ExpectText("POST", "/api/Mansion/MoveFurniture", place, a);
  Expect<MansionController::FurnitureReward>("POST", "/api/Mansion/UseFurniture",
                                             {{"furnitureId", piece["id"]}}, a);
  Expect<MansionController::PlaceMaidResult>("POST", "/api/Mansion/PlaceMaid",
                                             {{"roomId", room["id"]}, {"maidIds", {maid}}}, a);
  ExpectText("POST", "/api/Mansion/UnplaceFurniture",
             {{"roomId", room["id"]}, {"furnitureId", piece["id"]}}, a);
  ExpectText("POST", "/api/Mansion/DestroyFurniture", {{"furnitureId", piece["id"]}}, a);

  // Story and obelisk battles
  ExpectText("POST", "/api/Battle/Start", {{"stageId", "STAGE_1_1"}}, a);
  // Ends the battle opened by the start just above; the test of refused requests shows that an end
  // without a start is turned away.
  Expect<BattleController::BattleResult>(
      "POST", "/api/Battle/End",
      {{"stageId", "STAGE_1_1"}, {"maidIds", {maid}}, {"battleLog", Log()}, {"star", 3}}, a);
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog",
             {{"stageId", "STAGE_1_1"}, {"battleLog", Log()}, {"inspectPoint", 80}}, a);
  ExpectText("POST", "/api/Obelisk/Start", {{"floor", 0}, {"chamber", 2}, {"maidIds", {maid}}}, a);
  // A new account stands at floor 0, so that is the floor it may start and finish.
  Expect<ObeliskController::ObeliskResult>(
      "POST", "/api/Obelisk/End",
      {{"floor", 0}, {"chamber", 2}, {"keeperMaidId", maid}, {"battleLog", Log()}}, a);
  ExpectText("POST", "/api/Obelisk/SaveObeliskNotValidLog",
             {{"floor", 2}, {"battleLog", Log()}, {"inspectPoint", 70}}, a);

  // Arena: b has a team, so a meets b.
  int64_t maidB = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), b);
  json teamB = {{"arenaMaids", {{{"id", 0}, {"maidId", maidB}, {"x", 1.5}, {"y", -2.25}}}}};
  // Starting a fight stores b's team on the server, and that is what makes b an opponent for a.
  Expect<ArenaController::StartResult>("POST", "/api/Arena/Start", teamB, b);
  ExpectText("POST", "/api/Arena/SaveArenaNotValidLog",
             {{"battleLog", Log()}, {"inspectPoint", 99}}, b);
  json team = {{{"id", 0}, {"maidId", maid}, {"x", 0.5}, {"y", 0.25}}};
  json start =
      Expect<ArenaController::StartResult>("POST", "/api/Arena/Start", {{"arenaMaids", team}}, a);
  // The opponent's id is needed to end the fight, and the maid checked next proves that a met b
  // and not itself.
  int64_t opponent = start["opponent"]["id"];
  EXPECT_EQ(start["opponentMaids"][0]["id"], maidB);
  json end = {
      {"opponentId", opponent}, {"arenaMaids", team}, {"isWin", true}, {"battleLog", Log()}};
  json won = Expect<ArenaController::EndResult>("POST", "/api/Arena/End", end, a);
  EXPECT_EQ(won["arenaPointDiff"], 20);
  // The first fight has been ended, so another is started for the surrender. Its request reuses
  // `end`, which still says isWin.
  Expect<ArenaController::StartResult>("POST", "/api/Arena/Start", {{"arenaMaids", team}}, a);
  json lost = Expect<ArenaController::EndResult>("POST", "/api/Arena/Surrender", end, a);
  EXPECT_EQ(lost["arenaPointDiff"], -10);  // a surrender loses, whatever isWin says
  Expect<ArenaController::ArenaUserResult>(
      "GET", "/api/Arena/ArenaUser?userId=" + std::to_string(opponent), nullptr, a);
  Expect<std::vector<ArenaRecord>>("GET", "/api/Arena/ArenaRecords", nullptr, a);
  Expect<std::vector<User>>("GET", "/api/User/ArenaRank", nullptr, a);
  Expect<std::vector<User>>("GET", "/api/User/LastArenaRank", nullptr, a);
  Expect<UserController::ArenaInfo>("GET", "/api/User/GetArenaInfo", nullptr, a);

  // Game
  EXPECT_EQ(ExpectText("GET", "/api/Game/CheckUpdate?osName=Android&version=128", nullptr, a),
            "false");
  Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  Expect<std::vector<Notice>>("GET", "/api/Game/Notice", nullptr, a);
  Expect<GameController::GachaNotiResult>("GET", "/api/Game/GachaNoti", nullptr, a);

  // The account link last: it ends the guest identity.
  Expect<RequestTokenResult>("PUT", "/api/User/ChangeGuestToNormal",
                             {{"platformUserId", "guest-a"},
                              {"newPlatformUserId", "google-a"},
                              {"newPlatform", "Android"},
                              {"newPlatformIdToken", "id-token"}},
                             a);

  // The list comes from the server itself, so a newly added route fails here until a request for
  // it is added above. The account link has to stay the last request, as guest-a can no longer be
  // used after it.
  for (const auto& route : server->service().Routes())
    EXPECT_TRUE(called.count(route)) << "not exercised: " << route.first << " " << route.second;
}

// Makes one change of each kind to an account and looks for it in the snapshot the client loads at
// start, then moves a day ahead to see what is counted per day.
TEST_F(DevServerTest, GameStartSnapshotMirrorsTheAccount) {
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  json chips =
      Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip", json::object(), a);
  // Slot 3 is the last of the four that are open before an overclock. The chip's side of the link
  // appears in the snapshot too, as isEquipped.
  ExpectText("PUT", "/api/Maid/EquipChip",
             {{"maidId", maid}, {"slot", 3}, {"chipId", chips[0]["id"]}}, a);
  ExpectText("POST", "/api/Quest/Done", {{"types", {"Q1"}}}, a);
  // The same quest is reported a second time, which must raise its count to 2 and not add another
  // record.
  ExpectText("POST", "/api/Quest/Done", {{"types", {"Q1"}}}, a);
  Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "OFFER"}},
                            a);

  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  EXPECT_EQ(total["user"]["platformUserId"], "guest-a");
  EXPECT_EQ(total["maids"][0]["maidChips"][0]["slot"], 3);
  EXPECT_EQ(total["chips"][0]["isEquipped"], true);
  EXPECT_EQ(total["quests"][0]["doneCount"], 2);
  EXPECT_EQ(total["todaySilverItemPurchaseRecords"][0]["count"], 1);
  EXPECT_EQ(total["nowServerTime"], "2025-03-01T12:00:00Z");
  // Asking for the snapshot also takes the day's login reward, so the first one already shows it
  // as taken, with a count of 1.
  EXPECT_EQ(total["takenDailyLoginReward"], true);
  EXPECT_EQ(total["user"]["dailyRewardCount"], 1);

  // The next game day (after 05:00 local time) grants the next login reward; today's shop
  // purchases no longer count.
  now += int64_t{24} * 3600 * 1000;
  a = SignIn("guest-a");  // the access token has expired meanwhile
  total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  EXPECT_EQ(total["takenDailyLoginReward"], true);
  EXPECT_EQ(total["user"]["dailyRewardCount"], 2);
  EXPECT_TRUE(total["todaySilverItemPurchaseRecords"].empty());
}

// Follows one account's tokens from issue through expiry and refresh to a ban. Refusals are told
// apart by status: 401 for a token that does not hold, 403 for an account that is banned.
TEST_F(DevServerTest, TokensExpireRotateAndBannedAccountsAreRefused) {
  json tokens;
  std::string a = SignIn("guest-a", &tokens);
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, a).status, 200);
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, "not-a-token").status, 401);
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo").status, 401);

  // One second more than 3600, the least step in whole seconds that is clearly past the limit.
  now += int64_t{3601} * 1000;  // past the access token's hour
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, a).status, 401);
  json refresh = {{"grantType", "REFRESH_TOKEN"},
                  {"platformUserId", "guest-a"},
                  {"refreshToken", tokens["refreshToken"]}};
  // The refresh needs no access token; it goes by the identity and the refresh token of the first
  // sign-in.
  Answer renewed = Call("POST", "/api/User/Auth", refresh);
  ASSERT_EQ(renewed.status, 200) << renewed.body;
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, renewed.value["accessToken"]).status,
            200);
  // Used up, and not valid for another account either.
  EXPECT_EQ(Call("POST", "/api/User/Auth", refresh).status, 401);
  // The second account must exist, so that the refusal is about whose token it is and not about an
  // unknown identity.
  SignIn("guest-b");
  refresh["platformUserId"] = "guest-b";
  refresh["refreshToken"] = renewed.value["refreshToken"];
  EXPECT_EQ(Call("POST", "/api/User/Auth", refresh).status, 401);

  // The ban is written after the token was issued, so the next request shows that a ban takes
  // effect on tokens already handed out.
  ASSERT_TRUE(server->service()
                  .database()
                  .Exec("UPDATE users SET banned = 1, ban_days = 7, ban_reason = 'cheat' "
                        "WHERE platform_user_id = 'guest-a'")
                  .ok());
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, renewed.value["accessToken"]).status,
            403);
  Answer auth =
      Call("POST", "/api/User/Auth",
           {{"grantType", "PLATFORM_AUTH_CODE"}, {"platformUserId", "guest-a"}, {"guest", true}});
  EXPECT_EQ(auth.status, 403);
  // Sent without a token, because a banned account can no longer get one. The whole reply is
  // compared, so it must hold these two members and no others.
  Answer ban = Call("GET", "/api/User/GetBanInfo?platformUserId=guest-a");
  EXPECT_EQ(ban.value, json({{"banDays", 7}, {"banReason", "cheat"}}));
}

// An armed fault answers exactly the chosen request, once, and carries nothing out: the account is
// as before, and the same request goes through when sent again. An expired token stays expired
// until a refresh sign-in; a dropped connection reaches the client as a broken transfer, never as
// a reply.
TEST_F(DevServerTest, InjectedFaultsAnswerOneChosenRequestAndChangeNothing) {
  struct Case {
    Fault fault;
    int status;  // 0: no reply
  };
  const Case cases[] = {{Fault::ServerError, 500},
                        {Fault::Maintenance, 503},
                        {Fault::ExpiredToken, 401},
                        {Fault::Drop, 0}};
  int round = 0;
  // Each fault gets an account of its own, so names and tokens changed in one round do not reach
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    json tokens;
    const std::string identity = "guest-fault-" + std::to_string(round++);
    std::string token = SignIn(identity, &tokens);
    // Captures the token by reference: after the refresh in the expired-token round, the same
    // helper reads the name with the new token.
    const auto name = [&] {
      return Call("GET", "/api/Game/Start", nullptr, token).value["user"].value("name", "");
    };
    // The second ChangeName is the chosen one; other requests pass by it.
    server->service().InjectFault({c.fault, "PUT", "/api/User/ChangeName", 1});
    // The last value of the fault, 1, lets one matching request through. This one uses that up and
    // succeeds, and the GET after it matches neither the method nor the path, so the fault is
    // still pending.
    EXPECT_EQ(Call("PUT", "/api/User/ChangeName", {{"name", "First"}}, token).status, 200);
    EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, token).status, 200);
    EXPECT_EQ(server->service().pendingFaults(), 1u);
    Answer faulted = Call("PUT", "/api/User/ChangeName", {{"name", "Second"}}, token);
    // For the dropped connection the expected 0 is the status of an Answer that was never filled.
    EXPECT_EQ(faulted.status, c.status) << faulted.body;
    EXPECT_EQ(server->service().pendingFaults(), 0u);
    // The journal has an entry for the faulted request as well, and for the drop it notes status
    // 0, though the client saw no reply.
    const std::vector<Served> journal = server->service().Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().path, "/api/User/ChangeName");
    EXPECT_EQ(journal.back().status, c.status);
    // This fault makes the token itself invalid, so another operation is refused too. The refresh
    // token from the sign-in still works and gives the token used from here on.
    if (c.fault == Fault::ExpiredToken) {
      EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, token).status, 401);
      Answer renewed = Call("POST", "/api/User/Auth",
                            {{"grantType", "REFRESH_TOKEN"},
                             {"platformUserId", identity},
                             {"refreshToken", tokens["refreshToken"]}});
      ASSERT_EQ(renewed.status, 200) << renewed.body;
      token = renewed.value.value("accessToken", "");
    }
    // The faulted request left the first name in place. Sending the same request again then
    // succeeds, as the fault was used up.
    EXPECT_EQ(name(), "First");
    EXPECT_EQ(Call("PUT", "/api/User/ChangeName", {{"name", "Second"}}, token).status, 200);
    EXPECT_EQ(name(), "Second");
  }

  // A fault for any path takes the next request of any kind; a cleared one never fires.
  std::string token = SignIn("guest-fault-any");
  server->service().InjectFault({Fault::Maintenance});
  // The fault names no method or path, so this first request takes it and the same one right after
  // is answered normally.
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, token).status, 503);
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, token).status, 200);
  server->service().InjectFault({Fault::ServerError, "GET", "/api/User/GetArenaInfo"});
  server->service().ClearFaults();
  EXPECT_EQ(Call("GET", "/api/User/GetArenaInfo", nullptr, token).status, 200);

  // The client's transport: a dropped connection is a network failure without a status.
  server->service().InjectFault({Fault::Drop, "GET", "/api/User/GetArenaInfo"});
  // The rest goes through the engine's own HTTP client instead of the test's, to see what the game
  // is told when a connection breaks.
  engine::HttpClient client;
  engine::HttpRequestSpec spec;
  spec.method = engine::HttpMethod::Get;
  spec.url = server->Url() + "/api/User/GetArenaInfo";
  spec.headers = {{"Authorization", "Bearer " + token}};
  // Leaves out the client's own check for a network, so the outcome depends on the transfer alone.
  spec.checkReachability = false;
  std::shared_ptr<engine::HttpRequest> sent = client.Send(std::move(spec));
  // The request advances when the client is polled, so the loop polls and sleeps in turn. The
  // limit of ten seconds uses the real steady clock, since the fixture's `now` stands still.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!sent->IsDone() && std::chrono::steady_clock::now() < end) {
    client.PollNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(sent->IsDone());
  EXPECT_FALSE(sent->succeeded());
  // The failure is checked twice: as the transport reports it, and as the code the client's
  // screens receive after conversion.
  EXPECT_EQ(sent->errorKind(), engine::ErrorKind::Network) << sent->error();
  EXPECT_EQ(Vestrel::Client::Utils::RequestError::From(*sent).code(),
            Vestrel::Client::Utils::NETWORK_ERROR);
}

// Every kept log carries the score the client's own checker gives it, over the stand-in's copy of
// the tables: the caller's chips, and in the arena the chips the opponent's team wears, are the
// chips a log may name. The score refuses nothing.
TEST_F(DevServerTest, KeptLogsCarryTheCheckersScore) {
  namespace battle = Vestrel::Common::Logics::Battle;
  StopServer();
  Options options;
  // With a single type in the pool the drawn chips are of a known type, so a log that names them
  // fits the account and the fixture tables.
  options.chipPool = {"CHIP_CUPS_2"};
  options.checkerTables =
      std::make_shared<const battle::InspectorTables>(battle::fixtures::FixtureTables().tables);
  StartServer(std::move(options));
  std::string a = SignIn("guest-a");
  std::string b = SignIn("guest-b");
  int64_t maidA = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  int64_t chipA = Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip", json::object(),
                                                     a)[0]["id"];
  // A fixture log whose chip lines name `chipId` in place of the fixture's chip 11.
  auto logWith = [](const char* file, int64_t chipId) {
    // Swaps the id in lines that read exactly "Chip 11". The fixtures are written with a fixed
    // chip id, while the server hands out its own, and a log naming a chip the caller lacks would
    // be scored for that.
    json log = json::parse(battle::fixtures::ReadBattleFixture(file));
    for (json& line : log["characterLogs"])
      if (line["what"] == "Chip 11") line["what"] = "Chip " + std::to_string(chipId);
    return log;
  };

  ExpectText("POST", "/api/Battle/Start", {{"stageId", "1-1"}}, a);
  // The scores are read at the end in the order the logs were stored, so this clean log is the
  // first of six. Adding a log-keeping request anywhere below means adding a score to the final
  // list.
  Expect<BattleController::BattleResult>("POST", "/api/Battle/End",
                                         {{"stageId", "1-1"},
                                          {"maidIds", {maidA}},
                                          {"battleLog", logWith("clean.json", chipA)},
                                          {"star", 3}},
                                         a);
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog",
             {{"stageId", "1-1"},
              {"battleLog", logWith("ten-skills-too-soon.json", chipA)},
              {"inspectPoint", 50}},
             a);
  // A chip the caller does not own; a body that is no battle log.
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog",
             {{"stageId", "1-1"}, {"battleLog", logWith("clean.json", chipA + 100)}}, a);
  // characterLogs is a number here instead of a list. The request is still accepted and the log
  // kept; the score alone tells of the problem.
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog",
             {{"stageId", "1-1"}, {"battleLog", {{"characterLogs", 5}}}}, a);
  ExpectText("POST", "/api/Obelisk/Start", {{"floor", 0}, {"chamber", 1}, {"maidIds", {maidA}}}, a);
  Expect<ObeliskController::ObeliskResult>(
      "POST", "/api/Obelisk/End",
      {{"floor", 0}, {"chamber", 1}, {"battleLog", logWith("obelisk.json", chipA)}}, a);

  // b's maid wears b's chip; a meets b's team, and a's log names that chip on b's maid.
  int64_t maidB = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), b);
  int64_t chipB = Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip", json::object(),
                                                     b)[0]["id"];
  // The chip is put on before b starts a fight, so the team stored at that start belongs to a maid
  // who already wears it.
  ExpectText("PUT", "/api/Maid/EquipChip", {{"maidId", maidB}, {"slot", 0}, {"chipId", chipB}}, b);
  Expect<ArenaController::StartResult>(
      "POST", "/api/Arena/Start", {{"arenaMaids", {{{"maidId", maidB}, {"x", 0}, {"y", 0}}}}}, b);
  json team = {{{"maidId", maidA}, {"x", 0}, {"y", 0}}};
  json start =
      Expect<ArenaController::StartResult>("POST", "/api/Arena/Start", {{"arenaMaids", team}}, a);
  // Takes the fixture for its outer fields and then replaces its lines. In them, unit -1 is a's
  // maid with a's chip and unit -5 the enemy with b's chip, so a chip is named on each side.
  json arenaLog = logWith("heal-cap-with-chips.json", chipA);
  arenaLog["characterLogs"] = json::array({
      {{"who", -1}, {"what", "MyUnitBirth MAID_ROVEZOD_NAME"}, {"when", "0.00"}},
      {{"who", -1}, {"what", "SetLevel 1"}, {"when", "0.00"}},
      {{"who", -1}, {"what", "Chip " + std::to_string(chipA)}, {"when", "0.00"}},
      {{"who", -5}, {"what", "EnemyUnitBirth MAID_ROVEZOD_NAME"}, {"when", "0.00"}},
      {{"who", -5}, {"what", "SetLevel 1"}, {"when", "0.00"}},
      {{"who", -5}, {"what", "Chip " + std::to_string(chipB)}, {"when", "0.00"}},
  });
  Expect<ArenaController::EndResult>("POST", "/api/Arena/End",
                                     {{"opponentId", start["opponent"]["id"]},
                                      {"arenaMaids", team},
                                      {"isWin", true},
                                      {"battleLog", arenaLog}},
                                     a);

  std::vector<std::optional<int64_t>> scores;
  // Rows come in the order of their ids, which is the order of the requests. OptionalInt keeps a
  // missing score apart from a score of 0.
  ASSERT_TRUE(server->service()
                  .database()
                  .Query("SELECT score FROM battle_logs ORDER BY id", {},
                         [&](const Row& row) { scores.push_back(row.OptionalInt(0)); })
                  .ok());
  // In order: the clean story log, the log with skills too soon, the chip not owned, the body that
  // is no log, the obelisk log and the arena log. The requests for the third and fourth sent no
  // inspectPoint and still have a score of 100.
  EXPECT_EQ(scores, (std::vector<std::optional<int64_t>>{0, 50, 100, 100, 0, 0}));
}

// Looks at b's record through a's eyes and through b's own. The same operation has to blank the
// identity for one caller and keep it for the other.
TEST_F(DevServerTest, OtherPlayersRecordsCarryNoSignInIdentity) {
  std::string a = SignIn("guest-a");
  std::string b = SignIn("guest-b");
  int64_t maidB = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), b);
  json team = {{"arenaMaids", {{{"maidId", maidB}, {"x", 0}, {"y", 0}}}}};
  json startB = Expect<ArenaController::StartResult>("POST", "/api/Arena/Start", team, b);
  int64_t bId = startB["opponent"]["id"];  // alone on the server: b meets b
  // After this fight b is in the ranking. Account a has not fought and is absent from it, which is
  // why the list below has exactly one entry.
  ExpectText("POST", "/api/Arena/Surrender",
             {{"opponentId", bId}, {"arenaMaids", team["arenaMaids"]}, {"battleLog", Log()}}, b);

  json rank = Expect<std::vector<User>>("GET", "/api/User/ArenaRank", nullptr, a);
  ASSERT_EQ(rank.size(), 1u);
  EXPECT_EQ(rank[0]["platformUserId"], "");
  EXPECT_EQ(rank[0]["email"], "");
  // The single-user lookup builds its reply separately from the ranking list, so it is checked for
  // the identity as well.
  json seen = Expect<ArenaController::ArenaUserResult>(
      "GET", "/api/Arena/ArenaUser?userId=" + std::to_string(bId), nullptr, a);
  EXPECT_EQ(seen["user"]["platformUserId"], "");
  json own = Expect<std::vector<User>>("GET", "/api/User/ArenaRank", nullptr, b);
  // The caller's own entry keeps its identity, so the blanking depends on who asks.
  EXPECT_EQ(own[0]["platformUserId"], "guest-b");
}

// Sends a table of bad requests as account a and compares a's chips, quests and battles before and
// after. The second account supplies a maid that exists but is not a's.
TEST_F(DevServerTest, RefusedRequestsChangeNothing) {
  std::string a = SignIn("guest-a");
  std::string b = SignIn("guest-b");
  int64_t maidB = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), b);
  json chips =
      Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip10", json::object(), a);
  // Locked so that the disassembly case below pairs a free chip with a locked one.
  ExpectText("PUT", "/api/Chip/Lock", {{"chipId", chips[1]["id"]}}, a);

  struct Case {
    std::string method, target;
    json body;
    int status;
    std::string message;  // found in the reply
  };
  // The order of checks shows in some rows. Another player's maid is answered like one that does
  // not exist, yet the unknown skill type is reported even with that maid, so the type is examined
  // first. A known path with the wrong method gives 405, an unknown path 404.
  const std::vector<Case> cases = {
      {"PUT", "/api/Maid/UpgradeStar", {{"maidId", maidB}}, 404, "NOT_FOUND"},  // b's maid
      // One chip of the two is locked: neither goes.
      {"PUT",
       "/api/Chip/Disassemble",
       {{"chipIds", {chips[0]["id"], chips[1]["id"]}}},
       400,
       "INVALID_CHIP"},
      {"PUT",
       "/api/Chip/UpgradeStar",
       {{"chipId", chips[2]["id"]}, {"materialChipIds", {chips[3]["id"], chips[3]["id"]}}},
       400,
       "INVALID_MATERIAL"},
      {"PUT", "/api/Chip/Lock", {{"chipId", "seven"}}, 400, "chipId"},
      {"PUT", "/api/Chip/Disassemble", {{"chipIds", 5}}, 400, "chipIds"},
      {"POST",
       "/api/Battle/End",
       {{"stageId", "STAGE_9_9"}, {"battleLog", Log()}},
       400,
       "BATTLE_NOT_STARTED"},
      {"POST", "/api/Quest/Reward", {{"type", "NEVER_DONE"}}, 400, "QUEST_NOT_DONE"},
      {"POST", "/api/Coupon/Reward", {{"code", "vestrel"}}, 400, "INVALID_COUPON"},
      {"PUT",
       "/api/Maid/SkillLevelUp",
       {{"maidId", maidB}, {"skillType", "Dance"}},
       400,
       "INVALID_SKILL_TYPE"},
      {"GET", "/api/Arena/ArenaUser?userId=12abc", nullptr, 400, "INVALID_USER_ID"},
      {"GET", "/api/Game/CheckUpdate?osName=Android", nullptr, 400, "INVALID_VERSION"},
      {"GET", "/api/Battle/End", nullptr, 405, "METHOD_NOT_ALLOWED"},
      {"GET", "/api/Nothing/Here", nullptr, 404, "NOT_FOUND"},
  };
  // Taken after the draws and the lock, so the two snapshots differ by nothing except what the
  // refused requests might have done.
  json before = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  for (const Case& c : cases) {
    Answer answer = Call(c.method, c.target, c.body, a);
    EXPECT_EQ(answer.status, c.status) << c.target << ": " << answer.body;
    // The reply must name its reason, since several rows share status 400 and could otherwise be
    // refused for something else unnoticed.
    EXPECT_NE(answer.body.find(c.message), std::string::npos) << c.target << ": " << answer.body;
  }
  // A body that is no JSON object at all.
  httplib::Headers bearer{{"Authorization", "Bearer " + a}};
  // Sent past Call, which takes a JSON value and so cannot produce text that breaks off before its
  // closing brace.
  httplib::Result broken =
      http->Put("/api/Chip/Lock", bearer, "{\"chipId\": 1", "application/json");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 400);
  json after = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  // Finding the same chips proves that the list with one locked chip took neither of the two, and
  // that the lock of chips[1] still stands.
  EXPECT_EQ(after["chips"], before["chips"]);
  EXPECT_EQ(after["quests"], before["quests"]);
  EXPECT_EQ(after["battles"], before["battles"]);
}

// Covers the limits on nesting, body size and text length. For each there is a request just inside
// or unaffected by the limit, so a server that refuses too much fails as well.
TEST_F(DevServerTest, InputBeyondItsLimitsIsRefusedBeforeAnythingIsStored) {
  std::string a = SignIn("guest-a");
  auto logs = [&] {
    return server->service().database().QueryInt("SELECT COUNT(*) FROM battle_logs").value();
  };
  std::optional<int64_t> logsBefore = logs();
  // A battle log nested far deeper than any record: refused, and the server lives on.
  std::string deep = R"({"stageId":"STAGE_1_1","inspectPoint":1,"battleLog":{"characterLogs":)" +
                     std::string(100000, '[') + std::string(100000, ']') + "}}";
  httplib::Headers bearer{{"Authorization", "Bearer " + a}};
  // The text is built by hand and sent directly: 100000 opened and closed lists inside
  // characterLogs, a depth the test does not want to build as a JSON value itself.
  httplib::Result refused =
      http->Post("/api/Battle/SaveBattleNotValidLog", bearer, deep, "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400) << refused->body;
  EXPECT_NE(refused->body.find("nested deeper"), std::string::npos) << refused->body;
  // Brackets inside a text are no nesting.
  json quoted = {{"stageId", "STAGE_1_1"},
                 {"battleLog", Log()},
                 {"inspectPoint", 1},
                 {"note", std::string(1000, '[')}};
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog", quoted, a);
  // Exactly one row more than at the beginning: the log with the quoted brackets was stored and
  // the deeply nested one was not.
  EXPECT_EQ(logs(), logsBefore.value_or(0) + 1);

  // One byte over the limit and all spaces. The body is no JSON either, so the 413 instead of a
  // 400 shows that its size is judged before its content.
  httplib::Result huge = http->Put("/api/User/ChangeName", bearer,
                                   std::string(MAX_BODY_BYTES + 1, ' '), "application/json");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);

  struct Case {
    std::string target;
    json body;
    int status;
  };
  // Names are limited to twelve characters, not bytes: the Korean one has 11 characters but takes
  // 33 bytes in UTF-8. Push tokens are limited in bytes, and both the largest accepted length and
  // one more are tried.
  const std::vector<Case> cases = {
      {"/api/User/ChangeName", {{"name", "주인님의이름은열두글자"}}, 200},  // 11 characters
      {"/api/User/ChangeName", {{"name", "Twelve chars"}}, 200},
      {"/api/User/ChangeName", {{"name", "Thirteen char"}}, 400},
      {"/api/User/ChangeName", {{"name", std::string(50000, 'x')}}, 400},
      {"/api/User/AddPushToken", {{"token", std::string(MAX_TEXT_BYTES, 't')}}, 200},
      {"/api/User/AddPushToken", {{"token", std::string(MAX_TEXT_BYTES + 1, 't')}}, 400},
  };
  for (const Case& c : cases) {
    std::string method = c.target == "/api/User/ChangeName" ? "PUT" : "POST";
    Answer answer = Call(method, c.target, c.body, a);
    EXPECT_EQ(answer.status, c.status)
        << c.target << " " << c.body.dump().substr(0, 60) << ": " << answer.body;
  }
  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  // The second row's name is the last one accepted, so the two longer names after it changed
  // nothing.
  EXPECT_EQ(total["user"]["name"], "Twelve chars");
  json room = Expect<Mansion::Room>("POST", "/api/Mansion/AddRoom", {{"name", "Study"}}, a);
  // Room names have the same bound of twelve, both when a room is renamed and when it is added.
  EXPECT_EQ(Call("POST", "/api/Mansion/ChangeRoomName",
                 {{"roomId", room["id"]}, {"name", std::string(13, 'r')}}, a)
                .status,
            400);
  EXPECT_EQ(Call("POST", "/api/Mansion/AddRoom", {{"name", std::string(13, 'r')}}, a).status, 400);
}

// Growth by the shared rules and the exported records: what each step costs, the EXP bound,
// the grade cap, open slots only and one major-arcana chip of a type per maid.
TEST_F(DevServerTest, GrowthChargesByTheSharedRulesAndKeepsItsBounds) {
  // The default server is replaced by one whose tables give the maid's grade and the chips' stars,
  // since the prices and limits below are computed from them.
  StopServer();
  Options options;
  // With one type in the pool, the ten chips drawn later are all fools, which the rule of one
  // major chip per maid needs. Other types are written into the database when they are wanted.
  options.chipPool = {"CHIP_FOOL"};
  Vestrel::Common::Logics::Battle::InspectorTables tables;
  tables.units["MAID_ROVEZOD_NAME"].BirthGrade = 4;
  tables.chips["CHIP_FOOL"].Stars = 3;
  tables.chips["CHIP_SWORDS_Q"].Stars = 2;
  tables.chips["CHIP_SWORDS_Q"].arcane = Vestrel::Common::StaticData::Arcane::minor;
  options.checkerTables =
      std::make_shared<const Vestrel::Common::Logics::Battle::InspectorTables>(tables);
  StartServer(std::move(options));
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  // Refers into the running server, so it is good until that server is stopped.
  auto& db = server->service().database();
  ASSERT_TRUE(db.Exec("UPDATE users SET silver = 100000").ok());
  // Buys one at a time and takes no silver, because payments are off. The silver checks below
  // therefore see the growth costs alone.
  auto buy = [&](const char* item, int times) {
    for (int i = 0; i < times; ++i)
      Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", item}},
                                a);
  };
  // Sends a PUT as this account and returns its status. Where a message is given the body must
  // contain it, so a refusal for another reason does not pass.
  auto status = [&](const char* target, const json& body, const char* message = nullptr) {
    Answer answer = Call("PUT", target, body, a);
    if (message) EXPECT_NE(answer.body.find(message), std::string::npos) << target << answer.body;
    return answer.status;
  };
  auto total = [&] { return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a); };
  auto silver = [&] { return total()["user"]["silver"].get<int64_t>(); };

  // Two advanced reports: 4000 EXP for 4000 silver; an item that is no report gives nothing.
  buy("MATERIAL_ADVANCEDBATTLEREPORT", 2);
  json level = {
      {"maidId", maid}, {"battleReportType", "MATERIAL_ADVANCEDBATTLEREPORT"}, {"count", 2}};
  EXPECT_EQ(status("/api/Maid/LevelUp", level), 200);
  // Each advanced report is worth 2000 EXP, and a point of EXP costs one silver: 100000 - 4000
  // leaves the 96000 checked next.
  EXPECT_EQ(total()["maids"][0]["exp"], 4000);
  EXPECT_EQ(silver(), 96000);
  // The core is owned, so the refusal comes from its type. It is not consumed and counts among the
  // nine cores further down.
  buy("MATERIAL_MAIDCORE", 1);
  EXPECT_EQ(status("/api/Maid/LevelUp",
                   {{"maidId", maid}, {"battleReportType", "MATERIAL_MAIDCORE"}, {"count", 1}},
                   "NOT_A_BATTLE_REPORT"),
            400);
  // The EXP bound: 2,075,000 + 2,000 would pass level 80.
  ASSERT_TRUE(db.Exec("UPDATE maids SET exp = 2075000").ok());
  // A report is bought first, so that the bound and not a missing item is what stops the request:
  // 2,077,000 EXP would be too much.
  buy("MATERIAL_ADVANCEDBATTLEREPORT", 1);
  level["count"] = 1;
  EXPECT_EQ(status("/api/Maid/LevelUp", level, "MAX_LEVEL"), 400);

  // A skill level: one elementary manual and 484 silver.
  json skill = {{"maidId", maid}, {"skillType", "Passive"}};
  // Tried without the manual first; the same request succeeds after the purchase.
  EXPECT_EQ(status("/api/Maid/SkillLevelUp", skill, "NOT_ENOUGH_ITEM"), 400);
  buy("MATERIAL_ELEMENTARYSKILLMANUAL", 1);
  const int64_t before = silver();
  EXPECT_EQ(status("/api/Maid/SkillLevelUp", skill), 200);
  EXPECT_EQ(silver(), before - 484);
  // Skills begin at level 1, so one step gives 2.
  EXPECT_EQ(total()["maids"][0]["passiveLevel"], 2);

  // Chips: four slots open before an overclock; one fool per maid, swords queens twice.
  json chips =
      Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip10", json::object(), a);
  // Wraps the equip request for this maid. The optional message is handed on, so the refusals can
  // be told apart.
  auto equip = [&](int slot, int64_t chip, const char* message = nullptr) {
    return status("/api/Maid/EquipChip", {{"maidId", maid}, {"slot", slot}, {"chipId", chip}},
                  message);
  };
  // Slots are counted from zero, so 4 is the fifth and still closed. The same slot accepts a chip
  // after the overclock below.
  EXPECT_EQ(equip(4, chips[0]["id"], "SLOT_CLOSED"), 400);
  EXPECT_EQ(equip(0, chips[0]["id"]), 200);
  EXPECT_EQ(equip(1, chips[1]["id"], "SAME_MAJOR_CHIP"), 400);
  EXPECT_EQ(equip(0, chips[1]["id"]), 200);  // the same slot: a swap, no second fool
  // Turns three of the drawn fools into swords queens, which the tables mark as minor. Two of them
  // can then be worn together, and the third is kept for the slot the overclock opens.
  ASSERT_TRUE(db.Exec("UPDATE chips SET type = 'CHIP_SWORDS_Q' WHERE id IN (?, ?, ?)",
                      chips[2]["id"].get<int64_t>(), chips[3]["id"].get<int64_t>(),
                      chips[4]["id"].get<int64_t>())
                  .ok());
  EXPECT_EQ(equip(1, chips[2]["id"]), 200);
  EXPECT_EQ(equip(2, chips[3]["id"]), 200);

  // An overclock: ten cores for a four-star maid's first step; none past her grade.
  json overclock = {{"maidId", maid}};
  buy("MATERIAL_MAIDCORE", 8);  // nine owned
  // The refused level-up left one core, and eight more make nine, one short of the ten needed. The
  // next purchase closes the gap.
  EXPECT_EQ(status("/api/Maid/UpgradeStar", overclock, "NOT_ENOUGH_ITEM"), 400);
  buy("MATERIAL_MAIDCORE", 1);
  EXPECT_EQ(status("/api/Maid/UpgradeStar", overclock), 200);
  // The fifth slot was closed a moment ago; one overclock opened it.
  EXPECT_EQ(equip(4, chips[4]["id"]), 200);
  // Written directly to save buying the cores for further steps. The refusal must name the maximum
  // and not the missing items.
  ASSERT_TRUE(db.Exec("UPDATE maids SET upgrade_count = 4").ok());
  EXPECT_EQ(status("/api/Maid/UpgradeStar", overclock, "MAX_UPGRADE"), 400);

  // A chip upgrade: the fool in slot 0 (3 stars) fed two fools (3 stars: 100 EXP, 1000 silver
  // each): 200 EXP reach one upgrade (100) but not two (300).
  const int64_t upgraded = chips[1]["id"];
  const int64_t silverBefore = silver();
  EXPECT_EQ(status("/api/Chip/UpgradeStar",
                   {{"chipId", upgraded}, {"materialChipIds", {chips[5]["id"], chips[6]["id"]}}}),
            200);
  // Two material chips at 1000 silver each.
  EXPECT_EQ(silver(), silverBefore - 2000);
  const json after = total();
  // The snapshot's order is not relied on; the upgraded chip is found by its id.
  for (const json& chip : after["chips"])
    if (chip["id"] == upgraded) {
      EXPECT_EQ(chip["exp"], 200);
      EXPECT_EQ(chip["upgradeCount"], 1);
    }
  // Moves the three-star chip to its third upgrade, after which another must be refused. The
  // material is a chip not used so far, since the two fed before are gone.
  ASSERT_TRUE(db.Exec("UPDATE chips SET upgrade_count = 3 WHERE id = ?", upgraded).ok());
  EXPECT_EQ(status("/api/Chip/UpgradeStar",
                   {{"chipId", upgraded}, {"materialChipIds", {chips[7]["id"]}}}, "MAX_UPGRADE"),
            400);
}

// Tries slot numbers at and past their ends, then lists of chips that must be refused as a whole,
// then a silver balance close to its ceiling.
TEST_F(DevServerTest, ChipSlotsAndDisassemblyStayWithinBounds) {
  // One-star chips: 100 silver each when disassembled.
  StopServer();
  Options options;
  options.chipPool = {"CHIP_CUPS_3"};
  Vestrel::Common::Logics::Battle::InspectorTables tables;
  // The star count sets the price paid on disassembly, so the tables fix it for the one type in
  // the pool.
  tables.chips["CHIP_CUPS_3"].Stars = 1;
  options.checkerTables =
      std::make_shared<const Vestrel::Common::Logics::Battle::InspectorTables>(tables);
  StartServer(std::move(options));
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  json chips =
      Expect<std::vector<Vestrel::Chip>>("POST", "/api/Store/GachaChip10", json::object(), a);
  // The slot is 64 bits wide so that a number beyond 32 bits reaches the server unchanged.
  auto equip = [&](int64_t slot, const json& chip) {
    return Call("PUT", "/api/Maid/EquipChip",
                {{"maidId", maid}, {"slot", slot}, {"chipId", chip["id"]}}, a);
  };
  // This is 2^32 - 1, which would turn into -1 if it were cut to a signed 32-bit number before the
  // range check.
  EXPECT_EQ(equip(4294967295, chips[0]).status, 400);
  EXPECT_EQ(equip(10, chips[0]).status, 400);
  EXPECT_EQ(equip(9, chips[0]).status, 400);  // closed: 4 slots are open before an overclock
  // The first chip is now worn in the last open slot, and one of the refused lists below relies on
  // that.
  EXPECT_EQ(equip(3, chips[0]).status, 200);
  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  // Read after the setup, as the base for the amount the disassembly pays.
  int64_t silver = total["user"]["silver"];

  // Refused whole: a chip listed twice, an id nobody owns, a chip in a slot.
  const std::vector<json> refused = {
      json::array({chips[1]["id"], chips[1]["id"]}),
      json::array({chips[1]["id"], 999999}),
      json::array({chips[1]["id"], chips[0]["id"]}),
  };
  // chips[1] is valid by itself and stands first in each list, so a server that worked through a
  // list until the first error would lose it.
  for (const json& ids : refused) {
    Answer answer = Call("PUT", "/api/Chip/Disassemble", {{"chipIds", ids}}, a);
    EXPECT_EQ(answer.status, 400) << ids.dump();
    EXPECT_NE(answer.body.find("INVALID_CHIP"), std::string::npos) << answer.body;
  }
  ExpectText("PUT", "/api/Chip/Disassemble", {{"chipIds", {chips[1]["id"], chips[2]["id"]}}}, a);
  total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  EXPECT_EQ(total["user"]["silver"], silver + 200);
  // Ten were drawn and two disassembled. The count also confirms that the three refused lists took
  // none.
  EXPECT_EQ(total["chips"].size(), 8u);

  // Silver stays within the wire's signed 32 bits however much is paid.
  ASSERT_TRUE(server->service().database().Exec("UPDATE users SET silver = 2147483600").ok());
  // 2147483600 + 100 would be 2147483700, which is 53 more than a signed 32-bit number holds, so
  // the balance stops at 2147483647.
  ExpectText("PUT", "/api/Chip/Disassemble", {{"chipIds", {chips[3]["id"]}}}, a);
  total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  EXPECT_EQ(total["user"]["silver"], 2147483647);
}

// Uses items whose keys decide what they add, checks that other kinds are refused, and then opens
// a package whose contents are set in the options.
TEST_F(DevServerTest, ItemUsesCreditByTheItemRulesAndPackagesGrantTheirContents) {
  StopServer();
  Options options;
  // One entry of each sort: silver goes to the balance, an item to the item list and a chip to the
  // chip list. The checks at the end look in each of the three places.
  options.packages = {{"PACKAGEIAP_TEST",
                       {{"Silver", "MONEYITEM_SILVER", 500},
                        {"Item", "CONSUMABLE_CP_BOXOFDONUTS", 2},
                        {"Chip", "CHIP_CUPS_3", 1}}}};
  StartServer(std::move(options));
  std::string a = SignIn("guest-a");
  auto buy = [&](const char* key) {
    return Expect<Possessions::Item>("POST", "/api/Store/PurchaseSilverItem",
                                     {{"purchaseType", key}}, a);
  };
  auto user = [&] {
    return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a)["user"];
  };
  // One use of an item: how many are bought and used at once, the member of the user record that
  // must change, and by how much in total.
  struct Use {
    const char* key;
    int64_t count;
    const char* column;
    int64_t gain;
  };
  // The gain is for the whole count: two boxes of donuts at 50 command power each give 100.
  const Use uses[] = {
      {"CONSUMABLE_CP_BOXOFDONUTS", 2, "commandPower", 100},
      {"CONSUMABLE_AT_BUNDLE", 1, "arenaTicketCount", 5},
      {"CONSUMABLE_AT_PACKAGE", 1, "arenaTicketCount", 10},
      {"CONSUMABLE_SILVER_1000", 1, "silver", 1000},
      {"CONSUMABLE_GARNET_50", 1, "freeGarnet", 50},
  };
  for (const Use& use : uses) {
    json item;
    // Purchases of one type join in a stack, so the last reply has the id under which the full
    // count can be used.
    for (int64_t i = 0; i < use.count; ++i) item = buy(use.key);
    // Read after buying and just before using, so the difference is the effect of the use alone.
    int64_t had = user()[use.column];
    ExpectText("POST", "/api/Item/Use", {{"itemId", item["id"]}, {"count", use.count}}, a);
    EXPECT_EQ(user()[use.column], had + use.gain) << use.key;
  }
  // Materials and packages are not used; nothing is taken.
  json report = buy("MATERIAL_ELEMENTARYBATTLEREPORT");
  EXPECT_EQ(Call("POST", "/api/Item/Use", {{"itemId", report["id"]}, {"count", 1}}, a).status, 400);
  // Using the package is refused and must leave it in the inventory, since the same one is opened
  // further down.
  json package = buy("PACKAGEIAP_TEST");
  EXPECT_EQ(Call("POST", "/api/Item/Use", {{"itemId", package["id"]}, {"count", 1}}, a).status,
            400);
  // The other way round: a report is owned but is no package, so it cannot be opened.
  EXPECT_EQ(
      Call("POST", "/api/Item/OpenPackage", {{"itemId", report["id"]}, {"count", 1}}, a).status,
      400);

  // The package's contents, each reward naming what it made.
  int64_t silver = user()["silver"];
  json opened = Expect<ItemController::OpenPackageResult>(
      "POST", "/api/Item/OpenPackage", {{"itemId", package["id"]}, {"count", 1}}, a);
  // Rewards come in the order of the package's contents, which the indexes 1 and 2 below depend
  // on.
  ASSERT_EQ(opened["rewards"].size(), 3u);
  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  EXPECT_EQ(total["user"]["silver"], silver + 500);
  const json& item = opened["rewards"][1];
  EXPECT_EQ(item["Category"], "Item");
  bool foundItem = false, foundChip = false, packageLeft = false;
  for (const json& owned : total["items"]) {
    // The id in the reward must lead to an item of the promised type. The donuts bought earlier
    // were used up, so the reply and the inventory have to agree on the ones from the package.
    if (owned["id"] == item["rewardId"]) foundItem = owned["type"] == "CONSUMABLE_CP_BOXOFDONUTS";
    if (owned["type"] == "PACKAGEIAP_TEST") packageLeft = true;
  }
  // A chip's reward id refers to the chip list, not to the items.
  for (const json& chip : total["chips"])
    if (chip["id"] == opened["rewards"][2]["rewardId"]) foundChip = chip["type"] == "CHIP_CUPS_3";
  EXPECT_TRUE(foundItem);
  EXPECT_TRUE(foundChip);
  EXPECT_FALSE(packageLeft) << "the package is used up";
}

// A story clear pays what the client's result screen adds to its caches: the stage record's silver
// and player EXP, four garnets per star above the best, one intimacy to each maid of the squad.
TEST_F(DevServerTest, AStoryClearPaysWhatTheResultScreenShows) {
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  // Called before and after each clear. The first call also takes the day's login reward, so that
  // is already part of the starting values.
  auto total = [&] { return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a); };
  // Plays one stage to its end. A start comes before each end, since a battle cannot be finished
  // without one.
  auto clear = [&](const char* stage, int star) {
    ExpectText("POST", "/api/Battle/Start", {{"stageId", stage}}, a);
    Expect<BattleController::BattleResult>(
        "POST", "/api/Battle/End",
        {{"stageId", stage}, {"maidIds", {maid}}, {"battleLog", Log()}, {"star", star}}, a);
  };
  struct Case {
    const char* stage;
    int star;
    int64_t silver, exp, garnets, intimacy;
  };
  // The rows build on one another: the best result of stage 2-1 carries over. Two stars pay 2 * 4
  // = 8 garnets, three then pay for one new star, and one star pays nothing. The unknown stage has
  // no record, so no silver or EXP, but its star and the intimacy still count.
  const Case cases[] = {
      {"2-1", 2, 1500, 100, 8, 1},  // first clear: two new stars
      {"2-1", 3, 1500, 100, 4, 1},  // one star above the best
      {"2-1", 1, 1500, 100, 0, 1},  // below the best: no garnets
      {"NO_SUCH_STAGE", 1, 0, 0, 4, 1},
  };
  // Gains are measured as differences, so it does not matter what the account owned before or what
  // earlier rows paid.
  for (const Case& k : cases) {
    json before = total();
    clear(k.stage, k.star);
    json after = total();
    EXPECT_EQ(after["user"]["silver"].get<int64_t>() - before["user"]["silver"].get<int64_t>(),
              k.silver)
        << k.stage << " " << k.star;
    EXPECT_EQ(after["user"]["exp"].get<int64_t>() - before["user"]["exp"].get<int64_t>(), k.exp);
    EXPECT_EQ(
        after["user"]["freeGarnet"].get<int64_t>() - before["user"]["freeGarnet"].get<int64_t>(),
        k.garnets);
    EXPECT_EQ(after["maids"][0]["intimacy"].get<int64_t>() -
                  before["maids"][0]["intimacy"].get<int64_t>(),
              k.intimacy);
  }
}

// A quest pays what its record (the client's quest screen shows) says; one without a record pays
// the fixed silver.
TEST_F(DevServerTest, QuestsPayTheirRecordsReward) {
  std::string a = SignIn("guest-a");
  // Fetches a new snapshot on each call, so the balances before and after a reward are both
  // current.
  auto user = [&] {
    return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a)["user"];
  };
  struct Case {
    const char* quest;
    const char* column;
    int64_t gain;
  };
  const Case cases[] = {
      {"BuyFreeItemInSupply", "silver", 2000},               // daily, silver
      {"ARENA_MAIDMANAGER_ACHIEVEMENT", "freeGarnet", 500},  // normal, garnets
      {"NO_SUCH_QUEST", "silver", 100},
  };
  for (const Case& q : cases) {
    ExpectText("POST", "/api/Quest/Done", {{"types", {q.quest}}}, a);
    // Read between the report and the reward, so the gain can come from nothing but the reward.
    int64_t had = user()[q.column];
    json reward =
        Expect<QuestController::QuestReward>("POST", "/api/Quest/Reward", {{"type", q.quest}}, a);
    // Compared twice: what the reply announces and what the account received must be the same
    // amount.
    EXPECT_EQ(reward["Count"], q.gain) << q.quest;
    EXPECT_EQ(user()[q.column], had + q.gain) << q.quest;
  }
  // A name that is a path is no record: the fixed silver, nothing read from elsewhere.
  ExpectText("POST", "/api/Quest/Done", {{"types", {"../Quests/BuyFreeItemInSupply"}}}, a);
  json reward = Expect<QuestController::QuestReward>(
      "POST", "/api/Quest/Reward", {{"type", "../Quests/BuyFreeItemInSupply"}}, a);
  // The file this name points at would pay 2000, so the 100 shows that the record was not used.
  EXPECT_EQ(reward["Count"], 100);
}

// A collected dispatch pays its mission's record (the rewards the dispatch screen lists), each
// reward naming what it made; a mission without a record pays the fixed silver.
TEST_F(DevServerTest, DispatchesPayTheirMissionsRewards) {
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  auto total = [&] { return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a); };
  // How much of a type an account has. Items are stacks and add their count, while chips are
  // single entries and add one each; a type is looked for in both lists.
  auto held = [](const json& account, const std::string& type) {
    int64_t count = 0;
    for (const json& item : account["items"])
      if (item["type"] == type) count += item["count"].get<int64_t>();
    for (const json& chip : account["chips"])
      if (chip["type"] == type) ++count;
    return count;
  };
  struct Paid {
    const char* category;
    const char* type;
    int64_t count;
  };
  // A mission and its full list of rewards in the order the reply must give them.
  struct Case {
    const char* mission;
    std::vector<Paid> paid;
  };
  const Case cases[] = {
      {"DISPATCH_GARDEN",
       {{"Silver", "MONEYITEM_SILVER", 3000}, {"Item", "MATERIAL_ELEMENTARYBATTLEREPORT", 3}}},
      {"DISPATCH_PATROL",
       {{"Garnet", "MONEYITEM_GARNET", 30},
        {"Item", "MATERIAL_INTERMEDIATESKILLMANUAL", 2},
        {"Chip", "CHIP_PENTACLES_4", 1}}},
      {"DISPATCH_1", {{"Silver", "MONEYITEM_SILVER", 500}}},
      // A name that is a path is no record: the fixed silver, nothing read from elsewhere.
      {"../Dispatches/DISPATCH_HARBOR", {{"Silver", "MONEYITEM_SILVER", 500}}},
  };
  // The same maid is sent on every mission, which works because each one is collected before the
  // next begins.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mission);
    ExpectText("POST", "/api/Dispatch/Start", {{"type", k.mission}, {"maidIds", {maid}}}, a);
    // Taken after the start, so the differences below contain the reward alone.
    json before = total();
    json rewards = Expect<std::vector<DispatchController::DispatchReward>>(
        "POST", "/api/Dispatch/Reward", {{"type", k.mission}}, a);
    json after = total();
    // Stops here on a wrong number of rewards, because the loop below indexes the reply by the
    // expected list.
    ASSERT_EQ(rewards.size(), k.paid.size()) << rewards.dump();
    for (size_t i = 0; i < k.paid.size(); ++i) {
      const Paid& p = k.paid[i];
      EXPECT_EQ(rewards[i]["Category"], p.category);
      EXPECT_EQ(rewards[i]["Type"], p.type);
      EXPECT_EQ(rewards[i]["Count"], p.count);
      // Silver and garnets are numbers in the user record; the empty name stands for items and
      // chips, which are looked for in the account's lists.
      const std::string column = std::string(p.category) == "Silver"   ? "silver"
                                 : std::string(p.category) == "Garnet" ? "freeGarnet"
                                                                       : "";
      if (!column.empty()) {
        EXPECT_EQ(after["user"][column].get<int64_t>() - before["user"][column].get<int64_t>(),
                  p.count);
        // Currency has no entry of its own to find, so the checks on ids below do not apply to it.
        continue;
      }
      EXPECT_EQ(held(after, p.type) - held(before, p.type), p.count) << p.type;
      // The amount alone does not show that the reply names the right entry, so the reward's id is
      // looked up in the list its category belongs to.
      bool named = false;
      for (const json& owned : after[std::string(p.category) == "Chip" ? "chips" : "items"])
        named = named || (owned["id"] == rewards[i]["rewardId"] && owned["type"] == p.type);
      EXPECT_TRUE(named) << p.type << " under " << rewards[i]["rewardId"];
    }
    // A collected mission is gone from the account, which also frees the maid for the next round.
    EXPECT_TRUE(after["dispatches"].empty());
  }
}

// The stored floor is the next one to play. The test walks through the first step and the last,
// and tries one floor too far at both places.
TEST_F(DevServerTest, ObeliskFloorsRunFromZeroToTwentyOne) {
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  auto floorOf = [&] {
    return Expect<GameController::Total>("GET", "/api/Game/Start", nullptr,
                                         a)["user"]["obeliskFloor"];
  };
  auto start = [&](int64_t floor) {
    return Call("POST", "/api/Obelisk/Start",
                {{"floor", floor}, {"chamber", 0}, {"maidIds", {maid}}}, a);
  };
  EXPECT_EQ(floorOf(), 0);
  // Floor 1 exists but is not reached yet, as floor 0 has not been cleared.
  EXPECT_EQ(start(1).status, 400);
  ASSERT_EQ(start(0).status, 200);
  Expect<ObeliskController::ObeliskResult>("POST", "/api/Obelisk/End",
                                           {{"floor", 0}, {"chamber", 0}, {"battleLog", Log()}}, a);
  EXPECT_EQ(floorOf(), 1);

  // Jumps to the last floor instead of playing the ones between.
  ASSERT_TRUE(server->service().database().Exec("UPDATE users SET obelisk_floor = 21").ok());
  ASSERT_EQ(start(21).status, 200);
  Expect<ObeliskController::ObeliskResult>(
      "POST", "/api/Obelisk/End", {{"floor", 21}, {"chamber", 0}, {"battleLog", Log()}}, a);
  EXPECT_EQ(floorOf(), 22);  // every floor cleared
  // The stored floor is 22 now and the request matches it, so the refusal comes from the upper
  // bound: there are 22 floors, numbered 0 to 21.
  EXPECT_EQ(start(22).status, 400);
}

// An arena fight takes the ticket the client's wallet takes at its start: the stored count, grown
// by one an hour up to ten since its last use, less one, counted from then. (The stand-in used to
// take none: the lobby's wallet ran a ticket short of the server after every fight.)
TEST_F(DevServerTest, AnArenaFightTakesOneTicketOfTheRegeneratedCount) {
  std::string a = SignIn("guest-a");
  int64_t maid = Expect<int64_t>("PUT", "/api/User/DoneStoreTutorial", json::object(), a);
  auto& db = server->service().database();
  const json team = {{"arenaMaids", {{{"maidId", maid}, {"x", 0.5}, {"y", 0.25}}}}};
  // One starting position: tickets stored, hours since the last use, and what must be stored
  // afterwards.
  struct Case {
    int64_t stored;
    int64_t hoursSinceUse;
    int64_t left;  // after the start; -1: refused, nothing taken
  };
  // Worked through: 3 tickets and 2 hours give 5, less one is 4. With 8 and 5 hours the sum of 13
  // stops at 10, which leaves 9. The 12 stored tickets also count as 10. An empty wallet is
  // refused at once but has one to spend after an hour.
  const Case cases[] = {
      {10, 0, 9}, {3, 0, 2}, {3, 2, 4}, {8, 5, 9}, {12, 0, 9}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.stored) + " tickets, " + std::to_string(k.hoursSinceUse) + " h");
    // The clock stands still and the last use is moved back instead, so the login stays good
    // through the whole table.
    const int64_t lastUse = now.load() - k.hoursSinceUse * 3600 * 1000;
    ASSERT_TRUE(db.Exec("UPDATE users SET arena_ticket_count = " + std::to_string(k.stored) +
                        ", last_use_arena_ticket_time = " + std::to_string(lastUse))
                    .ok());
    // Sent with Call because some rows are refused. The fights are not ended between rows, and a
    // new start is still accepted.
    Answer start = Call("POST", "/api/Arena/Start", team, a);
    json user = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a)["user"];
    if (k.left < 0) {
      EXPECT_EQ(start.status, 400);
      EXPECT_NE(start.body.find("NOT_ENOUGH_ARENA_TICKET"), std::string::npos) << start.body;
      // The refusal leaves the stored count as it was.
      EXPECT_EQ(user["arenaTicketCount"], k.stored);
      continue;
    }
    EXPECT_EQ(start.status, 200) << start.body;
    EXPECT_EQ(user["arenaTicketCount"], k.left);
    // After a fight the time of last use is the present, so regeneration starts over from there
    // for the next ticket.
    EXPECT_EQ(user["lastUseArenaTicketTime"], "2025-03-01T12:00:00Z");
  }
}

// Opens raw connections that stop in the middle of a request and checks that the server gives up
// on them by itself and goes on serving others.
TEST_F(DevServerTest, StalledConnectionsAreClosedAndOthersServed) {
  StopServer();
  Options options;
  // Short enough for a quick test and far below the receive limit set further down, so the two
  // cannot be confused.
  options.readTimeoutMs = 200;
  StartServer(options);
  // A peer that stops in the middle of its header.
  auto stall = [&] {
    // An HTTP client would complete its request, so the bytes are sent through a plain socket. The
    // descriptor is returned open and the caller has to close it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // No blank line ends the header, so the server keeps waiting for more. Sending one byte less
    // than the array's size leaves out the terminating zero.
    const char partial[] = "GET /api/Game/Start HTTP/1.1\r\nHost: 127";
    // MSG_NOSIGNAL turns a connection closed by the other side into an error value; without it the
    // write could end the test process with a signal.
    EXPECT_GT(::send(fd, partial, sizeof partial - 1, MSG_NOSIGNAL), 0);
    return fd;
  };
  std::vector<int> others;
  // Forty more peers hang at the same time, so the server has to deal with many stalled
  // connections together and not just with one.
  for (int i = 0; i < 40; ++i) others.push_back(stall());
  // The server answers the stalled peer (400) and hangs up well before the library's default
  // of five seconds: a receive that times out instead fails.
  int fd = stall();
  // Three seconds lie between the server's limit of 200 milliseconds and the library's five
  // seconds, so waiting this long in vain means that the short limit was not applied.
  timeval wait{3, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char buffer[512];
  ssize_t got = 0;
  // Reads the reply in pieces until the connection ends or the wait runs out. The bound of 64
  // reads, at most 32 KB, keeps the loop finite.
  for (int reads = 0; reads < 64; ++reads) {
    got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
  }
  // A receive returns 0 when the other side has closed in order and -1 when the wait ran out, so 0
  // is the one result that proves the hang-up.
  EXPECT_EQ(got, 0) << "the stalled connection is still open";
  ::close(fd);
  // An ordinary request still gets its answer, while the test has not yet closed its forty other
  // sockets.
  EXPECT_EQ(Call("GET", MAINTENANCE_PATH).status, 200);
  for (int other : others) ::close(other);
}

// Uses texts that would change the meaning of an SQL statement if they were pasted into one, once
// as a stored value and once as a search value.
TEST_F(DevServerTest, TextFromPlayersStaysData) {
  std::string a = SignIn("guest-a");
  const std::string name = "'; DROP--\"주인";  // twelve characters, the longest name
  ExpectText("PUT", "/api/User/ChangeName", {{"name", name}}, a);
  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr, a);
  // The name must come back character for character, through both the database and the JSON
  // encoding, where the double quote needs escaping.
  EXPECT_EQ(total["user"]["name"], name);
  // As part of a statement this condition would be true for each row and would find guest-a. Taken
  // as a plain identity it matches no account, hence the 404.
  EXPECT_EQ(Call("GET", "/api/User/GetBanInfo?platformUserId=' OR '1'='1").status, 404);
}

// Read without signing in, since the client has to see the flag before it has a token. The test
// then switches it and expects the next read to follow.
TEST_F(DevServerTest, TheMaintenanceFlagFileIsOpenToAll) {
  Answer flag = Call("GET", MAINTENANCE_PATH);
  EXPECT_EQ(flag.status, 200);
  // The body is the bare word, compared as text.
  EXPECT_EQ(flag.body, "false");
  server->service().SetMaintenance(true);
  EXPECT_EQ(Call("GET", MAINTENANCE_PATH).body, "true");
  // The path is known but is for reading only, so a POST gets 405 and not 404.
  EXPECT_EQ(Call("POST", MAINTENANCE_PATH, json::object()).status, 405);
}

// Runs two servers one after the other on the same database file and expects the second to know
// the account, its new name and its refresh token.
TEST_F(DevServerTest, AccountsInADatabaseFileOutliveTheServer) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("vestrel-devserver-" + std::to_string(::getpid()) + ".db");
  // The process id keeps parallel runs apart, but ids are reused, so a file left by an earlier run
  // is removed before the server opens it.
  std::filesystem::remove(file);
  StopServer();
  Options options;
  options.databasePath = file.string();
  // The options are passed as a copy, so the same ones serve again for the second server below.
  StartServer(options);
  json tokens;
  std::string a = SignIn("guest-a", &tokens);
  ExpectText("PUT", "/api/User/ChangeName", {{"name", "Kept"}}, a);
  // The first server has to be gone before the second opens the file, so that what is read later
  // comes from the file alone.
  StopServer();

  StartServer(options);
  // A refresh instead of a new sign-in: it succeeds only if the token issued by the first server
  // was stored too.
  Answer renewed = Call("POST", "/api/User/Auth",
                        {{"grantType", "REFRESH_TOKEN"},
                         {"platformUserId", "guest-a"},
                         {"refreshToken", tokens["refreshToken"]}});
  ASSERT_EQ(renewed.status, 200) << renewed.body;
  json total = Expect<GameController::Total>("GET", "/api/Game/Start", nullptr,
                                             renewed.value["accessToken"]);
  EXPECT_EQ(total["user"]["name"], "Kept");
  // Stopped before the files are deleted, because the server still has them open.
  StopServer();
  // The empty suffix is the database itself; the others are the side files SQLite keeps for
  // write-ahead logging. Removing one that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// A file kept from before the stand-in scored its logs gains the score column; its old logs keep
// no score.
TEST_F(DevServerTest, AnOlderDatabaseFileGainsTheScoreColumn) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("vestrel-devserver-old-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  {
    // Lives in its own block, so the file is closed before the server opens it.
    Database old;
    ASSERT_TRUE(old.Open(file.string()).ok());
    // Builds the log table without a score column and puts one row in it, so the upgrade has old
    // data to keep.
    ASSERT_TRUE(
        old.ExecScript("CREATE TABLE battle_logs (id INTEGER PRIMARY KEY, user_id INTEGER "
                       "NOT NULL, mode TEXT NOT NULL, target TEXT NOT NULL, valid INTEGER "
                       "NOT NULL, inspect_point INTEGER NOT NULL DEFAULT 0, log TEXT NOT "
                       "NULL, record_time INTEGER NOT NULL); INSERT INTO battle_logs (user_id, "
                       "mode, target, valid, log, record_time) VALUES (1, 'story', '1-1', 1, "
                       "'{}', 0);")
            .ok());
  }
  StopServer();
  Options options;
  options.databasePath = file.string();
  // Opening the old file is where the column has to be added; the log kept below could not be
  // scored into the table otherwise.
  StartServer(options);
  std::string a = SignIn("guest-a");
  // No battle is started first, as this operation accepts a log without one.
  ExpectText("POST", "/api/Battle/SaveBattleNotValidLog",
             {{"stageId", "1-1"}, {"battleLog", Log()}}, a);
  std::vector<std::optional<int64_t>> scores;
  ASSERT_TRUE(server->service()
                  .database()
                  .Query("SELECT score FROM battle_logs ORDER BY id", {},
                         [&](const Row& row) { scores.push_back(row.OptionalInt(0)); })
                  .ok());
  // The old row has no score at all, which is different from a score of 0, and the new one has its
  // own. The row order shows that the old log is still the first.
  EXPECT_EQ(scores, (std::vector<std::optional<int64_t>>{std::nullopt, 100}));
  StopServer();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
}  // namespace devserver
