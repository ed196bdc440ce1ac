#pragma once
// A furniture piece: its key, category, the currency and price it sells for, and what it produces
// every RewardTimeLength seconds (null when it produces nothing).

#include <cstdint>
#include <optional>
#include <string>

#include "data/staticdata/StageStaticData.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct FurnitureStaticData {
  VESTREL_RECORD(FurnitureStaticData)

  std::string Type;
  std::string Category;
  std::string Currency;
  uint32_t Price = 0;
  std::optional<StageItemData> Reward;
  float RewardTimeLength = 0;

  bool operator==(const FurnitureStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
