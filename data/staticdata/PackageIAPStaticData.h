#pragma once
// A package item and what it contains.

#include <string>
#include <vector>

#include "data/staticdata/StageStaticData.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct PackageIAPStaticData {
  VESTREL_RECORD(PackageIAPStaticData)

  std::string ItemType;
  std::vector<StageItemData> IncreasingItems;

  bool operator==(const PackageIAPStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
