// UserController: sign-in, tokens, account, profile, arena standing, push token.
#include "client/net/AuthConstants.h"
#include "devserver/Records.h"
#include "devserver/SeedAccount.h"

namespace devserver {
namespace {

using VestrelServer::Common::Constants::AuthConstants;
using VestrelServer::Common::Constants::GrantTypes;

// The constant is in seconds while the database times are in milliseconds. Widening before the
// multiplication keeps the product in 64 bits.
constexpr int64_t ACCESS_TOKEN_MS = int64_t{AuthConstants::AccessTokenExpiresIn} * 1000;
// Thirty days come to 2,592,000,000 ms, more than a 32-bit int can hold, so the first factor is
// already int64_t.
constexpr int64_t REFRESH_TOKEN_MS = int64_t{30} * 24 * 3600 * 1000;

// What a new account starts with.
constexpr int64_t START_SILVER = 10000;
constexpr int64_t START_FREE_GARNET = 3000;
constexpr int64_t START_COMMAND_POWER = 60;
constexpr int64_t START_ARENA_TICKETS = 5;
// A few battle reports, so the first-time path's level-up step can be taken.
constexpr const char* START_BATTLE_REPORT = "MATERIAL_ELEMENTARYBATTLEREPORT";
constexpr int64_t START_BATTLE_REPORTS = 5;

// A fresh access and refresh token pair; only their hashes are stored.
Reply IssueTokens(Context& c, int64_t userId) {
  // Both tokens are made before the first statement runs, so a failure to make either one leaves
  // the stored tokens as they were.
  std::string access = c.service.NewToken();
  std::string refresh = c.service.NewToken();
  if (access.empty() || refresh.empty()) return Error(500, "INTERNAL_ERROR");
  // Only this user's expired rows go; unexpired tokens from other sign-ins stay valid. A token
  // whose expire_time equals now counts as expired, which agrees with the "expire_time > ?" test
  // in Auth.
  c.Exec("DELETE FROM tokens WHERE user_id = ? AND expire_time <= ?", {userId, c.now});
  c.Exec(
      "INSERT INTO tokens (token_hash, user_id, kind, generate_time, expire_time) "
      "VALUES (?, ?, 'access', ?, ?), (?, ?, 'refresh', ?, ?)",
      {TokenHash(access), userId, c.now, c.now + ACCESS_TOKEN_MS, TokenHash(refresh), userId, c.now,
       c.now + REFRESH_TOKEN_MS});
  // The same moment is recorded as the last play time, so a token refresh also counts as play.
  c.Exec("UPDATE users SET last_generate_token_time = ?, last_play_time = ? WHERE id = ?",
         {c.now, c.now, userId});
  // The caller gets the plain tokens here and nowhere else, since the table holds hashes.
  // expiresIn is in seconds, unlike the stored times.
  return Json({{"accessToken", access},
               {"refreshToken", refresh},
               {"expiresIn", AuthConstants::AccessTokenExpiresIn}});
}

// Gives no value when nobody has the id. Auth and GetBanInfo use this to find an account,
// ChangeGuestToNormal to check that an id is still free.
std::optional<int64_t> UserByPlatformId(Context& c, const std::string& platformUserId) {
  return c.Int("SELECT id FROM users WHERE platform_user_id = ?", {platformUserId});
}

// The row matches only when the flag is set, so an id without a user row counts as not banned.
bool Banned(Context& c, int64_t userId) {
  return c.Int("SELECT 1 FROM users WHERE id = ? AND banned = 1", {userId}).has_value();
}

// The refresh grant needs an existing account, while the platform grant creates one on first
// sign-in. Both paths check the ban before they issue tokens.
Reply Auth(Context& c) {
  std::string grantType = c.in.Text("grantType");
  std::string platformUserId = c.in.Text("platformUserId");
  bool guest = c.in.Flag("guest");
  if (platformUserId.empty()) return Error(400, "PLATFORM_USER_ID_REQUIRED");
  std::optional<int64_t> user = UserByPlatformId(c, platformUserId);
  if (grantType == GrantTypes::RefreshToken) {
    // The stored refresh token proves the account; it is used up by this sign-in.
    std::string refreshToken = c.in.Text("refreshToken");
    if (!user || refreshToken.empty()) return Error(401, "INVALID_REFRESH_TOKEN");
    // The token must belong to the user found by platformUserId and be of kind 'refresh'. An
    // access token sits in the same table but is refused here.
    if (!c.Int("SELECT 1 FROM tokens WHERE token_hash = ? AND user_id = ? AND kind = 'refresh' "
               "AND expire_time > ?",
               {TokenHash(refreshToken), *user, c.now}))
      return Error(401, "INVALID_REFRESH_TOKEN");
    if (Banned(c, *user)) return Error(403, "BANNED");
    // Only the presented token is removed, so refresh tokens from other sign-ins keep working.
    // This comes after the ban check, so a banned user's token is not used up.
    c.Exec("DELETE FROM tokens WHERE token_hash = ?", {TokenHash(refreshToken)});
    return IssueTokens(c, *user);
  }
  if (grantType != GrantTypes::PlatformAuthCode) return Error(400, "UNKNOWN_GRANT_TYPE");
  // A platform sign-in needs its id token; the stand-in cannot verify it with the platform.
  if (!guest && c.in.Text("platformIdToken").empty()) return Error(401, "PLATFORM_TOKEN_REQUIRED");
  // The silver, garnet, command power and tickets are written with the new row. Both last-use
  // times start at now.
  if (!user) {
    user = c.Insert(
        "INSERT INTO users (platform, platform_user_id, email, guest, silver, free_garnet, "
        "command_power, last_use_command_power_time, arena_ticket_count, "
        "last_use_arena_ticket_time, join_time, last_play_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {c.in.Text("platform"), platformUserId, c.in.Text("email"), guest, START_SILVER,
         START_FREE_GARNET, START_COMMAND_POWER, c.now, START_ARENA_TICKETS, c.now, c.now, c.now});
    // AddItem is given no user id, so the context must point at the new row before items are added
    // or the seed account is applied.
    c.userId = *user;
    c.AddItem(START_BATTLE_REPORT, START_BATTLE_REPORTS);
    // The seed is applied only when the account is created; a returning user's data is not touched
    // by it.
    if (const std::optional<json>& seed = c.service.options().seedAccount)
      ApplySeedAccount(c, *seed);
  }
  if (Banned(c, *user)) return Error(403, "BANNED");
  return IssueTokens(c, *user);
}

Reply GetBanInfo(Context& c) {
  // A request without the parameter is looked up with an empty id, which avoids reading through
  // the end iterator.
  auto it = c.call.query.find("platformUserId");
  std::optional<int64_t> user =
      UserByPlatformId(c, it == c.call.query.end() ? std::string() : it->second);
  if (!user) return Error(404, "NOT_FOUND");
  json info;
  c.Each("SELECT ban_days, ban_reason FROM users WHERE id = ?", {*user}, [&](const Row& r) {
    info = {{"banDays", r.Int(0)}, {"banReason", r.Text(1)}};
  });
  return Json(info);
}

// The user row keeps its id and only its identity columns change, so data stored under that id
// stays with the player.
Reply ChangeGuestToNormal(Context& c) {
  std::string guestId = c.in.Text("platformUserId");
  std::string newId = c.in.Text("newPlatformUserId");
  // The signed-in user must still be a guest and must name their own current id. After a
  // successful change guest is 0, so repeating the request gives this error.
  if (!c.Int("SELECT 1 FROM users WHERE id = ? AND guest = 1 AND platform_user_id = ?",
             {c.userId, guestId}))
    return Error(400, "NOT_A_GUEST_ACCOUNT");
  if (newId.empty() || c.in.Text("newPlatformIdToken").empty())
    return Error(400, "PLATFORM_TOKEN_REQUIRED");
  if (UserByPlatformId(c, newId)) return Error(403, "ACCOUNT_ALREADY_LINKED");
  c.Exec("UPDATE users SET platform = ?, platform_user_id = ?, email = ?, guest = 0 WHERE id = ?",
         {c.in.Text("newPlatform"), newId, c.in.Text("newEmail"), c.userId});
  // The guest's refresh tokens belong to the old identity.
  c.Exec("DELETE FROM tokens WHERE user_id = ? AND kind = 'refresh'", {c.userId});
  // This must follow the delete above, which would otherwise remove the new refresh token too.
  // Access tokens issued earlier are left to expire.
  return IssueTokens(c, c.userId);
}

Reply ChangeName(Context& c) {
  std::string name = c.in.Name("name");
  // Checked before the update, so a refused name leaves the current one in place.
  if (name.empty()) return Error(400, "INVALID_NAME");
  c.Exec("UPDATE users SET name = ? WHERE id = ?", {name, c.userId});
  return Text("");
}

Reply SetProfileImage(Context& c) {
  c.Exec("UPDATE users SET profile_image_index = ? WHERE id = ?",
         {int64_t{c.in.Unsigned("profileImageIndex")}, c.userId});
  return Text("");
}

// Repeating this request changes nothing further, so it needs no check like the one in
// DoneStoreTutorial.
Reply DoneTutorial(Context& c) {
  c.Exec("UPDATE users SET done_tutorial = 1 WHERE id = ?", {c.userId});
  return Text("");
}

Reply DoneStoreTutorial(Context& c) {
  // This flag guards the gift below: once it is set, a second request stops here and creates no
  // second maid.
  if (c.Int("SELECT 1 FROM users WHERE id = ? AND done_store_tutorial = 1", {c.userId}))
    return Error(400, "ALREADY_DONE");
  c.Exec("UPDATE users SET done_store_tutorial = 1 WHERE id = ?", {c.userId});
  return Json(c.NewMaid(c.service.options().tutorialMaid));
}

// The ids are collected first and the users are built after the query has ended. Equal ranks are
// ordered by id, so ids 8 and 5 sharing rank 3 come out as 5, then 8.
Reply ArenaRank(Context& c) {
  json users = json::array();
  std::vector<int64_t> ids;
  // The whole board, best first (the lobby lists at most 200 of it); bounded all the same.
  c.Each("SELECT id FROM users WHERE unranked = 0 ORDER BY rank, id LIMIT 1000", {},
         [&](const Row& r) { ids.push_back(r.Int(0)); });
  for (int64_t id : ids) users.push_back(UserJson(c, id, id == c.userId));
  return Json(users);
}

Reply AddPushToken(Context& c) {
  std::string token = c.in.Text("token");
  if (token.empty()) return Error(400, "INVALID_TOKEN");
  // With OR IGNORE, a row that would break a uniqueness constraint is skipped without an error,
  // and the request still succeeds. Only the hash of the token is stored.
  c.Exec("INSERT OR IGNORE INTO push_keys (user_id, token_hash) VALUES (?, ?)",
         {c.userId, TokenHash(token)});
  return Text("");
}

Reply GetArenaInfo(Context& c) {
  json info;
  c.Each("SELECT arena_point, rank, best_rank FROM users WHERE id = ?", {c.userId},
         [&](const Row& r) {
           info = {{"arenaPoint", r.Int(0)}, {"rank", r.Int(1)}, {"bestRank", r.Int(2)}};
         });
  return Json(info);
}

}  // namespace

// The two routes passed false have handlers that find the user from platformUserId. The other
// handlers read c.userId, so it must be set before they run.
void AddUserRoutes(Service& s) {
  s.Add("POST", "User", "Auth", Auth, false);
  s.Add("GET", "User", "GetBanInfo", GetBanInfo, false);
  s.Add("PUT", "User", "ChangeGuestToNormal", ChangeGuestToNormal);
  s.Add("PUT", "User", "ChangeName", ChangeName);
  s.Add("PUT", "User", "SetProfileImage", SetProfileImage);
  s.Add("PUT", "User", "DoneTutorial", DoneTutorial);
  s.Add("PUT", "User", "DoneStoreTutorial", DoneStoreTutorial);
  s.Add("GET", "User", "ArenaRank", ArenaRank);
  // No weekly evaluation here: last week's ranking is the current one.
  s.Add("GET", "User", "LastArenaRank", ArenaRank);
  s.Add("POST", "User", "AddPushToken", AddPushToken);
  s.Add("GET", "User", "GetArenaInfo", GetArenaInfo);
}

}  // namespace devserver
