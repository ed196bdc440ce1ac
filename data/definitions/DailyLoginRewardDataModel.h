#pragma once
// DailyLoginRewardDataModel: what one day of the login calendar gives.

#include <cstdint>

#include "data/definitions/DataAsset.h"
#include "data/definitions/ItemDataModel.h"

class DailyLoginRewardDataModel : public DataAsset {
  VESTREL_OBJECT(DailyLoginRewardDataModel, DataAsset)
 public:
  uint32_t day = 0;
  engine::Ref<ItemDataModel> reward;
  uint32_t rewardCount = 0;
};
