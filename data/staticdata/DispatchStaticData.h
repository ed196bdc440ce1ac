#pragma once
// A dispatch mission: its title key, what the dispatched maids must meet, how long it takes
// (seconds) and its rewards.

#include <cstdint>
#include <string>
#include <vector>

#include "data/CommonTypes.h"
#include "data/staticdata/StageStaticData.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct DispatchStaticData {
  VESTREL_RECORD(DispatchStaticData)

  std::string TitleName;
  uint32_t RequiredLevel = 0;
  uint32_t RequiredBirthGrade = 0;
  JobEnum RequiredJob = JobEnum::defender;
  uint32_t RequiredMaidCount = 0;
  float TimeLength = 0;
  std::vector<StageItemData> Rewards;

  bool operator==(const DispatchStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
