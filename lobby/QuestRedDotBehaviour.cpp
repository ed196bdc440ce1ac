/*
 * Shows or hides the dot of a quest tab according to what the quest manager reports as completed.
 * Awake sets the dot once and then subscribes Refresh, so later changes reach it through the
 * shared event, which QuestSlotBehaviour raises after a reward.
 */
#include "lobby/QuestRedDotBehaviour.h"

#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "lobby/RedDotManager.h"

namespace Vestrel {

void QuestRedDotBehaviour::Awake() {
  Refresh();
  RedDotManager::refreshEvent().Add(this, &QuestRedDotBehaviour::Refresh);
}

void QuestRedDotBehaviour::Refresh() {
  const auto& quests = Client::MyInfo::QuestManager;
  if (questType == "daily") {
    // A missing quest manager counts as nothing completed, so the dot is switched off.
    Set(quests && quests->ThereIsACompletedDailyQuest());
  } else if (questType == "weekly") {
    Set(quests && quests->ThereIsACompletedWeeklyQuest());
  } else if (questType == "normal") {
    Set(quests && quests->ThereIsACompletedNormalQuest());
  } else {
    engine::Log::Error("없는 퀘스트타입");
  }
}

void QuestRedDotBehaviour::Set(bool value) {
  if (engine::GameObject* dot = questRedDot.Get()) dot->SetActive(value);
}

VESTREL_TYPE(QuestRedDotBehaviour) {
  type.Field("questRedDot", &QuestRedDotBehaviour::questRedDot);
  type.Field("questType", &QuestRedDotBehaviour::questType);
  type.Method("Refresh", &QuestRedDotBehaviour::Refresh);
  type.Method("Set", &QuestRedDotBehaviour::Set);
}

}  // namespace Vestrel
