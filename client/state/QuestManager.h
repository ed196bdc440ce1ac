#pragma once
// The quest engine: the local copy of the player's quest progress, so that the quest screens and
// the lobby's dots can answer at once. Quests are counted on the server; a screen that completes a
// countable action names its game events, QuestManager turns them into the ids of the quests they
// advance (leaving out quests already done), and QuestEventHandler::RaiseQuestProgress counts them
// locally, refreshes the dots and sends them to the server. Frame loop only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/RequestError.h"
#include "data/logics/TierCalculator.h"
#include "data/staticdata/QuestStaticData.h"
#include "engine/core/Event.h"

namespace engine {
class Behaviour;
}

namespace Vestrel::Client {

// Progress by quest id, one map per category: a count of 0 or more, or -1 once the reward was
// taken. An id held by several maps belongs to the first in the order daily, weekly, normal,
// guide.
struct QuestProgress {
  using Map = std::map<std::string, int32_t, std::less<>>;
  Map dailyQuestProgress;
  Map weeklyQuestProgress;
  Map normalQuestProgress;
  Map guideQuestprogress;

  bool operator==(const QuestProgress&) const = default;
};

class QuestManager {
 public:
  using StaticDatas = std::map<std::string, Common::StaticData::QuestStaticData, std::less<>>;
  using Tier = VestrelServer::Common::Logics::Rating::Tier;

  QuestManager(QuestProgress questProgress, StaticDatas questStaticDatas)
      : questProgress(std::move(questProgress)), questStaticDatas(std::move(questStaticDatas)) {}

  QuestProgress questProgress;
  StaticDatas questStaticDatas;

  // The open quests an event advances, in table order; empty for an unknown name.
  std::vector<std::string> GetTypesByEventName(std::string_view eventName) const;
  std::optional<std::string> GetTypeByTier(Tier tier) const;
  // The open tier quests from bronze up to `tier`, bronze first.
  std::vector<std::string> GetTypesByTier(Tier tier) const;

  // An id held by no map counts as done, maxed and received, with progress 0.
  bool IsDone(std::string_view id) const;
  bool IsMax(std::string_view id) const;
  bool IsReceived(std::string_view id) const;
  int32_t GetProgress(std::string_view id) const;

  void AddUnlessDone(std::string_view id);
  void OnQuestEventInvoked(const std::vector<std::string>& ids);
  void RewardReceived(std::string_view id);

  bool DailyQuestMaxReached(std::string_view id) const;
  bool WeeklyQuestMaxReached(std::string_view id) const;
  bool AchievementMaxReached(std::string_view id) const;
  bool GuideQuestmaxReached(std::string_view id) const;
  bool ThereIsACompletedDailyQuest() const;
  bool ThereIsACompletedWeeklyQuest() const;
  bool ThereIsACompletedNormalQuest() const;
  bool ThereIsACompletedGuideQuest() const;
  // Daily, weekly or normal; guide quests do not count.
  bool ThereIsACompletedQuest() const;

 private:
  // The map that holds the id (category order), or null.
  QuestProgress::Map* MapOf(std::string_view id);
  const QuestProgress::Map* MapOf(std::string_view id) const;
  // p >= 0 and p >= the static record's maximum; false without a static record.
  bool MaxReached(std::string_view id, int32_t progress) const;
  bool MaxReachedIn(const QuestProgress::Map& map, std::string_view id) const;
  bool AnyMaxReached(const QuestProgress::Map& map) const;
};

class QuestEventHandler {
 public:
  using QuestEvent = engine::Event<const std::vector<std::string>&>;

  // The process-wide quest event, made on first use with two listeners: the quest keeper that
  // MyInfo::QuestManager holds when the event fires counts the ids, then the lobby's dots are
  // refreshed (RedDotManager::refreshEvent).
  static QuestEvent& questEvent();

  // What a raising screen does after a countable action: the ids of `eventNames` (in order); when
  // there are any, raise questEvent with them, then send them to the server on `host` with
  // QuestController::Done behind the loading overlay (shown once, hidden once by the answer; the
  // failure goes to the shared quest error handler). Returns the ids raised.
  static std::vector<std::string> RaiseQuestProgress(engine::Behaviour& host,
                                                     const std::vector<std::string>& eventNames);
  // The same from the ids themselves (the arena's tier quests, GetTypesByTier).
  static void RaiseQuests(engine::Behaviour& host, const std::vector<std::string>& ids);

  // What RaiseQuestProgress uses around the server call: the loading overlay and the error
  // handler of a failed QuestController::Done. By default the counted LoadingCanvasBehaviour and
  // ErrorHandler::QuestDoneErrorHandler; empty parts take the default.
  struct ServerHooks {
    std::function<void()> showOverlay;
    std::function<void()> hideOverlay;
    std::function<void(const Utils::RequestError& error)> questDoneErrorHandler;
  };
  static void SetServerHooks(ServerHooks hooks);
};

}  // namespace Vestrel::Client
