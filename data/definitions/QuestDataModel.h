#pragma once
// QuestDataModel: one quest definition (daily, weekly, normal or guide; one bundle per category).

#include <cstdint>
#include <string>

#include "data/definitions/AssetRefs.h"
#include "data/staticdata/QuestStaticData.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

// The category of a reward; the value names are the category texts of Reward.
enum class RewardCategory : int32_t {
  Silver = 0,
  Garnet = 1,
  Maid = 2,
  Item = 3,
  Chip = 4,
  Skin = 5,
  Furniture = 6,
};

// The same categories as the quest records.
using QuestCategory = Vestrel::Common::StaticData::QuestCategory;

class QuestDataModel : public engine::DataAsset {
  VESTREL_OBJECT(QuestDataModel, engine::DataAsset)
 public:
  std::string questId;
  QuestCategory category = QuestCategory::dailyQuest;
  uint32_t maxProgress = 0;
  std::string rewardType;  // item, chip or other key
  RewardCategory rewardCategory = RewardCategory::Silver;
  uint32_t rewardCount = 0;
  SpriteRef rewardFurnitureThumbnail;  // for furniture rewards
};

class GuideQuestDataModel : public QuestDataModel {
  VESTREL_OBJECT(GuideQuestDataModel, QuestDataModel)
 public:
  float priority = 0;  // display order of guide quests
};

}  // namespace Vestrel
