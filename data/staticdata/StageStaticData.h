#pragma once
// The story stage record with its waves and its drops. `itemType`, `quantity` and `probability`
// are lower-case member names; the others begin with a capital.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

// One possible drop (or reward) entry: the item's key, how many, and the chance from 0 to 1.
struct StageItemData {
  VESTREL_RECORD(StageItemData)

  std::string itemType;
  int32_t quantity = 0;
  float probability = 0;

  bool operator==(const StageItemData&) const = default;
};

// One enemy wave: when it spawns, the level of its enemies and one unit key per spawn entry
// (whatever the entry's quantity).
struct PhaseStaticData {
  VESTREL_RECORD(PhaseStaticData)

  float StartTime = 0;
  uint32_t UnitLevel = 0;
  std::vector<std::string> UnitTypes;

  bool operator==(const PhaseStaticData&) const = default;
};

struct StageStaticData {
  VESTREL_RECORD(StageStaticData)

  bool IsBossStage = false;
  uint32_t RequiredCommandPower = 0;
  uint32_t PlayerExpEarned = 0;
  uint32_t SilverEarned = 0;
  std::vector<PhaseStaticData> Phases;
  std::vector<StageItemData> StageItems;

  bool operator==(const StageStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
