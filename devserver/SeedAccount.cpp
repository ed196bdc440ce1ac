/*
 * Turns a JSON seed into database rows for one account. ParseSeedAccount checks the shape once and
 * names the first problem; ApplySeedAccount then reads leniently, with defaults for what is
 * absent. Rows go to the user in c.userId, which ApplyArenaOpponent points at a second user while
 * it calls ApplySeedAccount again. Chips come before maids and maids before rooms, because later
 * rows need the earlier ids, and ranking waits until the other players exist. Failed statements
 * only mark the Context, so the transaction's owner has to look at that mark and roll back.
 */
#include "devserver/SeedAccount.h"

#include <fstream>
#include <map>
#include <sstream>

#include "devserver/Service.h"

namespace devserver {
namespace {

// The member as that kind, or the default when absent or of another kind (checked at read time).
int64_t IntOf(const json& object, const char* name, int64_t fallback = 0) {
  auto it = object.find(name);
  return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}
bool FlagOf(const json& object, const char* name, bool fallback = false) {
  auto it = object.find(name);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
// An absent member, one of another kind and an empty text all come back as "", so CheckKinds can
// test for a missing key with empty().
std::string TextOf(const json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Returns a reference into `object`, or to one static empty array, so a caller can loop without
// testing for absence. `object` has to outlive the loop, which rules out passing a temporary.
const json& ListOf(const json& object, const char* name) {
  static const json EMPTY = json::array();
  auto it = object.find(name);
  return it != object.end() && it->is_array() ? *it : EMPTY;
}

// "where: what" for the first member of the wrong kind, or empty.
std::string CheckKinds(const json& seed) {
  if (!seed.is_object()) return "the seed is not a JSON object";
  static const char* LISTS[] = {"chips",   "maids", "items",   "skins",      "rooms",
                                "battles", "mails", "coupons", "furnitures", "rankedUsers"};
  // Kinds are checked before entries because the loops below go through ListOf, which takes a
  // member of the wrong kind for an empty list and would hide the mistake.
  for (const char* name : LISTS) {
    auto it = seed.find(name);
    if (it != seed.end() && !it->is_array()) return std::string(name) + ": not a list";
  }
  if (auto user = seed.find("user"); user != seed.end() && !user->is_object())
    return "user: not an object";
  // The opponent is checked by this same function. Refusing a nested "arenaOpponent" keeps the
  // recursion to one level, and the inner message gains a prefix: a number for its chips gives
  // "arenaOpponent: chips: not a list".
  if (auto opponent = seed.find("arenaOpponent"); opponent != seed.end()) {
    if (!opponent->is_object() || opponent->contains("arenaOpponent") ||
        opponent->contains("rankedUsers"))
      return "arenaOpponent: not an object of its own";
    if (std::string problem = CheckKinds(*opponent); !problem.empty())
      return "arenaOpponent: " + problem;
  }
  static const char* TEXT_LISTS[] = {"skins", "furnitures"};
  // ApplySeedAccount calls get<std::string>() on these entries directly, and that throws on any
  // other kind, so they have to be refused here.
  for (const char* name : TEXT_LISTS) {
    for (const json& entry : ListOf(seed, name)) {
      if (!entry.is_string()) return std::string(name) + ": an entry is not a text";
    }
  }
  static const char* OBJECT_LISTS[] = {"chips",   "maids", "items",   "rooms",
                                       "battles", "mails", "coupons", "rankedUsers"};
  for (const char* name : OBJECT_LISTS) {
    for (const json& entry : ListOf(seed, name)) {
      if (!entry.is_object()) return std::string(name) + ": an entry is not an object";
      const std::string list = name;
      // Rooms and mails may go without a name or title. The other lists need the one text that
      // identifies an entry: a battle without "stageId" gives "battles: an entry lacks its key".
      if (list != "rooms" && list != "mails" &&
          TextOf(entry, list == "battles"       ? "stageId"
                        : list == "coupons"     ? "code"
                        : list == "rankedUsers" ? "name"
                                                : "type")
              .empty())
        return list + ": an entry lacks its key";
    }
  }
  for (const json& user : ListOf(seed, "rankedUsers")) {
    // The fallback of -1 makes an absent or non-integer arenaPoint fail the same range test as a
    // negative one.
    const int64_t points = IntOf(user, "arenaPoint", -1);
    if (points < 0 || points > 4294967295) return "rankedUsers: arenaPoint outside 0 to 4294967295";
  }
  std::map<std::string, bool> labels;
  // The labels are gathered first, so a slot can be matched against the whole list.
  // ApplySeedAccount looks a label up with operator[], which would quietly give chip id 0 for an
  // unknown one.
  for (const json& chip : ListOf(seed, "chips")) labels[TextOf(chip, "name")] = true;
  for (const json& maid : ListOf(seed, "maids")) {
    for (const json& slot : ListOf(maid, "chips")) {
      if (!slot.is_object()) return "maids: a chip slot is not an object";
      const int64_t number = IntOf(slot, "slot", -1);
      if (number < 0 || number > 9) return "maids: chip slot outside 0 to 9";
      if (!labels.count(TextOf(slot, "chip"))) return "maids: a slot names no seed chip";
    }
  }
  return {};
}

}  // namespace

std::string DefaultSeedAccountPath() {
  return std::string(VESTREL_CONTENT_DIR) + "/devserver/SeedAccount.json";
}

engine::Result<json> ParseSeedAccount(const std::string& text, const std::string& source) {
  json seed = json::parse(text, nullptr, false);
  if (seed.is_discarded()) return engine::Error{source + ": not valid JSON"};
  if (std::string problem = CheckKinds(seed); !problem.empty())
    return engine::Error{source + ": " + problem};
  return seed;
}

engine::Result<Options> SeededOptions() {
  engine::Result<json> seed = ReadSeedAccount(DefaultSeedAccountPath());
  if (!seed) return engine::Fail(seed.errorMessage());
  Options options;
  options.seedAccount = seed.value();
  return options;
}

engine::Result<json> ReadSeedAccount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Error{"cannot read the seed file " + path};
  std::stringstream text;
  text << in.rdbuf();
  return ParseSeedAccount(text.str(), path);
}

static void ApplyArenaOpponent(Context& c, const json& opponent) {
  const int64_t owner = c.userId;
  const int64_t opponentId = c.Insert(
      "INSERT INTO users (platform, platform_user_id, join_time, last_play_time) "
      "VALUES ('', ?, ?, ?)",
      {"seed-arena-opponent-" + std::to_string(owner), c.now, c.now});
  c.userId = opponentId;
  // The copy loses its own "arenaOpponent", so the nested call cannot make a further opponent even
  // from a seed that skipped CheckKinds.
  json own = opponent;
  own.erase("arenaOpponent");
  ApplySeedAccount(c, own);
  // The team: the opponent's maids in seed order, each at its "x", "y".
  std::vector<int64_t> maidIds;
  c.Each("SELECT id FROM maids WHERE user_id = ? ORDER BY id", {opponentId},
         [&](const Row& r) { maidIds.push_back(r.Int(0)); });
  const json& maids = ListOf(own, "maids");
  // The nth id belongs to the nth seed maid because they were inserted in that order. Both sizes
  // bound the loop, so a query that failed and left fewer ids does not lead to a read past the
  // end.
  for (size_t i = 0; i < maids.size() && i < maidIds.size(); ++i)
    c.Exec("INSERT INTO arena_maids (user_id, maid_id, x, y) VALUES (?, ?, ?, ?)",
           {opponentId, maidIds[i], maids[i].value("x", 0.0), maids[i].value("y", 0.0)});
  // Put the owner back, or whatever the request does next would act for the opponent.
  c.userId = owner;
}

// The other players of the arena board, once per server: a row already made is kept as it is.
static void ApplyRankedUsers(Context& c, const json& users) {
  for (size_t i = 0; i < users.size(); ++i) {
    const json& user = users[i];
    const bool noRank = FlagOf(user, "noRank");
    // The identity is the position in the whole list, counted across both kinds: entries 0 and 1,
    // the second with "noRank", become "seed-ranked-0" and "seed-no-rank-1". Moving entries in the
    // file changes which stored row they match. RankArenaPlayers excludes rows by the
    // "seed-no-rank-" prefix, so the two must agree.
    const std::string identity = (noRank ? "seed-no-rank-" : "seed-ranked-") + std::to_string(i);
    if (c.Int("SELECT id FROM users WHERE platform_user_id = ?", {identity})) continue;
    c.Exec(
        "INSERT INTO users (platform, platform_user_id, name, exp, arena_point, "
        "profile_image_index, done_tutorial, unranked, join_time, last_play_time) "
        "VALUES ('', ?, ?, ?, ?, ?, 1, 0, ?, ?)",
        {identity, TextOf(user, "name"), IntOf(user, "exp"), IntOf(user, "arenaPoint"),
         IntOf(user, "profileImageIndex"), c.now, c.now});
  }
}

void ApplySeedAccount(Context& c, const json& seed) {
  const json user = seed.value("user", json::object());
  // The listed columns are overwritten, not merged: a seed without "silver" sets it to 0, and one
  // without "user" empties the name. Clearing unranked lets RankArenaPlayers count the account.
  c.Exec(
      "UPDATE users SET name = ?, exp = ?, silver = ?, free_garnet = ?, "
      "paid_garnet = ?, command_power = ?, arena_ticket_count = ?, arena_point = ?, "
      "profile_image_index = ?, done_tutorial = ?, done_store_tutorial = ?, unranked = 0 "
      "WHERE id = ?",
      {TextOf(user, "name"), IntOf(user, "exp"), IntOf(user, "silver"), IntOf(user, "freeGarnet"),
       IntOf(user, "paidGarnet"), IntOf(user, "commandPower"), IntOf(user, "arenaTicketCount"),
       IntOf(user, "arenaPoint"), IntOf(user, "profileImageIndex"), FlagOf(user, "doneTutorial"),
       FlagOf(user, "doneStoreTutorial"), c.userId});

  // Seed label to row id, for the maids' slots. Chips that share a label each get a row, but the
  // label then means the last one.
  std::map<std::string, int64_t> chipIds;
  for (const json& chip : ListOf(seed, "chips")) {
    chipIds[TextOf(chip, "name")] = c.Insert(
        "INSERT INTO chips (user_id, type, exp, is_locked, upgrade_count, create_time) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {c.userId, TextOf(chip, "type"), IntOf(chip, "exp"), FlagOf(chip, "isLocked"),
         IntOf(chip, "upgradeCount"), c.now});
  }
  std::map<std::string, int64_t> maidIds;  // unit key -> the seeded maid's id
  for (const json& maid : ListOf(seed, "maids")) {
    const int64_t maidId = c.Insert(
        "INSERT INTO maids (user_id, type, skin_type, exp, passive_level, active_level, "
        "ultimate_level, upgrade_count, intimacy, create_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {c.userId, TextOf(maid, "type"), TextOf(maid, "skinType"), IntOf(maid, "exp"),
         IntOf(maid, "passiveLevel", 1), IntOf(maid, "activeLevel", 1),
         IntOf(maid, "ultimateLevel", 1), IntOf(maid, "upgradeCount"), IntOf(maid, "intimacy"),
         c.now});
    // emplace keeps the first entry, so when two maids share a type, a room that names it gets the
    // first of them.
    maidIds.emplace(TextOf(maid, "type"), maidId);
    for (const json& slot : ListOf(maid, "chips")) {
      c.Exec("INSERT INTO maid_chips (maid_id, slot, chip_id) VALUES (?, ?, ?)",
             {maidId, IntOf(slot, "slot"), chipIds[TextOf(slot, "chip")]});
    }
  }
  // AddItem sums repeated types: counts of 3 and 2 for one type end as a single stack of 5.
  for (const json& item : ListOf(seed, "items"))
    c.AddItem(TextOf(item, "type"), IntOf(item, "count", 1));
  for (const json& skin : ListOf(seed, "skins"))
    c.Exec("INSERT OR IGNORE INTO skins (user_id, type) VALUES (?, ?)",
           {c.userId, skin.get<std::string>()});
  for (const json& room : ListOf(seed, "rooms")) {
    const int64_t roomId = c.Insert("INSERT INTO rooms (user_id, name) VALUES (?, ?)",
                                    {c.userId, TextOf(room, "name")});
    for (const json& piece : ListOf(room, "furnitures")) {
      if (!piece.is_object()) continue;
      const int64_t furnitureId = c.Insert("INSERT INTO furnitures (user_id, type) VALUES (?, ?)",
                                           {c.userId, TextOf(piece, "type")});
      c.Exec(
          "INSERT INTO room_furnitures (room_id, furniture_id, x, y, flipped) "
          "VALUES (?, ?, ?, ?, ?)",
          {roomId, furnitureId, IntOf(piece, "x"), IntOf(piece, "y"), FlagOf(piece, "flipped")});
    }
    // "maids": the unit keys of seeded maids living in the room, in order; a maid lives in one
    // room, so a later room takes her over.
    for (const json& maid : ListOf(room, "maids")) {
      if (!maid.is_string()) continue;
      const auto found = maidIds.find(maid.get<std::string>());
      if (found == maidIds.end()) continue;
      c.Exec("DELETE FROM room_maids WHERE maid_id = ?", {found->second});
      c.Exec("INSERT INTO room_maids (room_id, maid_id) VALUES (?, ?)", {roomId, found->second});
    }
  }
  for (const json& piece : ListOf(seed, "furnitures"))
    c.Exec("INSERT INTO furnitures (user_id, type) VALUES (?, ?)",
           {c.userId, piece.get<std::string>()});
  for (const json& battle : ListOf(seed, "battles")) {
    c.Exec(
        "INSERT OR REPLACE INTO battles (user_id, stage_id, best_star, first_battle_time, "
        "start_time, last_battle_time, cleared) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {c.userId, TextOf(battle, "stageId"), IntOf(battle, "bestStar"), c.now, c.now, c.now,
         FlagOf(battle, "cleared")});
  }
  for (const json& mail : ListOf(seed, "mails")) {
    // "duration": days of validity from now; absent: the mail never expires.
    const int64_t duration = IntOf(mail, "duration", -1);
    // Any negative duration takes the NULL branch, as an absent one does; 0 is stored as 0 days.
    const int64_t mailId =
        duration < 0
            ? c.Insert(
                  "INSERT INTO mails (title, content, to_all, user_id, send_time, "
                  "duration) VALUES (?, ?, 0, ?, ?, NULL)",
                  {TextOf(mail, "title"), TextOf(mail, "content"), c.userId, c.now})
            : c.Insert(
                  "INSERT INTO mails (title, content, to_all, user_id, send_time, "
                  "duration) VALUES (?, ?, 0, ?, ?, ?)",
                  {TextOf(mail, "title"), TextOf(mail, "content"), c.userId, c.now, duration});
    for (const json& reward : ListOf(mail, "rewards")) {
      if (!reward.is_object()) continue;
      c.Exec(
          "INSERT INTO mail_rewards (mail_id, category, type, count) VALUES (?, ?, ?, ?)",
          {mailId, TextOf(reward, "category"), TextOf(reward, "type"), IntOf(reward, "count", 1)});
    }
  }
  // Another player with a stored arena team, whom the new account meets in the arena.
  if (auto opponent = seed.find("arenaOpponent"); opponent != seed.end() && opponent->is_object())
    ApplyArenaOpponent(c, *opponent);
  ApplyRankedUsers(c, ListOf(seed, "rankedUsers"));
  // The nested call for the opponent has already ranked the table, but possibly before the board
  // players were there, so the ranks are worked out again.
  c.RankArenaPlayers();
  // A coupon grants its own category, type and count, or each entry of its "rewards".
  for (const json& coupon : ListOf(seed, "coupons")) {
    std::vector<json> rewards;
    for (const json& reward : ListOf(coupon, "rewards"))
      if (reward.is_object()) rewards.push_back(reward);
    // With no usable "rewards", the coupon object stands in as its own single reward. Coupon rows
    // carry no user id, so the next seeded account offers the same ones again, and OR IGNORE drops
    // those that conflict with a stored row.
    if (rewards.empty()) rewards.push_back(coupon);
    for (const json& reward : rewards)
      c.Exec("INSERT OR IGNORE INTO coupons (code, category, type, count) VALUES (?, ?, ?, ?)",
             {TextOf(coupon, "code"), TextOf(reward, "category"), TextOf(reward, "type"),
              IntOf(reward, "count", 1)});
  }
}

}  // namespace devserver
