#pragma once
// The reward of one day of the login calendar.

#include <cstdint>
#include <optional>

#include "data/Reward.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct DailyLoginRewardStaticData {
  VESTREL_RECORD(DailyLoginRewardStaticData)

  uint32_t Day = 0;
  std::optional<Common::Reward> Reward;

  bool operator==(const DailyLoginRewardStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
