/*
 * Translates game events and arena tiers into quest ids, and keeps a local count for each quest. A
 * raise first collects the ids still open, then fires the shared event, whose listeners add the
 * counts and refresh the dots, and then starts the server request. The progress maps hold the
 * counts while the static records hold the maxima, so nearly every answer combines the two. The
 * event and the server hooks live in one process-wide state, apart from the keeper, which is
 * replaced with each snapshot.
 */
#include "client/state/QuestManager.h"

#include <algorithm>
#include <unordered_map>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/QuestController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "lobby/RedDotManager.h"

namespace Vestrel::Client {

namespace {

using EventTable = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// Which quests each game event advances, in order.
const EventTable& EventQuests() {
  // Built once, on the first call. Its views point at string literals, so they stay valid; keys or
  // ids made at run time would dangle. One id may stand under several events, as
  // DISPATCH_ONCE_GUIDE does.
  static const EventTable table = [] {
    EventTable t = {
        {"stageClear",
         {"ClearFiveStages", "ClearThirtyStages", "WIN_10_STAGE_ACHIEVEMENT",
          "WIN_50_STAGE_ACHIEVEMENT", "WIN_100_STAGE_ACHIEVEMENT", "WIN_500_STAGE_ACHIEVEMENT",
          "WIN_1000_STAGE_ACHIEVEMENT"}},
        {"bossStageClear", {"ClearBossStage"}},
        {"stageLose",
         {"LOSE_10_STAGE_ACHIEVEMENT", "LOSE_50_STAGE_ACHIEVEMENT", "LOSE_100_STAGE_ACHIEVEMENT",
          "LOSE_500_STAGE_ACHIEVEMENT", "LOSE_1000_STAGE_ACHIEVEMENT"}},
        {"chapter1IsClear", {"CLEAR_CHAPTER_1_ACHIEVEMENT"}},
        {"chapter2IsClear", {"CLEAR_CHAPTER_2_ACHIEVEMENT"}},
        {"chapter3IsClear", {"CLEAR_CHAPTER_3_ACHIEVEMENT"}},
        {"chapter4IsClear", {"CLEAR_CHAPTER_4_ACHIEVEMENT"}},
        {"chapter5IsClear", {"CLEAR_CHAPTER_5_ACHIEVEMENT"}},
        {"chapter6IsClear", {"CLEAR_CHAPTER_6_ACHIEVEMENT"}},
        {"stage1-1Clear", {"CLEAR_1-1_GUIDE"}},
        {"stage1-2Clear", {"CLEAR_1-2_GUIDE"}},
        {"stage1-3Clear", {"CLEAR_1-3_GUIDE"}},
        {"stage1-4Clear", {"CLEAR_1-4_GUIDE"}},
        {"stage1-5Clear", {"CLEAR_1-5_GUIDE"}},
        {"stage1-6Clear", {"CLEAR_1-6_GUIDE"}},
        {"stage1-9Clear", {"CLEAR_1-9_GUIDE"}},
        {"stage1-12Clear", {"CLEAR_1-12_GUIDE"}},
        {"stage1-1HClear", {"CLEAR_1-1H_GUIDE"}},
        {"stage1-SilverClear", {"CLEAR_1-SILVER_GUIDE"}},
        {"playerLevelUp",
         {"MASTER_LEVEL_3_GUIDE", "MASTER_LEVEL_5_GUIDE", "MASTER_LEVEL_10_GUIDE",
          "MASTER_LEVEL_20_ACHIEVEMENT", "MASTER_LEVEL_30_ACHIEVEMENT",
          "MASTER_LEVEL_40_ACHIEVEMENT", "MASTER_LEVEL_50_ACHIEVEMENT"}},
        {"arenaFight",
         {"FightFiveTimesInArena", "FightThirtyTimesInArena", "FIGHT_IN_ARENA_ONCE_GUIDE"}},
        {"arenaWin",
         {"WIN_10_ARENA_ACHIEVEMENT", "WIN_50_ARENA_ACHIEVEMENT", "WIN_100_ARENA_ACHIEVEMENT",
          "WIN_500_ARENA_ACHIEVEMENT", "WIN_1000_ARENA_ACHIEVEMENT"}},
        {"arenaLose",
         {"LOSE_10_ARENA_ACHIEVEMENT", "LOSE_50_ARENA_ACHIEVEMENT", "LOSE_100_ARENA_ACHIEVEMENT",
          "LOSE_500_ARENA_ACHIEVEMENT", "LOSE_1000_ARENA_ACHIEVEMENT"}},
        {"fightObelisk", {"FIGHT_OBELISK_ONCE_GUIDE"}},
        {"clearObelisk",
         {"CLEAR_OBELISK_1_ACHIEVEMENT", "CLEAR_OBELISK_5_ACHIEVEMENT",
          "CLEAR_OBELISK_10_ACHIEVEMENT", "CLEAR_OBELISK_50_ACHIEVEMENT",
          "CLEAR_OBELISK_100_ACHIEVEMENT", "ClearFiveObeliskFloors"}},
        {"dispatchStart", {"DISPATCH_ONCE_GUIDE"}},
        {"dispatch", {"DISPATCH_ONCE_GUIDE"}},
        {"dispatchComplete",
         {"CompleteDispatchThreeTimes", "CompleteTenDispatches", "COMPLETE_10_DISPATCH_ACHIEVEMENT",
          "COMPLETE_50_DISPATCH_ACHIEVEMENT", "COMPLETE_100_DISPATCH_ACHIEVEMENT",
          "COMPLETE_500_DISPATCH_ACHIEVEMENT", "COMPLETE_1000_DISPATCH_ACHIEVEMENT"}},
        {"gacha", {"GetMaidOrChipInSupply"}},
        {"freeItemPurchased", {"BuyFreeItemInSupply"}},
        {"viewCatalog", {"VIEW_ARCHIVE_ONCE_GUIDE"}},
        {"upgradeChip", {"UPGRADE_CHIP_ONCE_GUIDE"}},
        {"disassembleChip", {"DISASSEMBLE_CHIP_ONCE_GUIDE"}},
        {"overclock",
         {"OVERCLOCK_1_GUIDE", "OVERCLOCK_5_ACHIEVEMENT", "OVERCLOCK_10_ACHIEVEMENT",
          "OVERCLOCK_50_ACHIEVEMENT", "OVERCLOCK_100_ACHIEVEMENT"}},
        {"skillLevelUp", {"SKILL_LEVELUP_ONCE_GUIDE"}},
        {"twoRooms", {"OPEN_2_ROOMS_ACHIEVEMENT"}},
        {"fourRooms", {"OPEN_4_ROOMS_ACHIEVEMENT"}},
        {"tenFurniture", {"OWN_TEN_FURNITURE_ACHIEVEMENT"}},
    };
    return t;
  }();
  return table;
}

// The tier quests by tier value, from vestrel (0) to bronze (8).
constexpr const char* TIER_QUESTS[] = {
    "ARENA_VESTREL_ACHIEVEMENT",      "ARENA_MAIDOFFICER_ACHIEVEMENT",
    "ARENA_MAIDMANAGER_ACHIEVEMENT",  "ARENA_MAIDSTAFF_ACHIEVEMENT",
    "ARENA_TIER_DIAMOND_ACHIEVEMENT", "ARENA_TIER_PLATINUM_ACHIEVEMENT",
    "ARENA_TIER_GOLD_ACHIEVEMENT",    "ARENA_TIER_SILVER_GUIDE",
    "ARENA_TIER_BRONZE_GUIDE",
};
// The last index of TIER_QUESTS and the bound of the lookups below, so it has to change together
// with the table.
constexpr int32_t BRONZE = 8;

// The counted loading overlay and the shared quest error handler.
QuestEventHandler::ServerHooks DefaultHooks() {
  return {LoadingCanvasBehaviour::ShowCanvas, LoadingCanvasBehaviour::HideCanvas,
          Utils::ErrorHandler::QuestDoneErrorHandler};
}

struct QuestEventState {
  QuestEventState() {
    // The keeper is looked up when the event fires: every snapshot builds a new one.
    event.Add([](const std::vector<std::string>& ids) {
      if (MyInfo::QuestManager) MyInfo::QuestManager->OnQuestEventInvoked(ids);
    });
    // Added after the counting listener so that the dots are worked out from the new counts, not
    // the old ones.
    event.Add([](const std::vector<std::string>&) { RedDotManager::refreshEvent().Invoke(); });
  }
  QuestEventHandler::QuestEvent event;
  QuestEventHandler::ServerHooks hooks = DefaultHooks();
};

QuestEventHandler::ServerHooks& Hooks() {
  return engine::EngineContext::Get<QuestEventState>().hooks;
}

}  // namespace

std::vector<std::string> QuestManager::GetTypesByEventName(std::string_view eventName) const {
  std::vector<std::string> ids;
  auto entry = EventQuests().find(eventName);
  if (entry == EventQuests().end()) return ids;
  for (std::string_view id : entry->second) {
    // Filters by the state at this moment and counts nothing. A quest at 5 of 5 is left out, one
    // at 4 of 5 is returned.
    if (!IsDone(id)) ids.emplace_back(id);
  }
  return ids;
}

std::optional<std::string> QuestManager::GetTypeByTier(Tier tier) const {
  const auto value = static_cast<int32_t>(tier);
  // Guards the array access. Unlike GetTypesByTier, this lookup returns the quest even when it is
  // already done.
  if (value < 0 || value > BRONZE) return std::nullopt;
  return std::string(TIER_QUESTS[value]);
}

std::vector<std::string> QuestManager::GetTypesByTier(Tier tier) const {
  std::vector<std::string> ids;
  const auto reached = static_cast<int32_t>(tier);
  if (reached < 0) return ids;
  // Smaller values are higher tiers, so the loop counts down: reaching gold (6) yields the open
  // quests of 8, 7 and 6. A value above 8 yields nothing.
  for (int32_t value = BRONZE; value >= reached; --value) {
    if (!IsDone(TIER_QUESTS[value])) ids.emplace_back(TIER_QUESTS[value]);
  }
  return ids;
}

QuestProgress::Map* QuestManager::MapOf(std::string_view id) {
  for (QuestProgress::Map* map :
       {&questProgress.dailyQuestProgress, &questProgress.weeklyQuestProgress,
        &questProgress.normalQuestProgress, &questProgress.guideQuestprogress}) {
    // A returned map is certain to hold the id, which is why callers dereference find(id) without
    // checking it again.
    if (map->find(id) != map->end()) return map;
  }
  return nullptr;
}

const QuestProgress::Map* QuestManager::MapOf(std::string_view id) const {
  // The cast only shares the search. The other overload changes nothing itself, and the result
  // goes back to being const here.
  return const_cast<QuestManager*>(this)->MapOf(id);
}

bool QuestManager::MaxReached(std::string_view id, int32_t progress) const {
  // Has to come before the unsigned comparison: -1, a reward already taken, would become
  // 4294967295 and pass for any maximum.
  if (progress < 0) return false;
  auto record = questStaticDatas.find(id);
  if (record == questStaticDatas.end()) return false;  // cannot be judged without its maximum
  return static_cast<uint32_t>(progress) >= record->second.MaxProgress;
}

bool QuestManager::IsMax(std::string_view id) const {
  const QuestProgress::Map* map = MapOf(id);
  // The null test must stay first, since the right side dereferences the map. A quest whose reward
  // was taken gives false here but true from IsDone.
  return !map || MaxReached(id, map->find(id)->second);
}

bool QuestManager::IsReceived(std::string_view id) const {
  const QuestProgress::Map* map = MapOf(id);
  return !map || map->find(id)->second < 0;
}

bool QuestManager::IsDone(std::string_view id) const {
  const QuestProgress::Map* map = MapOf(id);
  if (!map) return true;
  const int32_t progress = map->find(id)->second;
  // With a maximum of 5, progress 4 is open, while 5 and -1 are done. A quest without a static
  // record stays open until its reward is taken.
  return progress < 0 || MaxReached(id, progress);
}

int32_t QuestManager::GetProgress(std::string_view id) const {
  const QuestProgress::Map* map = MapOf(id);
  // May return -1 for a taken reward, so a caller that displays the number has to allow for it.
  return map ? map->find(id)->second : 0;
}

void QuestManager::AddUnlessDone(std::string_view id) {
  QuestProgress::Map* map = MapOf(id);
  // Checked again although the ids were filtered when collected: an id can occur twice in one
  // list. With a maximum of 1, the first occurrence counts and the second is skipped.
  if (!map || IsDone(id)) return;
  map->find(id)->second += 1;
}

void QuestManager::OnQuestEventInvoked(const std::vector<std::string>& ids) {
  for (const std::string& id : ids) AddUnlessDone(id);
}

void QuestManager::RewardReceived(std::string_view id) {
  QuestProgress::Map* map = MapOf(id);
  if (!map) {
    engine::Log::Error(engine::Str(id, "는 없는 퀘스트"));
    return;
  }
  // Overwrites the count, so the quest stops showing as completed and later events no longer
  // advance it. Whether the maximum was reached is not checked here, and no event is raised.
  map->find(id)->second = -1;
}

bool QuestManager::MaxReachedIn(const QuestProgress::Map& map, std::string_view id) const {
  auto entry = map.find(id);
  // Looks in the given map alone, and an absent id gives false, whereas IsMax treats an id held
  // nowhere as maxed.
  return entry != map.end() && MaxReached(id, entry->second);
}

bool QuestManager::AnyMaxReached(const QuestProgress::Map& map) const {
  // True while some quest in the map is full and its reward still waits; taken rewards are -1 and
  // drop out.
  return std::any_of(map.begin(), map.end(),
                     [&](const auto& entry) { return MaxReached(entry.first, entry.second); });
}

bool QuestManager::DailyQuestMaxReached(std::string_view id) const {
  return MaxReachedIn(questProgress.dailyQuestProgress, id);
}
bool QuestManager::WeeklyQuestMaxReached(std::string_view id) const {
  return MaxReachedIn(questProgress.weeklyQuestProgress, id);
}
bool QuestManager::AchievementMaxReached(std::string_view id) const {
  return MaxReachedIn(questProgress.normalQuestProgress, id);
}
bool QuestManager::GuideQuestmaxReached(std::string_view id) const {
  return MaxReachedIn(questProgress.guideQuestprogress, id);
}
bool QuestManager::ThereIsACompletedDailyQuest() const {
  return AnyMaxReached(questProgress.dailyQuestProgress);
}
bool QuestManager::ThereIsACompletedWeeklyQuest() const {
  return AnyMaxReached(questProgress.weeklyQuestProgress);
}
bool QuestManager::ThereIsACompletedNormalQuest() const {
  return AnyMaxReached(questProgress.normalQuestProgress);
}
bool QuestManager::ThereIsACompletedGuideQuest() const {
  return AnyMaxReached(questProgress.guideQuestprogress);
}
bool QuestManager::ThereIsACompletedQuest() const {
  return ThereIsACompletedDailyQuest() || ThereIsACompletedWeeklyQuest() ||
         ThereIsACompletedNormalQuest();
}

QuestEventHandler::QuestEvent& QuestEventHandler::questEvent() {
  return engine::EngineContext::Get<QuestEventState>().event;
}

std::vector<std::string> QuestEventHandler::RaiseQuestProgress(
    engine::Behaviour& host, const std::vector<std::string>& eventNames) {
  std::vector<std::string> ids;
  // Without a keeper no ids are found, so nothing is raised or sent and the result is empty.
  if (MyInfo::QuestManager) {
    for (const std::string& name : eventNames) {
      std::vector<std::string> more = MyInfo::QuestManager->GetTypesByEventName(name);
      // Every name is resolved before anything is counted, so the ids of one event do not affect
      // the filtering of the next.
      ids.insert(ids.end(), more.begin(), more.end());
    }
  }
  RaiseQuests(host, ids);
  return ids;
}

void QuestEventHandler::RaiseQuests(engine::Behaviour& host, const std::vector<std::string>& ids) {
  // Keeps the overlay from appearing and a request from starting when there is nothing to report.
  if (ids.empty()) return;
  // Local counts change before the request starts, so the screens do not wait for the server.
  questEvent().Invoke(ids);
  const ServerHooks& hooks = Hooks();
  if (hooks.showOverlay) hooks.showOverlay();
  // Copied, because the answer arrives later and SetServerHooks may have replaced the hooks by
  // then; the overlay is hidden by the partner of the function that showed it.
  auto hide = hooks.hideOverlay;
  host.StartRoutine(Controllers::QuestController::Done(
      ids,
      [hide](const std::string&) {
        if (hide) hide();
      },
      hooks.questDoneErrorHandler));
}

// Replaces all three hooks together. A part left empty returns to its default, not to the hook set
// before, so passing an empty ServerHooks restores the standard behaviour.
void QuestEventHandler::SetServerHooks(ServerHooks hooks) {
  ServerHooks defaults = DefaultHooks();
  if (!hooks.showOverlay) hooks.showOverlay = std::move(defaults.showOverlay);
  if (!hooks.hideOverlay) hooks.hideOverlay = std::move(defaults.hideOverlay);
  if (!hooks.questDoneErrorHandler)
    hooks.questDoneErrorHandler = std::move(defaults.questDoneErrorHandler);
  Hooks() = std::move(hooks);
}

}  // namespace Vestrel::Client
