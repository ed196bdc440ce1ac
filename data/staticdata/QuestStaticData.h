#pragma once
// A quest: its id, category, the progress that completes it, and its reward.

#include <cstdint>
#include <optional>
#include <string>

#include "data/Reward.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

enum class QuestCategory : int32_t { dailyQuest = 0, weeklyQuest = 1, normal = 2, guide = 3 };

struct QuestStaticData {
  VESTREL_RECORD(QuestStaticData)

  std::string QuestId;
  QuestCategory Category = QuestCategory::dailyQuest;
  uint32_t MaxProgress = 0;
  // The member and its type share a name: the type is spelled qualified.
  std::optional<Common::Reward> Reward;

  bool operator==(const QuestStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
