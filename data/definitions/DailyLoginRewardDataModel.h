#pragma once
// DailyLoginRewardDataModel: what one day of the login calendar gives.

#include <cstdint>

#include "data/definitions/ItemDataModel.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class DailyLoginRewardDataModel : public engine::DataAsset {
  VESTREL_OBJECT(DailyLoginRewardDataModel, engine::DataAsset)
 public:
  uint32_t day = 0;
  engine::Ref<ItemDataModel> reward;
  uint32_t rewardCount = 0;
};

}  // namespace Vestrel
