// GameController: the version check, the game-start snapshot, notices, the gacha announcement.
#include <algorithm>
#include <cctype>

#include "devserver/Records.h"

namespace devserver {
namespace {

// Answers the client's start-up calls: whether its build is too old, a full snapshot of the
// player's stored state, the notices, and the latest gacha announcement. AddGameRoutes binds the
// handlers to the service; the other functions are local helpers that read rows through the
// Context and shape them as JSON. Start is the central path: it first writes the daily reward and
// the play time, then reads table after table into one object. Those writes must stay ahead of the
// reads. The current time is taken from c.now throughout, so day, week and clock values in a reply
// agree.
constexpr int64_t WEEK_MS = int64_t{7} * 24 * 3600 * 1000;

// The reply is the text "true" when the client must update and "false" otherwise. An osName other
// than exactly "Android" or "iOS" always gets "false", because no minimum applies to it.
Reply CheckUpdate(Context& c) {
  // A missing query key reads as an empty string, so leaving out the version ends in the same 400
  // as sending it empty.
  auto find = [&](const char* key) {
    auto it = c.call.query.find(key);
    return it == c.call.query.end() ? std::string() : it->second;
  };
  std::string osName = find("osName");
  std::string versionText = find("version");
  char* end = nullptr;
  long long version = std::strtoll(versionText.c_str(), &end, 10);
  // The whole text must be a number: "12a" stops at 'a' and is refused. The empty test is needed
  // as well, since strtoll leaves end on the terminator for "" and would pass it as 0.
  if (versionText.empty() || *end != '\0') return Error(400, "INVALID_VERSION");
  const Options& o = c.service.options();
  bool outdated = (osName == "Android" && version < o.minimumAndroidVersion) ||
                  (osName == "iOS" && version < o.minimumIosVersion);
  return Text(outdated ? "true" : "false");
}

// Stays a null JSON value when the game table has no row with id 1.
json GameJson(Context& c) {
  json game;
  c.Each(
      "SELECT id, discount_percent, gacha_noti_user_name, gacha_noti_item_key, pickup_maid_key, "
      "pickup_maid_image FROM game WHERE id = 1",
      {}, [&](const Row& r) {
        const Options& o = c.service.options();
        game = {{"id", r.Int(0)},
                {"discountPercent", r.Real(1)},
                {"androidVersion", o.minimumAndroidVersion},
                {"iosVersion", o.minimumIosVersion},
                // A new seed every week.
                {"obeliskSeed", static_cast<uint32_t>(c.now / WEEK_MS)},
                {"gachaNotiUserName", r.Text(2)},
                {"gachaNotiItemKey", r.Text(3)},
                {"pickupMaidKey", r.Text(4)},
                {"pickupMaidImage", r.Text(5)}};
      });
  return game;
}

// Grants the login reward of a new game day: the day count advances; the reward itself is
// the client's to show.
bool TakeDailyLoginReward(Context& c) {
  // Stays empty when the column is NULL or the user row is absent; a first login therefore passes
  // the day test below.
  std::optional<int64_t> last;
  c.Each("SELECT last_daily_reward_time FROM users WHERE id = ?", {c.userId},
         [&](const Row& r) { last = r.OptionalInt(0); });
  // Game days are compared, not elapsed hours, so two logins minutes apart can both count if a day
  // boundary lies between them. Using >= also refuses a clock that has gone backwards.
  if (last && GameDay(*last) >= GameDay(c.now)) return false;
  c.Exec(
      "UPDATE users SET daily_reward_count = daily_reward_count + 1, "
      "last_daily_reward_time = ? WHERE id = ?",
      {c.now, c.userId});
  return true;
}

// Only rows stamped with the current game day are returned, so yesterday's purchases drop out
// without being deleted.
json PurchaseRecords(Context& c, const char* shop) {
  json records = json::array();
  c.Each(
      "SELECT id, user_id, purchase_type, count FROM purchases "
      "WHERE user_id = ? AND shop = ? AND day = ? ORDER BY id",
      {c.userId, std::string(shop), GameDay(c.now)}, [&](const Row& r) {
        records.push_back({{"id", r.Int(0)},
                           {"userId", r.Int(1)},
                           {"purchaseType", r.Text(2)},
                           {"count", r.Int(3)}});
      });
  return records;
}

// A GET that also writes. A second call on the same game day reports takenDailyLoginReward as
// false, so the client learns of the reward just once.
Reply Start(Context& c) {
  // Runs before UserJson so that the user record is read after the day count has advanced.
  bool rewardTaken = TakeDailyLoginReward(c);
  c.Exec("UPDATE users SET last_play_time = ? WHERE id = ?", {c.now, c.userId});
  json total;
  total["game"] = GameJson(c);
  total["user"] = UserJson(c, c.userId, true);
  total["maids"] = MaidList(c, "user_id = ?", {c.userId});
  json skins = json::array();
  c.Each("SELECT id FROM skins WHERE user_id = ? ORDER BY id", {c.userId},
         [&](const Row& r) { skins.push_back(r.Int(0)); });
  // The array first holds bare ids; each is then replaced in place by its full record, which keeps
  // the id order. Items, rooms and furnitures below use the same two passes.
  for (json& id : skins) id = SkinJson(c, id.get<int64_t>());
  total["skins"] = skins;
  total["chips"] = ChipList(c, "user_id = ?", {c.userId});
  json items = json::array();
  c.Each("SELECT id FROM items WHERE user_id = ? ORDER BY id", {c.userId},
         [&](const Row& r) { items.push_back(r.Int(0)); });
  for (json& id : items) id = ItemJson(c, id.get<int64_t>());
  total["items"] = items;
  total["todaySilverItemPurchaseRecords"] = PurchaseRecords(c, "silver");
  total["todayPaidGarnetItemPurchaseRecords"] = PurchaseRecords(c, "paidGarnet");
  json battles = json::array();
  c.Each(
      "SELECT id, stage_id, user_id, best_star, first_battle_time, start_time, last_battle_time, "
      "cleared FROM battles WHERE user_id = ? ORDER BY id",
      {c.userId}, [&](const Row& r) {
        battles.push_back({{"id", r.Int(0)},
                           {"stageId", r.Text(1)},
                           {"userId", r.Int(2)},
                           {"bestStar", r.Int(3)},
                           {"firstBattleTime", TimeValue(r.OptionalInt(4))},
                           {"startTime", TimeValue(r.OptionalInt(5))},
                           {"lastBattleTime", TimeValue(r.OptionalInt(6))},
                           {"cleared", r.Int(7) != 0}});
      });
  total["battles"] = battles;
  json keepers = json::array();
  c.Each("SELECT id, user_id, floor, maid_id FROM obelisk_keepers WHERE user_id = ? ORDER BY id",
         {c.userId}, [&](const Row& r) {
           keepers.push_back(
               {{"id", r.Int(0)}, {"userId", r.Int(1)}, {"floor", r.Int(2)}, {"maidId", r.Int(3)}});
         });
  total["obeliskKeeperMaids"] = keepers;
  json dispatches = json::array();
  c.Each("SELECT id, type, user_id, start_time FROM dispatches WHERE user_id = ? ORDER BY id",
         {c.userId}, [&](const Row& r) {
           dispatches.push_back({{"id", r.Int(0)},
                                 {"type", r.Text(1)},
                                 {"userId", r.Int(2)},
                                 {"dispatchMaids", json::array()},
                                 {"startTime", TimeValue(r.Int(3))}});
         });
  // Fills the empty dispatchMaids arrays through a reference. This has to finish before the array
  // is copied into total, or the maids would be missing from the reply.
  for (json& dispatch : dispatches) {
    c.Each("SELECT id, maid_id FROM dispatch_maids WHERE dispatch_id = ? ORDER BY id",
           {dispatch["id"].get<int64_t>()}, [&](const Row& r) {
             dispatch["dispatchMaids"].push_back({{"id", r.Int(0)}, {"maidId", r.Int(1)}});
           });
  }
  total["dispatches"] = dispatches;
  // MAX over an empty table yields NULL rather than no row; 0 is sent when no value comes back.
  total["newestNoticeId"] = c.Int("SELECT MAX(id) FROM notices").value_or(0);
  json quests = json::array();
  c.Each(
      "SELECT id, user_id, type, done_count, reward_taken FROM quests WHERE user_id = ? "
      "ORDER BY id",
      {c.userId}, [&](const Row& r) {
        quests.push_back({{"id", r.Int(0)},
                          {"userId", r.Int(1)},
                          {"type", r.Text(2)},
                          {"doneCount", r.Int(3)},
                          {"rewardTaken", r.Int(4) != 0}});
      });
  total["quests"] = quests;
  json rooms = json::array();
  c.Each("SELECT id FROM rooms WHERE user_id = ? ORDER BY id", {c.userId},
         [&](const Row& r) { rooms.push_back(r.Int(0)); });
  for (json& id : rooms) id = RoomJson(c, id.get<int64_t>());
  total["rooms"] = rooms;
  json furnitures = json::array();
  c.Each("SELECT id FROM furnitures WHERE user_id = ? ORDER BY id", {c.userId},
         [&](const Row& r) { furnitures.push_back(r.Int(0)); });
  for (json& id : furnitures) id = FurnitureJson(c, id.get<int64_t>());
  total["furnitures"] = furnitures;
  total["nowServerTime"] = IsoUtc(c.now);
  total["nowLocalTime"] = IsoLocal(c.now);
  total["takenDailyLoginReward"] = rewardTaken;
  return Json(total);
}

// A picture kept on this server, by the address the caller reached the server at.
std::string PictureAddress(const Context& c, const std::string& image) {
  const std::string& host = c.call.host;
  // The empty test matters because all_of is true for an empty range. The cast keeps isalnum
  // defined for bytes above 127.
  const bool plainHost = !host.empty() && std::all_of(host.begin(), host.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == ':' || ch == '-' ||
           ch == '[' || ch == ']';
  });
  if (image.empty() || image.front() != '/' || !plainHost) return image;
  return "http://" + host + image;
}

// Sends the same notices to every caller, newest id first.
Reply Notice(Context& c) {
  json notices = json::array();
  c.Each("SELECT id, title, image, content, type, write_time FROM notices ORDER BY id DESC", {},
         [&](const Row& r) {
           notices.push_back({{"id", r.Int(0)},
                              {"title", r.Text(1)},
                              {"image", PictureAddress(c, r.Text(2))},
                              {"content", r.Text(3)},
                              {"type", r.Text(4)},
                              {"writeTime", OptionalTimeValue(r.OptionalInt(5))}});
         });
  return Json(notices);
}

// Reads the same row as GameJson, so the client can refresh the announcement without fetching the
// whole snapshot. Without that row the reply is JSON null.
Reply GachaNoti(Context& c) {
  json result;
  c.Each("SELECT gacha_noti_user_name, gacha_noti_item_key FROM game WHERE id = 1", {},
         [&](const Row& r) {
           result = {{"gachaNotiUserName", r.Text(0)}, {"gachaNotiItemKey", r.Text(1)}};
         });
  return Json(result);
}

}  // namespace

void AddGameRoutes(Service& s) {
  s.Add("GET", "Game", "CheckUpdate", CheckUpdate);
  s.Add("GET", "Game", "Start", Start);
  s.Add("GET", "Game", "Notice", Notice);
  s.Add("GET", "Game", "GachaNoti", GachaNoti);
}

}  // namespace devserver
