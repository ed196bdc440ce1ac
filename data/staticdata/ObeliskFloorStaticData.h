#pragma once
// An obelisk floor: its enemies as (unit key, level) pairs in spawn order, and its drops. The pairs
// travel as {"Key": ..., "Value": ...}.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/staticdata/StageStaticData.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct ObeliskFloorStaticData {
  VESTREL_RECORD(ObeliskFloorStaticData)

  std::vector<std::pair<std::string, uint32_t>> EnemyUnits;
  std::vector<StageItemData> StageItems;

  bool operator==(const ObeliskFloorStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
