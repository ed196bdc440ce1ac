// BattleController, ArenaController and ObeliskController: battles of the three modes. The
// stand-in keeps every battle log it is sent (valid or not), scores it with the client's own
// checker and stores the score beside the client's; it checks that an end follows a start, and
// refuses nothing for its score. An arena fight takes one arena ticket at its start. A story clear
// pays what the client's result screen adds: the stage record's silver and player EXP, four garnets
// for each star above the best so far, and one intimacy to each maid of the squad (at most 100).
#include <algorithm>
#include <cctype>
#include <optional>

#include "data/logics/ArenaTicketCalculator.h"
#include "data/logics/battle/BattleInspector.h"
#include "data/staticdata/StageStaticData.h"
#include "devserver/Records.h"
#include "engine/assets/Asset.h"
#include "engine/assets/DateTime.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"

namespace devserver {
namespace {

constexpr int64_t ARENA_WIN_POINTS = 20;
constexpr int64_t ARENA_LOSS_POINTS = 10;
namespace checker = Vestrel::Common::Logics::Battle;

// The chips a log may name, as the client's checker reads them: the caller's, then in the arena
// those the opponent's team wears.
std::vector<checker::Chip> ChipsOf(Context& c, std::optional<int64_t> opponentId) {
  json chips = ChipList(c, "user_id = ?", {c.userId});
  if (opponentId) {
    json worn = ChipList(c,
                         "id IN (SELECT chip_id FROM maid_chips WHERE maid_id IN "
                         "(SELECT maid_id FROM arena_maids WHERE user_id = ?))",
                         {*opponentId});
    for (json& chip : worn) chips.push_back(std::move(chip));
  }
  return engine::FromJsonValue<std::vector<checker::Chip>>(chips).valueOr({});
}

// The score of a log as the client's checker gives it; a body that is no battle log scores 100,
// as no log does.
int64_t Score(Context& c, const char* mode, const json& log, std::optional<int64_t> opponentId) {
  engine::Result<checker::BattleLog> read = engine::FromJsonValue<checker::BattleLog>(log);
  const checker::BattleLog* battleLog = read ? &read.value() : nullptr;
  const checker::InspectorTables& tables = c.service.checkerTables();
  std::vector<checker::Chip> chips = ChipsOf(c, opponentId);
  // The messages name what looked wrong; the stand-in keeps only the score.
  if (std::string_view(mode) == "obelisk")
    return checker::ObeliskInspector(tables, {}).Inspect(battleLog, std::move(chips));
  return checker::BattleInspector(tables, {}).Inspect(battleLog, std::move(chips));
}

// Keeps and scores the body's battle log; 0 when the body has none. `opponentId`: the arena
// opponent whose team's chips the log may name.
int64_t KeepLog(Context& c, const char* mode, const std::string& target, bool valid,
                std::optional<int64_t> opponentId = std::nullopt) {
  const json* log = c.in.Object("battleLog");
  if (!log) return 0;
  return c.Insert(
      "INSERT INTO battle_logs (user_id, mode, target, valid, inspect_point, log, record_time, "
      "score) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {c.userId, std::string(mode), target, valid, int64_t{c.in.Int("inspectPoint")}, log->dump(),
       c.now, Score(c, mode, *log, opponentId)});
}

bool OwnsAll(Context& c, const std::vector<int64_t>& maidIds) {
  for (int64_t id : maidIds)
    if (!c.Owns("maids", id)) return false;
  return true;
}

// Grants the options' battle drop; its rewards name the battle's log.
json Drop(Context& c, int64_t logId) {
  json rewards = json::array();
  for (const PackageContent& drop : c.service.options().battleDrop) {
    const int64_t id = c.Grant(drop.category, drop.type, drop.count);
    rewards.push_back(
        RewardJson(drop.category, drop.type, drop.count, {{"id", logId}, {"rewardId", id}}));
  }
  return rewards;
}

// ---- story battles

Reply BattleStart(Context& c) {
  std::string stageId = c.in.Text("stageId");
  if (stageId.empty()) return Error(400, "INVALID_STAGE");
  c.Exec(
      "INSERT INTO battles (user_id, stage_id, first_battle_time, start_time) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (user_id, stage_id) DO UPDATE SET start_time = excluded.start_time",
      {c.userId, stageId, c.now, c.now});
  return Text("");
}

constexpr const char* STAGE_RECORDS = "TextAssets/JSON ScriptableObjects/Stages/";
constexpr int64_t GARNETS_PER_NEW_STAR = 4;
constexpr int64_t MAX_INTIMACY = 100;

// The exported record of a stage ("2-1"); none for a name that is no plain record name (it comes
// from the caller and names a resource path) or has no record.
std::optional<Vestrel::Common::StaticData::StageStaticData> StageRecord(const std::string& id) {
  if (id.empty() || id.size() > 32 || !std::all_of(id.begin(), id.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-';
      }))
    return std::nullopt;
  engine::Result<engine::TextAsset*> text =
      engine::Resources::Load<engine::TextAsset>(STAGE_RECORDS + id);
  if (!text || !text.value()) return std::nullopt;
  auto record = engine::FromJson<Vestrel::Common::StaticData::StageStaticData>(text.value()->text(),
                                                                               STAGE_RECORDS + id);
  if (!record) return std::nullopt;
  return record.value();
}

Reply BattleEnd(Context& c) {
  std::string stageId = c.in.Text("stageId");
  uint32_t star = c.in.Unsigned("star");
  if (star > 3) return Error(400, "INVALID_STAR");
  if (!OwnsAll(c, c.in.IdList("maidIds"))) return Error(400, "INVALID_MAID");
  if (!c.Int("SELECT 1 FROM battles WHERE user_id = ? AND stage_id = ? AND start_time IS NOT NULL",
             {c.userId, stageId}))
    return Error(400, "BATTLE_NOT_STARTED");
  int64_t logId = KeepLog(c, "story", stageId, true);
  if (!logId) return Error(400, "BATTLE_LOG_REQUIRED");
  const int64_t best =
      c.Int("SELECT best_star FROM battles WHERE user_id = ? AND stage_id = ?", {c.userId, stageId})
          .value_or(0);
  if (int64_t{star} > best) c.AddFreeGarnet((int64_t{star} - best) * GARNETS_PER_NEW_STAR);
  if (auto record = StageRecord(stageId)) {
    c.AddSilver(record->SilverEarned);
    c.Exec("UPDATE users SET exp = exp + ? WHERE id = ?",
           {int64_t{record->PlayerExpEarned}, c.userId});
  }
  for (int64_t maid : c.in.IdList("maidIds"))
    c.Exec("UPDATE maids SET intimacy = MIN(intimacy + 1, ?) WHERE id = ?", {MAX_INTIMACY, maid});
  c.Exec(
      "UPDATE battles SET best_star = MAX(best_star, ?), cleared = 1, last_battle_time = ?, "
      "start_time = NULL WHERE user_id = ? AND stage_id = ?",
      {int64_t{star}, c.now, c.userId, stageId});
  return Json({{"rewards", Drop(c, logId)}});
}

Reply BattleNotValid(Context& c) {
  std::string stageId = c.in.Text("stageId");
  if (!KeepLog(c, "story", stageId, false)) return Error(400, "BATTLE_LOG_REQUIRED");
  c.Exec("UPDATE battles SET start_time = NULL WHERE user_id = ? AND stage_id = ?",
         {c.userId, stageId});
  return Text("");
}

// ---- arena

struct TeamMaid {
  int64_t maidId;
  double x, y;
};
TeamMaid ReadTeamMaid(Fields& f) { return {f.Id("maidId"), f.Number("x"), f.Number("y")}; }

// The opponent's side of an arena battle: the player, the team and the chips the team wears.
json Opponent(Context& c, int64_t userId, const char* userKey, const char* arenaKey,
              const char* maidsKey, const char* chipsKey) {
  const char* teamMaids = "id IN (SELECT maid_id FROM arena_maids WHERE user_id = ?)";
  return {{userKey, UserJson(c, userId, userId == c.userId)},
          {arenaKey, ArenaJson(c, userId)},
          {maidsKey, MaidList(c, teamMaids, {userId})},
          {chipsKey, PossessionChipList(c,
                                        "id IN (SELECT chip_id FROM maid_chips WHERE maid_id IN "
                                        "(SELECT maid_id FROM arena_maids WHERE user_id = ?))",
                                        {userId})}};
}

// Takes the ticket a fight costs, as the client's wallet does when the fight starts: the stored
// count regenerated to now by the shared rule, one less, counted from now. False when none is
// left.
bool SpendArenaTicket(Context& c) {
  using VestrelServer::Common::Logics::ArenaTicketCalculator;
  int64_t stored = 0;
  std::optional<int64_t> lastUse;
  c.Each("SELECT arena_ticket_count, last_use_arena_ticket_time FROM users WHERE id = ?",
         {c.userId}, [&](const Row& r) {
           stored = r.Int(0);
           lastUse = r.OptionalInt(1);
         });
  auto at = [](int64_t unixMs) {
    return engine::DateTime::Parse(TimeValue(unixMs).get<std::string>()).valueOr({});
  };
  const auto count = static_cast<uint32_t>(std::clamp<int64_t>(stored, 0, UINT32_MAX));
  const int64_t current =
      lastUse ? ArenaTicketCalculator::GetCurrentArenaTicketCount(count, at(*lastUse), at(c.now))
              : count;
  if (current < 1) return false;
  c.Exec("UPDATE users SET arena_ticket_count = ?, last_use_arena_ticket_time = ? WHERE id = ?",
         {current - 1, c.now, c.userId});
  return true;
}

Reply ArenaStart(Context& c) {
  std::vector<TeamMaid> team = c.in.List<TeamMaid>("arenaMaids", ReadTeamMaid);
  if (!c.in.ok()) return Error(400, c.in.error());
  if (team.empty()) return Error(400, "EMPTY_TEAM");
  for (const TeamMaid& m : team)
    if (!c.Owns("maids", m.maidId)) return Error(400, "INVALID_MAID");
  if (!SpendArenaTicket(c)) return Error(400, "NOT_ENOUGH_ARENA_TICKET");
  // The team that fought last is the one others meet.
  c.Exec("DELETE FROM arena_maids WHERE user_id = ?", {c.userId});
  for (const TeamMaid& m : team)
    c.Exec("INSERT INTO arena_maids (user_id, maid_id, x, y) VALUES (?, ?, ?, ?)",
           {c.userId, m.maidId, m.x, m.y});
  // The nearest other player in points who has a team; alone on the server, the player meets
  // their own team.
  int64_t opponent =
      c.Int(
           "SELECT u.id FROM users AS u, users AS me WHERE me.id = ? AND u.id <> me.id AND "
           "u.banned = 0 AND EXISTS (SELECT 1 FROM arena_maids WHERE user_id = u.id) "
           "ORDER BY ABS(u.arena_point - me.arena_point), u.id LIMIT 1",
           {c.userId})
          .value_or(c.userId);
  c.Exec(
      "INSERT INTO arenas (user_id, start_time, pending_opponent_id) VALUES (?, ?, ?) "
      "ON CONFLICT (user_id) DO UPDATE SET pending_opponent_id = excluded.pending_opponent_id",
      {c.userId, c.now, opponent});
  return Json(Opponent(c, opponent, "opponent", "opponentArena", "opponentMaids", "opponentChips"));
}

Reply ArenaFinish(Context& c, bool surrender) {
  int64_t opponentId = c.in.Id("opponentId");
  bool win = !surrender && c.in.Flag("isWin");
  std::optional<int64_t> pending =
      c.Int("SELECT pending_opponent_id FROM arenas WHERE user_id = ?", {c.userId});
  if (!pending || *pending != opponentId) return Error(400, "ARENA_NOT_STARTED");
  if (!KeepLog(c, "arena", std::to_string(opponentId), true, opponentId))
    return Error(400, "BATTLE_LOG_REQUIRED");
  int64_t points = c.Int("SELECT arena_point FROM users WHERE id = ?", {c.userId}).value_or(0);
  int64_t diff = win ? ARENA_WIN_POINTS : -std::min(ARENA_LOSS_POINTS, points);
  c.Exec(
      "UPDATE users SET last_arena_point = arena_point, arena_point = arena_point + ?, "
      "unranked = 0 WHERE id = ?",
      {diff, c.userId});
  c.RankArenaPlayers();
  c.Exec("UPDATE arenas SET pending_opponent_id = NULL, last_arena_time = ? WHERE user_id = ?",
         {c.now, c.userId});
  std::string name, opponentName;
  int64_t rank = 0, opponentPoints = 0, opponentRank = 0;
  c.Each("SELECT name, rank FROM users WHERE id = ?", {c.userId}, [&](const Row& r) {
    name = r.Text(0);
    rank = r.Int(1);
  });
  c.Each("SELECT name, arena_point, rank FROM users WHERE id = ?", {opponentId}, [&](const Row& r) {
    opponentName = r.Text(0);
    opponentPoints = r.Int(1);
    opponentRank = r.Int(2);
  });
  c.Exec(
      "INSERT INTO arena_records (attacker_id, name, arena_point, rank, arena_point_diff, "
      "opponent_id, opponent_name, opponent_arena_point, opponent_rank, "
      "opponent_arena_point_diff, record_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
      {c.userId, name, points + diff, rank, diff < 0 ? -diff : diff, opponentId, opponentName,
       opponentPoints, opponentRank, c.now});
  return Json({{"arenaPoint", points + diff}, {"arenaPointDiff", diff}, {"rank", rank}});
}

Reply ArenaEnd(Context& c) { return ArenaFinish(c, false); }
Reply ArenaSurrender(Context& c) { return ArenaFinish(c, true); }

Reply ArenaNotValid(Context& c) {
  std::optional<int64_t> pending =
      c.Int("SELECT pending_opponent_id FROM arenas WHERE user_id = ?", {c.userId});
  if (!KeepLog(c, "arena", "", false, pending)) return Error(400, "BATTLE_LOG_REQUIRED");
  c.Exec("UPDATE arenas SET pending_opponent_id = NULL WHERE user_id = ?", {c.userId});
  return Text("");
}

Reply ArenaUser(Context& c) {
  auto it = c.call.query.find("userId");
  std::string text = it == c.call.query.end() ? std::string() : it->second;
  char* end = nullptr;
  long long userId = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return Error(400, "INVALID_USER_ID");
  if (!c.Int("SELECT 1 FROM users WHERE id = ?", {static_cast<int64_t>(userId)}))
    return Error(404, "NOT_FOUND");
  return Json(Opponent(c, userId, "user", "arena", "maids", "chips"));
}

Reply ArenaRecords(Context& c) {
  json records = json::array();
  c.Each(
      "SELECT id, attacker_id, name, arena_point, rank, arena_point_diff, opponent_id, "
      "opponent_name, opponent_arena_point, opponent_rank, opponent_arena_point_diff, "
      "record_time FROM arena_records WHERE attacker_id = ? OR opponent_id = ? ORDER BY id DESC",
      {c.userId, c.userId}, [&](const Row& r) {
        records.push_back({{"id", r.Int(0)},
                           {"attackerId", r.Int(1)},
                           {"name", r.Text(2)},
                           {"arenaPoint", r.Int(3)},
                           {"rank", r.Int(4)},
                           {"arenaPointDiff", r.Int(5)},
                           {"opponentId", r.Int(6)},
                           {"opponentName", r.Text(7)},
                           {"opponentArenaPoint", r.Int(8)},
                           {"opponentRank", r.Int(9)},
                           {"opponentArenaPointDiff", r.Int(10)},
                           {"recordTime", TimeValue(r.Int(11))}});
      });
  return Json(records);
}

// ---- obelisk

Reply ObeliskStart(Context& c) {
  uint32_t floor = c.in.Unsigned("floor");
  std::optional<int64_t> reached =
      c.Int("SELECT obelisk_floor FROM users WHERE id = ?", {c.userId});
  if (floor > MAX_OBELISK_FLOOR || !reached || floor > *reached) return Error(400, "FLOOR_LOCKED");
  if (!OwnsAll(c, c.in.IdList("maidIds"))) return Error(400, "INVALID_MAID");
  c.Exec(
      "INSERT INTO obelisk_runs (user_id, floor, chamber) VALUES (?, ?, ?) "
      "ON CONFLICT (user_id) DO UPDATE SET floor = excluded.floor, chamber = excluded.chamber",
      {c.userId, int64_t{floor}, int64_t{c.in.Unsigned("chamber")}});
  return Text("");
}

Reply ObeliskEnd(Context& c) {
  uint32_t floor = c.in.Unsigned("floor");
  uint32_t chamber = c.in.Unsigned("chamber");
  int64_t keeper = c.in.Id("keeperMaidId");
  if (!c.Int("SELECT 1 FROM obelisk_runs WHERE user_id = ? AND floor = ? AND chamber = ?",
             {c.userId, int64_t{floor}, int64_t{chamber}}))
    return Error(400, "OBELISK_NOT_STARTED");
  if (keeper && !c.Owns("maids", keeper)) return Error(400, "INVALID_MAID");
  int64_t logId = KeepLog(c, "obelisk", std::to_string(floor), true);
  if (!logId) return Error(400, "BATTLE_LOG_REQUIRED");
  c.Exec("DELETE FROM obelisk_runs WHERE user_id = ?", {c.userId});
  c.Exec("UPDATE users SET obelisk_floor = obelisk_floor + 1 WHERE id = ? AND obelisk_floor = ?",
         {c.userId, int64_t{floor}});
  if (keeper)
    c.Exec(
        "INSERT INTO obelisk_keepers (user_id, floor, maid_id) VALUES (?, ?, ?) "
        "ON CONFLICT (user_id, floor) DO UPDATE SET maid_id = excluded.maid_id",
        {c.userId, int64_t{floor}, keeper});
  return Json({{"rewards", Drop(c, logId)}});
}

Reply ObeliskNotValid(Context& c) {
  if (!KeepLog(c, "obelisk", std::to_string(c.in.Unsigned("floor")), false))
    return Error(400, "BATTLE_LOG_REQUIRED");
  c.Exec("DELETE FROM obelisk_runs WHERE user_id = ?", {c.userId});
  return Text("");
}

}  // namespace

void AddBattleRoutes(Service& s) {
  s.Add("POST", "Battle", "Start", BattleStart);
  s.Add("POST", "Battle", "End", BattleEnd);
  s.Add("POST", "Battle", "SaveBattleNotValidLog", BattleNotValid);
  s.Add("POST", "Arena", "Start", ArenaStart);
  s.Add("POST", "Arena", "End", ArenaEnd);
  s.Add("POST", "Arena", "Surrender", ArenaSurrender);
  s.Add("POST", "Arena", "SaveArenaNotValidLog", ArenaNotValid);
  s.Add("GET", "Arena", "ArenaUser", ArenaUser);
  s.Add("GET", "Arena", "ArenaRecords", ArenaRecords);
  s.Add("POST", "Obelisk", "Start", ObeliskStart);
  s.Add("POST", "Obelisk", "End", ObeliskEnd);
  s.Add("POST", "Obelisk", "SaveObeliskNotValidLog", ObeliskNotValid);
}

}  // namespace devserver
