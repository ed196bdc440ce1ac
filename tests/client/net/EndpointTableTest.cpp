// Every operation of the fourteen endpoint groups: its method, its path (with the query of the
// three operations that carry one) and its body, as one table. The arguments are distinct values
// (ids above 32 bits, signed and unsigned numbers) so that a field filled from the wrong argument,
// a wrong member name or a truncated number shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/net/Config.h"
#include "client/net/Router.h"
#include "client/net/controllers/ArenaController.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/ChipController.h"
#include "client/net/controllers/CouponController.h"
#include "client/net/controllers/DispatchController.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/ItemController.h"
#include "client/net/controllers/MaidController.h"
#include "client/net/controllers/MailController.h"
#include "client/net/controllers/MansionController.h"
#include "client/net/controllers/ObeliskController.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/StoreController.h"
#include "client/net/controllers/UserController.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/client/net/NetTestSupport.h"

using namespace Vestrel;

namespace Vestrel::Client::Testing {
namespace {

using namespace Controllers;
using nlohmann::json;

// Cut to 32 bits this would become 410065409 (9000000001 minus twice 4294967296), so a narrowed id
// fails the comparison. The four ids differ in their last digit, so a maid id sent in place of a
// room id shows as well.
constexpr int64_t MAID = 9000000001;  // above 32 bits
constexpr int64_t CHIP = 9000000002;
constexpr int64_t ROOM = 9000000003;
constexpr int64_t PIECE = 9000000004;

// The log that the battle, arena and obelisk rows send. LOG_JSON below is the same data as text,
// so a change to one needs the same change in the other.
BattleLog SampleLog() {
  BattleLog log;
  log.battleFinishTime = engine::DateTime(2025, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  log.elapsedTime = "83.20";
  // Differs from the STAGE_1_2 that the battle rows pass as their own argument, so a stageId
  // filled from the log, or the reverse, is caught.
  log.clearedStageName = "STAGE_1_1";
  // One negative and one positive id, to show that the sign survives. The times are text and keep
  // their trailing zeros, as in "12.30".
  log.characterLogs = {{-1234, "MyUnitBirth MAID_ROVEZOD_NAME", "0.00"},
                       {77777, "Destroyed Puddle", "12.30"}};
  return log;
}
// The expected form of SampleLog. Adjacent literals join into one string, so the breaks between
// the pieces add nothing to the JSON. The UTC finish time is written with a trailing Z and without
// fractions of a second.
const char* const LOG_JSON =
    R"({"battleFinishTime":"2025-03-01T12:00:00Z","elapsedTime":"83.20",)"
    R"("clearedStageName":"STAGE_1_1","characterLogs":[)"
    R"({"who":-1234,"what":"MyUnitBirth MAID_ROVEZOD_NAME","when":"0.00"},)"
    R"({"who":77777,"what":"Destroyed Puddle","when":"12.30"}]})";

// 1.5 and -2.25 are exact in binary, so the float fields compare equal to the numbers parsed from
// TEAM_JSON. A value such as 0.1 would differ between float and double.
std::vector<Models::ArenaMaid> SampleTeam() { return {{11, MAID, 1.5f, -2.25f}}; }
const char* const TEAM_JSON = R"([{"id":11,"maidId":9000000001,"x":1.5,"y":-2.25}])";

// Puts the log's JSON in place of the bare word LOG. The search is case-sensitive, so the member
// name "battleLog" is not hit, but only the first match is replaced: a body with LOG inside an
// earlier value, such as "DAILY_LOGIN", would be spoilt.
std::string WithLog(std::string json) {
  size_t at = json.find("LOG");
  // The placeholder must be there: without it find gives npos and replace throws std::out_of_range
  // while the table is being built.
  return json.replace(at, 3, LOG_JSON);
}
// Works like WithLog, for the word TEAM. Rows that need both can nest the calls in either order,
// because neither inserted text contains the other's placeholder.
std::string WithTeam(std::string json) {
  size_t at = json.find("TEAM");
  return json.replace(at, 4, TEAM_JSON);
}

// One row of the table: how to start the operation and what the server must then have received.
struct Operation {
  std::string name;
  // Takes the Outcome by reference and hands its callbacks to the routine, so the caller keeps
  // that Outcome alive until it is done.
  std::function<engine::Routine(Outcome&)> start;
  std::string method;
  // Compared as raw text, so the escaping counts. For "a b&c=d/é" the query value must be
  // a%20b%26c%3Dd%2F%C3%A9: the é is two UTF-8 bytes and gives two escapes.
  std::string target;  // path and query below the server address
  // Three cases follow from this text. Empty means no body and no Content-Type, "{}" must match to
  // the character, and other texts are compared as JSON, so their spacing and line breaks do not
  // matter.
  std::string body;    // JSON; empty: no body at all
};

// Builds the table anew on each call. A new operation needs a row here, as the test checks only
// what is listed. Variants that exercise one argument get a row and name of their own, such as
// "Maid.UnequipChip slot 0".
std::vector<Operation> AllOperations() {
  // Filled in completely, with a different text in each string field, so that two swapped members
  // cannot go unnoticed.
  Models::RequestTokenInfo token;
  token.grantType = "PLATFORM_AUTH_CODE";
  token.platform = "Android";
  token.platformUserId = "g-1";
  token.platformIdToken = "id-t";
  token.platformAuthCode = "code";
  token.email = "m@example.com";
  token.refreshToken = "r-t";
  token.guest = true;
  // The old and new values differ for the user id and the id token, so sending the old one under a
  // "new" name fails the row.
  UserController::ChangeGuestToNormalParams link{.platformUserId = "g-1",
                                                 .platformIdToken = "old-id",
                                                 .newPlatformUserId = "p-2",
                                                 .newPlatform = "iOS",
                                                 .newPlatformIdToken = "new-id",
                                                 .newPlatformAuthCode = "new-code",
                                                 .newEmail = "n@example.com"};
  // Operations with a typed result get {} as success callback, since only the request matters
  // here. Their Outcome can then be finished through o.Error() alone, which works because the
  // server has no routes and so no successful reply to give. The two rows that use the locals
  // above capture them by copy, as the locals are gone when the routines start.
  return {
      // User
      {"User.Auth", [=](Outcome& o) { return UserController::Auth(token, {}, o.Error()); }, "POST",
       "/api/User/Auth",
       R"({"grantType":"PLATFORM_AUTH_CODE","platform":"Android","platformUserId":"g-1",
           "platformIdToken":"id-t","platformAuthCode":"code","email":"m@example.com",
           "refreshToken":"r-t","guest":true})"},
      {"User.GetBanInfo",
       [](Outcome& o) { return UserController::GetBanInfo("a.b-c", {}, o.Error()); }, "GET",
       "/api/User/GetBanInfo?platformUserId=a.b-c", ""},
      {"User.GetBanInfo encoded",
       [](Outcome& o) { return UserController::GetBanInfo("a b&c=d/é", {}, o.Error()); }, "GET",
       "/api/User/GetBanInfo?platformUserId=a%20b%26c%3Dd%2F%C3%A9", ""},
      {"User.ChangeGuestToNormal",
       [=](Outcome& o) { return UserController::ChangeGuestToNormal(link, {}, o.Error()); }, "PUT",
       "/api/User/ChangeGuestToNormal",
       R"({"platformUserId":"g-1","platformIdToken":"old-id","newPlatformUserId":"p-2",
           "newPlatform":"iOS","newPlatformIdToken":"new-id","newPlatformAuthCode":"new-code",
           "newEmail":"n@example.com"})"},
      {"User.ChangeName",
       [](Outcome& o) { return UserController::ChangeName("주인님", o.Text(), o.Error()); }, "PUT",
       "/api/User/ChangeName", R"({"name":"주인님"})"},
      {"User.SetProfileImage",
       [](Outcome& o) { return UserController::SetProfileImage(4000000000u, o.Text(), o.Error()); },
       "PUT", "/api/User/SetProfileImage", R"({"profileImageIndex":4000000000})"},
      {"User.DoneTutorial",
       [](Outcome& o) { return UserController::DoneTutorial(o.Text(), o.Error()); }, "PUT",
       "/api/User/DoneTutorial", "{}"},
      {"User.DoneStoreTutorial",
       [](Outcome& o) { return UserController::DoneStoreTutorial({}, o.Error()); }, "PUT",
       "/api/User/DoneStoreTutorial", "{}"},
      {"User.ArenaRank", [](Outcome& o) { return UserController::ArenaRank({}, o.Error()); }, "GET",
       "/api/User/ArenaRank", ""},
      {"User.LastArenaRank",
       [](Outcome& o) { return UserController::LastArenaRank({}, o.Error()); }, "GET",
       "/api/User/LastArenaRank", ""},
      {"User.AddPushToken",
       [](Outcome& o) { return UserController::AddPushToken("device-1", o.Text(), o.Error()); },
       "POST", "/api/User/AddPushToken", R"({"token":"device-1"})"},
      {"User.GetArenaInfo", [](Outcome& o) { return UserController::GetArenaInfo({}, o.Error()); },
       "GET", "/api/User/GetArenaInfo", ""},
      // Game
      {"Game.CheckUpdate",
       [](Outcome& o) { return GameController::CheckUpdate("Android", 128, o.Text(), o.Error()); },
       "GET", "/api/Game/CheckUpdate?osName=Android&version=128", ""},
      {"Game.CheckUpdate iOS",
       [](Outcome& o) { return GameController::CheckUpdate("iOS", 63, o.Text(), o.Error()); },
       "GET", "/api/Game/CheckUpdate?osName=iOS&version=63", ""},
      {"Game.Start", [](Outcome& o) { return GameController::Start({}, o.Error()); }, "GET",
       "/api/Game/Start", ""},
      {"Game.Notice", [](Outcome& o) { return GameController::Notice({}, o.Error()); }, "GET",
       "/api/Game/Notice", ""},
      {"Game.GachaNoti", [](Outcome& o) { return GameController::GachaNoti({}, o.Error()); }, "GET",
       "/api/Game/GachaNoti", ""},
      // Battle
      {"Battle.Start",
       [](Outcome& o) { return BattleController::Start("STAGE_1_2", o.Text(), o.Error()); }, "POST",
       "/api/Battle/Start", R"({"stageId":"STAGE_1_2"})"},
      {"Battle.End",
       [](Outcome& o) {
         // The list mixes a 64-bit id with a small one. JSON arrays compare in order, so both the
         // width and the order of maidIds are checked.
         return BattleController::End("STAGE_1_2", {MAID, 5}, SampleLog(), 3, {}, o.Error());
       },
       "POST", "/api/Battle/End",
       WithLog(R"({"stageId":"STAGE_1_2","maidIds":[9000000001,5],"battleLog":LOG,"star":3})")},
      {"Battle.SaveBattleNotValidLog",
       [](Outcome& o) {
         // A negative inspect point shows that the number is sent with its sign; as an unsigned
         // 32-bit value, -7 would turn into 4294967289.
         return BattleController::SaveBattleNotValidLog("STAGE_1_2", SampleLog(), -7, o.Text(),
                                                        o.Error());
       },
       "POST", "/api/Battle/SaveBattleNotValidLog",
       WithLog(R"({"stageId":"STAGE_1_2","battleLog":LOG,"inspectPoint":-7})")},
      // Arena
      {"Arena.Start",
       [](Outcome& o) { return ArenaController::Start(SampleTeam(), {}, o.Error()); }, "POST",
       "/api/Arena/Start", WithTeam(R"({"arenaMaids":TEAM})")},
      {"Arena.End",
       [](Outcome& o) {
         // The opponent id has its own leading digit, so it cannot be mistaken for the maid id
         // inside the team. Compare isWin here with the surrender row below.
         return ArenaController::End(8000000001, SampleTeam(), true, SampleLog(), {}, o.Error());
       },
       "POST", "/api/Arena/End",
       WithLog(WithTeam(
           R"({"opponentId":8000000001,"arenaMaids":TEAM,"isWin":true,"battleLog":LOG})"))},
      {"Arena.Surrender",
       [](Outcome& o) {
         // The call passes true, yet the expected body says false: a surrender is sent as a loss
         // whatever the caller gives. Passing false here would hide that rule.
         return ArenaController::Surrender(8000000001, SampleTeam(), true, SampleLog(), {},
                                           o.Error());
       },
       "POST", "/api/Arena/Surrender",
       WithLog(WithTeam(
           R"({"opponentId":8000000001,"arenaMaids":TEAM,"isWin":false,"battleLog":LOG})"))},
      {"Arena.SaveArenaNotValidLog",
       [](Outcome& o) {
         // Unlike the battle and obelisk versions, this one names no stage or floor; the body
         // holds just the log and the inspect point.
         return ArenaController::SaveArenaNotValidLog(SampleLog(), 51, o.Text(), o.Error());
       },
       "POST", "/api/Arena/SaveArenaNotValidLog",
       WithLog(R"({"battleLog":LOG,"inspectPoint":51})")},
      {"Arena.ArenaUser", [](Outcome& o) { return ArenaController::ArenaUser(42, {}, o.Error()); },
       "GET", "/api/Arena/ArenaUser?userId=42", ""},
      {"Arena.ArenaUser 64-bit",
       [](Outcome& o) { return ArenaController::ArenaUser(9000000001, {}, o.Error()); }, "GET",
       "/api/Arena/ArenaUser?userId=9000000001", ""},
      {"Arena.ArenaRecords",
       [](Outcome& o) { return ArenaController::ArenaRecords({}, o.Error()); }, "GET",
       "/api/Arena/ArenaRecords", ""},
      // Obelisk
      {"Obelisk.Start",
       [](Outcome& o) { return ObeliskController::Start(22, 3, {MAID}, o.Text(), o.Error()); },
       "POST", "/api/Obelisk/Start", R"({"floor":22,"chamber":3,"maidIds":[9000000001]})"},
      {"Obelisk.End",
       [](Outcome& o) { return ObeliskController::End(22, 3, MAID, SampleLog(), {}, o.Error()); },
       "POST", "/api/Obelisk/End",
       WithLog(R"({"floor":22,"chamber":3,"keeperMaidId":9000000001,"battleLog":LOG})")},
      {"Obelisk.SaveObeliskNotValidLog",
       [](Outcome& o) {
         // The floor goes along but no chamber, unlike in Obelisk.Start and Obelisk.End.
         return ObeliskController::SaveObeliskNotValidLog(22, SampleLog(), 60, o.Text(), o.Error());
       },
       "POST", "/api/Obelisk/SaveObeliskNotValidLog",
       WithLog(R"({"floor":22,"battleLog":LOG,"inspectPoint":60})")},
      // Maid
      {"Maid.LevelUp",
       [](Outcome& o) {
         // The report type goes out as text and the count as a JSON number; "12" in quotes would
         // not compare equal.
         return MaidController::LevelUp(MAID, "MATERIAL_ELEMENTARYBATTLEREPORT", 12, o.Text(),
                                        o.Error());
       },
       "PUT", "/api/Maid/LevelUp",
       R"({"maidId":9000000001,"battleReportType":"MATERIAL_ELEMENTARYBATTLEREPORT","count":12})"},
      {"Maid.UpgradeStar",
       [](Outcome& o) { return MaidController::UpgradeStar(MAID, o.Text(), o.Error()); }, "PUT",
       "/api/Maid/UpgradeStar", R"({"maidId":9000000001})"},
      {"Maid.SkillLevelUp",
       [](Outcome& o) {
         // The skill is named by its text in the body, not by an index.
         return MaidController::SkillLevelUp(MAID, "Ultimate", o.Text(), o.Error());
       },
       "PUT", "/api/Maid/SkillLevelUp", R"({"maidId":9000000001,"skillType":"Ultimate"})"},
      {"Maid.EquipChip",
       [](Outcome& o) { return MaidController::EquipChip(MAID, 9, CHIP, o.Text(), o.Error()); },
       "PUT", "/api/Maid/EquipChip", R"({"maidId":9000000001,"slot":9,"chipId":9000000002})"},
      {"Maid.UnequipChip slot 0",
       [](Outcome& o) { return MaidController::UnequipChip(MAID, 0, o.Text(), o.Error()); }, "PUT",
       "/api/Maid/UnequipChip", R"({"maidId":9000000001,"slot":0})"},
      {"Maid.BuySkin",
       [](Outcome& o) { return MaidController::BuySkin("SKIN_ROVEZOD_SUMMER", {}, o.Error()); },
       "PUT", "/api/Maid/BuySkin", R"({"type":"SKIN_ROVEZOD_SUMMER"})"},
      {"Maid.EquipSkin",
       [](Outcome& o) { return MaidController::EquipSkin(MAID, 70, o.Text(), o.Error()); }, "PUT",
       "/api/Maid/EquipSkin", R"({"maidId":9000000001,"skinId":70})"},
      {"Maid.UnequipSkin",
       [](Outcome& o) { return MaidController::UnequipSkin(MAID, o.Text(), o.Error()); }, "PUT",
       "/api/Maid/UnequipSkin", R"({"maidId":9000000001})"},
      // Chip
      {"Chip.UpgradeStar",
       [](Outcome& o) {
         // The chip being upgraded and the chips used as material travel under separate names.
         // Here they share no id, so mixing them up shows.
         return ChipController::UpgradeStar(CHIP, {3, 4}, o.Text(), o.Error());
       },
       "PUT", "/api/Chip/UpgradeStar", R"({"chipId":9000000002,"materialChipIds":[3,4]})"},
      {"Chip.Lock", [](Outcome& o) { return ChipController::Lock(CHIP, o.Text(), o.Error()); },
       "PUT", "/api/Chip/Lock", R"({"chipId":9000000002})"},
      {"Chip.Unlock", [](Outcome& o) { return ChipController::Unlock(CHIP, o.Text(), o.Error()); },
       "PUT", "/api/Chip/Unlock", R"({"chipId":9000000002})"},
      {"Chip.Disassemble",
       [](Outcome& o) {
         // Takes a list only, so a single chip would also be sent as an array under chipIds.
         return ChipController::Disassemble({CHIP, 5}, o.Text(), o.Error());
       },
       "PUT", "/api/Chip/Disassemble", R"({"chipIds":[9000000002,5]})"},
      // Item
      {"Item.Use", [](Outcome& o) { return ItemController::Use(31, 1, o.Text(), o.Error()); },
       "POST", "/api/Item/Use", R"({"itemId":31,"count":1})"},
      {"Item.OpenPackage",
       [](Outcome& o) { return ItemController::OpenPackage(31, 2, {}, o.Error()); }, "POST",
       "/api/Item/OpenPackage", R"({"itemId":31,"count":2})"},
      // Store
      {"Store.GachaMaid", [](Outcome& o) { return StoreController::GachaMaid({}, o.Error()); },
       "POST", "/api/Store/GachaMaid", "{}"},
      {"Store.GachaMaid10", [](Outcome& o) { return StoreController::GachaMaid10({}, o.Error()); },
       "POST", "/api/Store/GachaMaid10", "{}"},
      {"Store.PickupMaid", [](Outcome& o) { return StoreController::PickupMaid({}, o.Error()); },
       "POST", "/api/Store/PickupMaid", "{}"},
      {"Store.PickupMaid10",
       [](Outcome& o) { return StoreController::PickupMaid10({}, o.Error()); }, "POST",
       "/api/Store/PickupMaid10", "{}"},
      {"Store.GachaChip", [](Outcome& o) { return StoreController::GachaChip({}, o.Error()); },
       "POST", "/api/Store/GachaChip", "{}"},
      {"Store.GachaChip10", [](Outcome& o) { return StoreController::GachaChip10({}, o.Error()); },
       "POST", "/api/Store/GachaChip10", "{}"},
      {"Store.PurchaseSilverItem",
       [](Outcome& o) {
         // The offer goes out under purchaseType, the same member name as in the paid garnet
         // purchase below; the path tells the two apart.
         return StoreController::PurchaseSilverItem("SILVER_OFFER_1", {}, o.Error());
       },
       "POST", "/api/Store/PurchaseSilverItem", R"({"purchaseType":"SILVER_OFFER_1"})"},
      {"Store.PurchasePaidGarnetItem",
       [](Outcome& o) {
         // Uses a different offer name from the silver row, so a body built for the wrong purchase
         // does not match.
         return StoreController::PurchasePaidGarnetItem("GARNET_OFFER_2", {}, o.Error());
       },
       "POST", "/api/Store/PurchasePaidGarnetItem", R"({"purchaseType":"GARNET_OFFER_2"})"},
      // Quest
      {"Quest.Done",
       [](Outcome& o) {
         // Two list elements must arrive as two array elements in the same order. Quest.Reward
         // below takes one quest and sends it as plain text under "type".
         return QuestController::Done({"DAILY_LOGIN", ""}, o.Text(), o.Error());
       },
       "POST", "/api/Quest/Done", R"({"types":["DAILY_LOGIN",""]})"},
      {"Quest.Reward",
       [](Outcome& o) { return QuestController::Reward("DAILY_LOGIN", {}, o.Error()); }, "POST",
       "/api/Quest/Reward", R"({"type":"DAILY_LOGIN"})"},
      // Dispatch
      {"Dispatch.Start",
       [](Outcome& o) {
         // Only the start carries the maids; the reward row below identifies the dispatch by its
         // type alone.
         return DispatchController::Start("DISPATCH_1", {MAID, 6}, o.Text(), o.Error());
       },
       "POST", "/api/Dispatch/Start", R"({"type":"DISPATCH_1","maidIds":[9000000001,6]})"},
      {"Dispatch.Reward",
       [](Outcome& o) { return DispatchController::Reward("DISPATCH_1", {}, o.Error()); }, "POST",
       "/api/Dispatch/Reward", R"({"type":"DISPATCH_1"})"},
      // Mail
      {"Mail.Box", [](Outcome& o) { return MailController::Box({}, o.Error()); }, "GET",
       "/api/Mail/Box", ""},
      {"Mail.Reward", [](Outcome& o) { return MailController::Reward(9000000005, {}, o.Error()); },
       "POST", "/api/Mail/Reward", R"({"mailId":9000000005})"},
      // Coupon
      {"Coupon.Reward",
       [](Outcome& o) { return CouponController::Reward("HELLO \"WORLD\"", {}, o.Error()); },
       "POST", "/api/Coupon/Reward", R"({"code":"HELLO \"WORLD\""})"},
      // Mansion
      {"Mansion.AddRoom",
       [](Outcome& o) { return MansionController::AddRoom("Study", {}, o.Error()); }, "POST",
       "/api/Mansion/AddRoom", R"({"name":"Study"})"},
      {"Mansion.ChangeRoomName",
       [](Outcome& o) {
         // A rename is sent as a POST, as are the other mansion operations, while User.ChangeName
         // uses PUT.
         return MansionController::ChangeRoomName(ROOM, "Hall", o.Text(), o.Error());
       },
       "POST", "/api/Mansion/ChangeRoomName", R"({"roomId":9000000003,"name":"Hall"})"},
      {"Mansion.PurchaseFurniture",
       [](Outcome& o) {
         // A purchase names only the furniture type and no room. Placing a piece is a separate
         // operation that works with the piece's id.
         return MansionController::PurchaseFurniture("FURNITURE_LAMP", {}, o.Error());
       },
       "POST", "/api/Mansion/PurchaseFurniture", R"({"type":"FURNITURE_LAMP"})"},
      {"Mansion.PlaceFurniture",
       [](Outcome& o) {
         // x and y have different signs, so swapping them shows. The room and piece ids are
         // neighbours, 9000000003 and 9000000004, and both must land under their own names.
         return MansionController::PlaceFurniture(ROOM, PIECE, -3, 4, true, {}, o.Error());
       },
       "POST", "/api/Mansion/PlaceFurniture",
       R"({"roomId":9000000003,"furnitureId":9000000004,"x":-3,"y":4,"flipped":true})"},
      {"Mansion.MoveFurniture",
       [](Outcome& o) {
         // Sends the same five members as placing, with the negative number now on y. A flipped
         // value of false must still be written out, because a missing member is not equal to
         // false in the comparison.
         return MansionController::MoveFurniture(ROOM, PIECE, 5, -6, false, o.Text(), o.Error());
       },
       "POST", "/api/Mansion/MoveFurniture",
       R"({"roomId":9000000003,"furnitureId":9000000004,"x":5,"y":-6,"flipped":false})"},
      {"Mansion.UnplaceFurniture",
       [](Outcome& o) {
         // Needs the room as well as the piece, but no position. The use and destroy rows below
         // send the piece id alone.
         return MansionController::UnplaceFurniture(ROOM, PIECE, o.Text(), o.Error());
       },
       "POST", "/api/Mansion/UnplaceFurniture",
       R"({"roomId":9000000003,"furnitureId":9000000004})"},
      {"Mansion.UseFurniture",
       [](Outcome& o) { return MansionController::UseFurniture(PIECE, {}, o.Error()); }, "POST",
       "/api/Mansion/UseFurniture", R"({"furnitureId":9000000004})"},
      {"Mansion.DestroyFurniture",
       [](Outcome& o) { return MansionController::DestroyFurniture(PIECE, o.Text(), o.Error()); },
       "POST", "/api/Mansion/DestroyFurniture", R"({"furnitureId":9000000004})"},
      {"Mansion.PlaceMaid",
       [](Outcome& o) {
         // The room gets a list of maids in one request, so several are placed together and not
         // one by one.
         return MansionController::PlaceMaid(ROOM, {MAID, 8}, {}, o.Error());
       },
       "POST", "/api/Mansion/PlaceMaid", R"({"roomId":9000000003,"maidIds":[9000000001,8]})"},
  };
}

// Holds a bare loopback server that records requests, in place of the development server with its
// game rules. The tests look at what the client sends and not at how a reply is handled.
class EndpointTableTest : public NetTest {
 protected:
  void SetUp() override {
    // The server is already started by its constructor, so only the result is checked here. A
    // failure ends SetUp, and gtest skips the test body.
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
  }
  engine::testing::LoopbackHttpServer server;  // routes nothing: every request is recorded
};

// Runs the rows one after another on the same host and server, so the state of one row has to be
// cleared before the next.
TEST_F(EndpointTableTest, EveryOperationSendsItsMethodPathAndBody) {
  for (const Operation& op : AllOperations()) {
    // Adds the row's name to each failure message; the checks below are shared by the whole table
    // and would not tell which operation failed.
    SCOPED_TRACE(op.name);
    // Without this, a row that sent nothing would be compared with the previous row's request.
    server.ClearRequests();
    // A new one per row, because a finished Outcome would end the next wait at once.
    Outcome outcome;
    host->StartRoutine(op.start(outcome));
    // Fatal: if a row does not finish, the test stops here and the remaining rows are not run.
    ASSERT_TRUE(StepUntil([&] { return outcome.done(); }));
    engine::testing::RecordedRequest sent = server.LastRequest();
    EXPECT_EQ(sent.method, op.method);
    EXPECT_EQ(sent.target, op.target);
    if (op.body.empty()) {
      EXPECT_EQ(sent.body, "");
      // A request without a body must not announce a type for one.
      EXPECT_FALSE(sent.HasHeader("Content-Type"));
    } else {
      // With the last argument false, a malformed body parses to a discarded value instead of
      // throwing. The comparison then fails and prints the text that was sent. Member order and
      // spacing are ignored, but a number sent as text, or a missing or extra member, makes the
      // two unequal.
      EXPECT_EQ(json::parse(sent.body, nullptr, false), json::parse(op.body)) << sent.body;
      EXPECT_EQ(sent.Header("Content-Type"), "application/json");
    }
    if (op.body == "{}") {
      // The JSON comparison above would also accept "{ }", which this one does not.
      EXPECT_EQ(sent.body, "{}");  // exactly, not an equivalent text
    }
  }
}

// Only composes URLs and sends nothing, so no server has to listen at the address used.
TEST_F(EndpointTableTest, GroupsComposeTheirUrlsOnTheConfiguredServer) {
  PointAt("http://127.0.0.1:9/");  // a trailing slash in a setting joins with one slash
  // The expected text has one slash before "api" although the setting ends in one. Two groups are
  // checked, to show that each puts its own name into the path.
  EXPECT_EQ(BattleController::URL("End"), "http://127.0.0.1:9/api/Battle/End");
  EXPECT_EQ(StoreController::URL("GachaMaid10"), "http://127.0.0.1:9/api/Store/GachaMaid10");
  // With the setting removed, the URL falls back to the built-in Config::SERVER_URL. This comes
  // last because it undoes the PointAt above.
  engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
  // The std::string wrapper is needed for + to join the constant with the literal.
  EXPECT_EQ(MailController::URL("Box"), std::string(Config::SERVER_URL) + "/api/Mail/Box");
}

// Covers the local side of a lost sign-in: which scene is remembered for the way back and which
// one opens.
TEST_F(EndpointTableTest, ReauthRemembersTheSceneAndOpensTheReauthScene) {
  // Both scenes get builders that add nothing and succeed, as only the name of the active scene
  // matters.
  engine::SceneManager::RegisterScene("Lobby", [](engine::Scene&) { return engine::Ok(); });
  engine::SceneManager::RegisterScene("Reauth", [](engine::Scene&) { return engine::Ok(); });
  // Has to come before Reauth, which remembers the scene that is active at the moment of the call.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  UserController::Reauth();
  // Checked before the engine steps, so the name is stored by the call itself, while "Lobby" can
  // still be told from the scene that replaces it.
  EXPECT_EQ(Utils::Router::callbackSceneName, "Lobby");
  // The scene change is given one engine step to happen before the active scene is read.
  engine.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Reauth");
  // Reauth only switches scenes; the sign-in request itself is left to later steps, so the server
  // has seen nothing.
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
}  // namespace Vestrel::Client::Testing
