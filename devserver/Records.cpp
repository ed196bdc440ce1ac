/*
 * Builds JSON reply records by running SELECTs through the Context and copying columns into named
 * members. Columns are read by position, so a column added to or moved in a SELECT shifts the
 * indexes in the callback below it, and both must change together. The single-record builders for
 * users, skins, items, rooms and furniture start from a null value and return it when no row
 * matches, while the list builders start from an empty array. Integer flags become booleans by
 * comparing with 0, and times pass through the time helpers.
 */
#include "devserver/Records.h"

namespace devserver {
namespace {

// An empty where leaves the clause out and selects the whole table. Otherwise where must be a bare
// condition, since ORDER BY id is appended after it: "user_id = ?" on skins gives "... FROM skins
// WHERE user_id = ? ORDER BY id". The fixed order keeps lists the same from call to call.
std::string Select(std::string_view columns, std::string_view table, std::string_view where) {
  std::string sql = "SELECT ";
  sql.append(columns).append(" FROM ").append(table);
  if (!where.empty()) sql.append(" WHERE ").append(where);
  return sql.append(" ORDER BY id");
}

// Only filled slots give an entry. A maid with chips in slots 0 and 2 gets an array of two, so a
// reader has to go by the slot member and not by the position in the array.
json MaidChips(Context& c, int64_t maidId) {
  json chips = json::array();
  c.Each("SELECT id, maid_id, slot, chip_id FROM maid_chips WHERE maid_id = ? ORDER BY slot",
         {maidId}, [&](const Row& r) {
           chips.push_back(
               {{"id", r.Int(0)}, {"maidId", r.Int(1)}, {"slot", r.Int(2)}, {"chipId", r.Int(3)}});
         });
  return chips;
}

}  // namespace

// Stays null when no user has this id. With self false the identity and e-mail members are still
// present but empty, so the record keeps the same shape for both kinds of reader. A column added
// here that identifies the account needs the same self test.
json UserJson(Context& c, int64_t userId, bool self) {
  json user;
  c.Each(
      "SELECT id, platform, platform_user_id, email, name, profile_image_index, silver, "
      "free_garnet, paid_garnet, last_clear_stage, exp, arena_point, last_arena_point, rank, "
      "best_rank, unranked, command_power, last_use_command_power_time, arena_ticket_count, "
      "last_use_arena_ticket_time, join_time, last_play_time, last_generate_token_time, banned, "
      "ban_days, ban_reason, done_store_tutorial, done_tutorial, daily_reward_count, "
      "obelisk_floor, last_daily_reward_time, pickup_count, guest FROM users WHERE id = ?",
      {userId}, [&](const Row& r) {
        // The index in each call is the column's place in the SELECT above, from id at 0 to guest
        // at 32. The nullable time columns are read with OptionalInt because Int would turn NULL
        // into 0, a real time value.
        user = {{"id", r.Int(0)},
                {"platform", r.Text(1)},
                {"platformUserId", self ? r.Text(2) : ""},
                {"uniqueKey", ""},
                {"platformAuthCode", ""},
                {"email", self ? r.Text(3) : ""},
                {"name", r.IsNull(4) ? json(nullptr) : json(r.Text(4))},  // absent until chosen
                {"profileImageIndex", r.Int(5)},
                {"silver", r.Int(6)},
                {"freeGarnet", r.Int(7)},
                {"paidGarnet", r.Int(8)},
                {"lastClearStage", r.Int(9)},
                {"exp", r.Int(10)},
                {"arenaPoint", r.Int(11)},
                {"lastArenaPoint", r.Int(12)},
                {"rank", r.Int(13)},
                {"bestRank", r.Int(14)},
                {"unranked", r.Int(15) != 0},
                {"commandPower", r.Int(16)},
                {"lastUseCommandPowerTime", TimeValue(r.OptionalInt(17))},
                {"arenaTicketCount", r.Int(18)},
                {"lastUseArenaTicketTime", TimeValue(r.OptionalInt(19))},
                {"joinTime", TimeValue(r.OptionalInt(20))},
                {"lastPlayTime", TimeValue(r.OptionalInt(21))},
                {"lastGenerateTokenTime", TimeValue(r.OptionalInt(22))},
                {"banned", r.Int(23) != 0},
                {"banDays", r.Int(24)},
                {"banReason", r.Text(25)},
                {"doneStoreTutorial", r.Int(26) != 0},
                {"doneTutorial", r.Int(27) != 0},
                {"dailyRewardCount", r.Int(28)},
                {"obeliskFloor", r.Int(29)},
                {"lastDailyRewardTime", TimeValue(r.OptionalInt(30))},
                {"pickupCount", r.Int(31)},
                {"guest", r.Int(32) != 0}};
      });
  return user;
}

json MaidList(Context& c, std::string_view where, std::vector<Value> values) {
  json maids = json::array();
  // Rows are collected first and the chips fetched afterwards, so the chip query does not run
  // inside the callback of the maid query. The cost is one more query for each maid.
  std::vector<json> rows;
  c.Each(Select("id, user_id, type, skin_type, exp, passive_level, active_level, "
                "ultimate_level, upgrade_count, intimacy, create_time",
                "maids", where),
         std::move(values), [&](const Row& r) {
           // skin_type is an empty string by default and is sent as null in that case. create_time
           // is declared NOT NULL, so plain Int is enough for it.
           rows.push_back({{"id", r.Int(0)},
                           {"userId", r.Int(1)},
                           {"type", r.Text(2)},
                           {"skinType", r.Text(3).empty() ? json(nullptr) : json(r.Text(3))},
                           {"exp", r.Int(4)},
                           {"passiveLevel", r.Int(5)},
                           {"activeLevel", r.Int(6)},
                           {"ultimateLevel", r.Int(7)},
                           {"upgradeCount", r.Int(8)},
                           {"intimacy", r.Int(9)},
                           {"createTime", TimeValue(r.Int(10))}});
         });
  for (json& maid : rows) {
    maid["maidChips"] = MaidChips(c, maid["id"].get<int64_t>());
    // The maid is moved only after its id was used for the chip lookup; rows is left with emptied
    // values and is not read again.
    maids.push_back(std::move(maid));
  }
  return maids;
}

json SkinJson(Context& c, int64_t skinId) {
  json skin;
  c.Each("SELECT id, user_id, type FROM skins WHERE id = ?", {skinId}, [&](const Row& r) {
    skin = {{"id", r.Int(0)}, {"userId", r.Int(1)}, {"type", r.Text(2)}};
  });
  return skin;
}

json ItemJson(Context& c, int64_t itemId) {
  json item;
  c.Each("SELECT id, user_id, type, count FROM items WHERE id = ?", {itemId}, [&](const Row& r) {
    item = {{"id", r.Int(0)}, {"userId", r.Int(1)}, {"type", r.Text(2)}, {"count", r.Int(3)}};
  });
  return item;
}

json ChipList(Context& c, std::string_view where, std::vector<Value> values) {
  json chips = json::array();
  // chips.id has to be qualified inside the subquery: a bare id would mean maid_chips.id there.
  // With a maid_chips row whose chip_id is 7, chip 7 comes out with isEquipped true.
  c.Each(Select("id, upgrade_count, is_locked, "
                "EXISTS (SELECT 1 FROM maid_chips WHERE chip_id = chips.id), type, exp",
                "chips", where),
         std::move(values), [&](const Row& r) {
           chips.push_back({{"id", r.Int(0)},
                            {"upgradeCount", r.Int(1)},
                            {"isLocked", r.Int(2) != 0},
                            {"isEquipped", r.Int(3) != 0},
                            {"type", r.Text(4)},
                            {"exp", r.Int(5)}});
         });
  return chips;
}

// Reads the same table as ChipList but gives owner and creation time in place of the equipped
// flag, so it needs no look at maid_chips.
json PossessionChipList(Context& c, std::string_view where, std::vector<Value> values) {
  json chips = json::array();
  c.Each(Select("id, user_id, type, exp, is_locked, upgrade_count, create_time", "chips", where),
         std::move(values), [&](const Row& r) {
           chips.push_back({{"id", r.Int(0)},
                            {"userId", r.Int(1)},
                            {"type", r.Text(2)},
                            {"exp", r.Int(3)},
                            {"isLocked", r.Int(4) != 0},
                            {"upgradeCount", r.Int(5)},
                            {"createTime", TimeValue(r.Int(6))}});
         });
  return chips;
}

json RoomMaidList(Context& c, int64_t roomId) {
  json maids = json::array();
  c.Each("SELECT id, room_id, maid_id FROM room_maids WHERE room_id = ? ORDER BY id", {roomId},
         [&](const Row& r) {
           maids.push_back({{"id", r.Int(0)}, {"roomId", r.Int(1)}, {"maidId", r.Int(2)}});
         });
  return maids;
}

json RoomJson(Context& c, int64_t roomId) {
  json room;
  c.Each("SELECT id, user_id, name FROM rooms WHERE id = ?", {roomId}, [&](const Row& r) {
    room = {{"id", r.Int(0)}, {"userId", r.Int(1)}, {"name", r.Text(2)}};
  });
  // Without this return, adding the two lists below would turn the null into an object, and a
  // caller could no longer tell an absent room from an empty one.
  if (room.is_null()) return room;
  json placed = json::array();
  c.Each(
      "SELECT id, room_id, furniture_id, x, y, flipped FROM room_furnitures WHERE room_id = ? "
      "ORDER BY id",
      {roomId}, [&](const Row& r) {
        placed.push_back({{"id", r.Int(0)},
                          {"roomId", r.Int(1)},
                          {"furnitureId", r.Int(2)},
                          {"x", r.Int(3)},
                          {"y", r.Int(4)},
                          {"flipped", r.Int(5) != 0}});
      });
  room["roomFurnitures"] = std::move(placed);
  room["roomMaids"] = RoomMaidList(c, roomId);
  return room;
}

json FurnitureJson(Context& c, int64_t furnitureId) {
  json piece;
  c.Each("SELECT id, user_id, type, use_time FROM furnitures WHERE id = ?", {furnitureId},
         [&](const Row& r) {
           // use_time may be NULL, and it goes through OptionalTimeValue here where the other
           // records use TimeValue.
           piece = {{"id", r.Int(0)},
                    {"userId", r.Int(1)},
                    {"type", r.Text(2)},
                    {"useTime", OptionalTimeValue(r.OptionalInt(3))}};
         });
  return piece;
}

// Unlike the single-record builders above, this one does not return null: a user without an arenas
// row gets the defaults set here. The maids come from their own table, so they are listed whether
// or not that row exists.
json ArenaJson(Context& c, int64_t userId) {
  json arena = {{"userId", userId},
                {"arenaMaids", json::array()},
                {"startTime", TimeValue(std::nullopt)},
                {"lastArenaTime", TimeValue(std::nullopt)}};
  c.Each("SELECT start_time, last_arena_time FROM arenas WHERE user_id = ?", {userId},
         [&](const Row& r) {
           arena["startTime"] = TimeValue(r.OptionalInt(0));
           arena["lastArenaTime"] = TimeValue(r.OptionalInt(1));
         });
  c.Each("SELECT id, maid_id, x, y FROM arena_maids WHERE user_id = ? ORDER BY id", {userId},
         [&](const Row& r) {
           // The positions are REAL columns and are read with Real; Int would cut off their
           // fractions.
           arena["arenaMaids"].push_back(
               {{"id", r.Int(0)}, {"maidId", r.Int(1)}, {"x", r.Real(2)}, {"y", r.Real(3)}});
         });
  return arena;
}

json RewardJson(const std::string& category, const std::string& type, int64_t count, json extra) {
  json reward = {{"Category", category}, {"Type", type}, {"Count", count}};
  // Extra members are written last and win over a base member of the same name. With extra {"id":
  // 3} the result has Category, Type, Count and id; with {"Count": 5} the count argument is
  // replaced.
  for (auto& [key, value] : extra.items()) reward[key] = value;
  return reward;
}

}  // namespace devserver
