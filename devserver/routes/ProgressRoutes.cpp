// QuestController, DispatchController, MailController and CouponController. A quest and a
// dispatch pay the rewards of their exported records (the compiled-in static data the client
// carries, so the rewards the quest and dispatch screens show are the ones granted); a quest
// without a record, and a dispatch without one, pay a fixed amount of silver. A dispatch may be
// collected at any time.
#include <algorithm>
#include <cctype>
#include <optional>

#include "data/staticdata/DispatchStaticData.h"
#include "data/staticdata/QuestStaticData.h"
#include "devserver/Records.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"

namespace devserver {
namespace {

constexpr int64_t QUEST_REWARD_SILVER = 100;
constexpr int64_t DISPATCH_REWARD_SILVER = 500;
constexpr int64_t DAY_MS = int64_t{24} * 3600 * 1000;

constexpr const char* QUEST_RECORDS = "TextAssets/JSON ScriptableObjects/Quests/";
constexpr const char* DISPATCH_RECORDS = "TextAssets/JSON ScriptableObjects/Dispatches/";

// The exported record `folder` + `name`; none for a name that is no plain record name (it comes
// from the caller and names a resource path) or that has no readable record.
template <typename Record>
std::optional<Record> ExportedRecord(const char* folder, const std::string& name) {
  if (name.empty() || name.size() > 64 ||
      !std::all_of(name.begin(), name.end(),
                   [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; }))
    return std::nullopt;
  const std::string path = folder + name;
  engine::Result<engine::TextAsset*> text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text || !text.value()) return std::nullopt;
  engine::Result<Record> record = engine::FromJson<Record>(text.value()->text(), path);
  if (!record) return std::nullopt;
  return std::move(record.value());
}

// ---- quests

// The reward of a quest's exported record, when it has one.
std::optional<Vestrel::Common::Reward> QuestRecordReward(const std::string& type) {
  auto record = ExportedRecord<Vestrel::Common::StaticData::QuestStaticData>(QUEST_RECORDS, type);
  if (!record || !record->Reward || record->Reward->Count == 0 || !record->Reward->Category)
    return std::nullopt;
  return record->Reward;
}

Reply Done(Context& c) {
  for (const std::string& type : c.in.TextList("types")) {
    if (type.empty()) continue;  // the client's lists may hold empty entries
    c.Exec(
        "INSERT INTO quests (user_id, type, done_count) VALUES (?, ?, 1) "
        "ON CONFLICT (user_id, type) DO UPDATE SET done_count = done_count + 1",
        {c.userId, type});
  }
  return Text("");
}

Reply QuestReward(Context& c) {
  std::string type = c.in.Text("type");
  std::optional<int64_t> taken =
      c.Int("SELECT reward_taken FROM quests WHERE user_id = ? AND type = ? AND done_count > 0",
            {c.userId, type});
  if (!taken) return Error(400, "QUEST_NOT_DONE");
  if (*taken) return Error(400, "REWARD_TAKEN");
  c.Exec("UPDATE quests SET reward_taken = 1 WHERE user_id = ? AND type = ?", {c.userId, type});
  if (std::optional<Vestrel::Common::Reward> reward = QuestRecordReward(type)) {
    int64_t id = c.Grant(*reward->Category, reward->Type, reward->Count);
    return Json(RewardJson(*reward->Category, reward->Type, reward->Count, {{"rewardId", id}}));
  }
  c.AddSilver(QUEST_REWARD_SILVER);
  return Json(RewardJson("Silver", "MONEYITEM_SILVER", QUEST_REWARD_SILVER, {{"rewardId", 0}}));
}

// ---- dispatches

Reply DispatchStart(Context& c) {
  std::string type = c.in.Text("type");
  std::vector<int64_t> maidIds = c.in.IdList("maidIds");
  if (type.empty() || maidIds.empty()) return Error(400, "INVALID_DISPATCH");
  // Restarting a mission replaces it; its maids are free again first.
  c.Exec("DELETE FROM dispatches WHERE user_id = ? AND type = ?", {c.userId, type});
  for (int64_t id : maidIds) {
    if (!c.Owns("maids", id)) return Error(400, "INVALID_MAID");
    if (c.Int("SELECT 1 FROM dispatch_maids WHERE maid_id = ?", {id}))
      return Error(400, "MAID_BUSY");
  }
  int64_t dispatch = c.Insert("INSERT INTO dispatches (user_id, type, start_time) VALUES (?, ?, ?)",
                              {c.userId, type, c.now});
  for (int64_t id : maidIds)
    c.Exec("INSERT INTO dispatch_maids (dispatch_id, maid_id) VALUES (?, ?)", {dispatch, id});
  return Text("");
}

Reply DispatchReward(Context& c) {
  std::string type = c.in.Text("type");
  if (!c.Int("SELECT 1 FROM dispatches WHERE user_id = ? AND type = ?", {c.userId, type}))
    return Error(400, "DISPATCH_NOT_RUNNING");
  c.Exec("DELETE FROM dispatches WHERE user_id = ? AND type = ?", {c.userId, type});
  auto record =
      ExportedRecord<Vestrel::Common::StaticData::DispatchStaticData>(DISPATCH_RECORDS, type);
  if (!record) {
    c.AddSilver(DISPATCH_REWARD_SILVER);
    return Json(json::array(
        {RewardJson("Silver", "MONEYITEM_SILVER", DISPATCH_REWARD_SILVER, {{"rewardId", 0}})}));
  }
  // Each of the mission's rewards, in the record's order, with its chance.
  json rewards = json::array();
  for (const Vestrel::Common::StaticData::StageItemData& reward : record->Rewards) {
    if (reward.itemType.empty() || reward.quantity <= 0) continue;
    if (reward.probability < 1 &&
        !(static_cast<double>(c.service.Pick(1000000)) < reward.probability * 1e6))
      continue;
    const std::string& key = reward.itemType;
    const std::string category = key == "MONEYITEM_SILVER"    ? "Silver"
                                 : key == "MONEYITEM_GARNET"  ? "Garnet"
                                 : key.rfind("CHIP_", 0) == 0 ? "Chip"
                                                              : "Item";
    int64_t id = c.Grant(category, key, reward.quantity);
    rewards.push_back(RewardJson(category, key, reward.quantity, {{"rewardId", id}}));
  }
  return Json(rewards);
}

// ---- mail

// Mail the caller may still take: addressed to them or to all, not taken, not expired.
const char* const OPEN_MAIL =
    "(to_all = 1 OR user_id = ?) AND NOT EXISTS (SELECT 1 FROM mail_taken WHERE "
    "mail_taken.mail_id = mails.id AND mail_taken.user_id = ?) AND (duration IS NULL OR "
    "send_time + duration * ? > ?)";

Reply Box(Context& c) {
  json mails = json::array();
  c.Each(std::string("SELECT id, title, content, to_all, user_id, send_time, duration FROM mails "
                     "WHERE ") +
             OPEN_MAIL + " ORDER BY id DESC",
         {c.userId, c.userId, DAY_MS, c.now}, [&](const Row& r) {
           mails.push_back({{"id", r.Int(0)},
                            {"title", r.Text(1)},
                            {"content", r.Text(2)},
                            {"toAll", r.Int(3) != 0},
                            {"userId", r.IsNull(4) ? json(nullptr) : json(r.Int(4))},
                            {"rewards", json::array()},
                            {"sendTime", TimeValue(r.Int(5))},
                            {"duration", r.IsNull(6) ? json(nullptr) : json(r.Int(6))}});
         });
  for (json& mail : mails) {
    c.Each(
        "SELECT id, category, type, count FROM mail_rewards WHERE mail_id = ? ORDER BY id",
        {mail["id"].get<int64_t>()}, [&](const Row& r) {
          mail["rewards"].push_back(RewardJson(r.Text(1), r.Text(2), r.Int(3), {{"id", r.Int(0)}}));
        });
  }
  return Json(mails);
}

// Grants every reward of a list of (category, type, count) rows.
json GrantAll(Context& c, const std::vector<std::tuple<std::string, std::string, int64_t>>& rows) {
  json rewards = json::array();
  for (const auto& [category, type, count] : rows)
    rewards.push_back(
        RewardJson(category, type, count, {{"rewardId", c.Grant(category, type, count)}}));
  return rewards;
}

Reply MailReward(Context& c) {
  int64_t mailId = c.in.Id("mailId");
  if (!c.Int(std::string("SELECT 1 FROM mails WHERE id = ? AND ") + OPEN_MAIL,
             {mailId, c.userId, c.userId, DAY_MS, c.now}))
    return Error(400, "MAIL_NOT_FOUND");
  c.Exec("INSERT INTO mail_taken (mail_id, user_id) VALUES (?, ?)", {mailId, c.userId});
  std::vector<std::tuple<std::string, std::string, int64_t>> rows;
  c.Each("SELECT category, type, count FROM mail_rewards WHERE mail_id = ? ORDER BY id", {mailId},
         [&](const Row& r) { rows.emplace_back(r.Text(0), r.Text(1), r.Int(2)); });
  return Json({{"rewards", GrantAll(c, rows)}});
}

// ---- coupons

Reply CouponReward(Context& c) {
  std::string code = c.in.Text("code");
  std::vector<std::tuple<std::string, std::string, int64_t>> rows;
  c.Each("SELECT category, type, count FROM coupons WHERE code = ?", {code},
         [&](const Row& r) { rows.emplace_back(r.Text(0), r.Text(1), r.Int(2)); });
  if (rows.empty()) return Error(400, "INVALID_COUPON");
  if (c.Int("SELECT 1 FROM coupon_taken WHERE code = ? AND user_id = ?", {code, c.userId}))
    return Error(400, "COUPON_USED");
  c.Exec("INSERT INTO coupon_taken (code, user_id) VALUES (?, ?)", {code, c.userId});
  return Json({{"rewards", GrantAll(c, rows)}});
}

}  // namespace

void AddProgressRoutes(Service& s) {
  s.Add("POST", "Quest", "Done", Done);
  s.Add("POST", "Quest", "Reward", QuestReward);
  s.Add("POST", "Dispatch", "Start", DispatchStart);
  s.Add("POST", "Dispatch", "Reward", DispatchReward);
  s.Add("GET", "Mail", "Box", Box);
  s.Add("POST", "Mail", "Reward", MailReward);
  s.Add("POST", "Coupon", "Reward", CouponReward);
}

}  // namespace devserver
