#pragma once
// StatMethods: copies a stat record, scales it to a level, and converts it to and from its JSON
// twin StatStaticData. Every operation returns a new record and leaves its argument alone.
//
// A missing record (a null pointer or an empty optional) is a data fault: the scaling and the
// conversions show the error box (code "initialStat is null", message the operation's name) and
// return an error result, which the caller must handle; Copy returns an error result silently.
//
// Level scaling: each of the seven integer stats becomes initial + ToBattleNumber(increment × m)
// with m = level − 1 as a 32-bit float (level 0 counts as 1), the product taken in 32-bit float
// arithmetic. The fraction is dropped once per computation, never accumulated level by level;
// attackRange and the increments stay as they were. The battle-log checker applies the same rule,
// so both sides compute identical numbers.

#include <cstdint>
#include <optional>

#include "data/Stat.h"
#include "data/staticdata/StatStaticData.h"
#include "engine/core/Result.h"

namespace Vestrel {

class StatMethods {
 public:
  using StatStaticData = Vestrel::Common::StaticData::StatStaticData;

  static engine::Result<Stat> Copy(const Stat* stat);

  static engine::Result<Stat> CalculateRunTimeStat(const Stat* initialStat, uint32_t level);
  static engine::Result<StatStaticData> CalculateRunTimeStat(const StatStaticData* initialStat,
                                                             uint32_t level);
  static engine::Result<StatStaticData> CalculateRunTimeStat(
      const std::optional<StatStaticData>& initialStat, uint32_t level) {
    return CalculateRunTimeStat(initialStat ? &*initialStat : nullptr, level);
  }

  static engine::Result<Stat> StatDataToStat(const StatStaticData* statData);
  static engine::Result<Stat> StatDataToStat(const std::optional<StatStaticData>& statData) {
    return StatDataToStat(statData ? &*statData : nullptr);
  }
  static engine::Result<StatStaticData> StatToStatData(const Stat* stat);

  // The scaling itself on a record known to be there; the operations above call it.
  static Stat Scale(const Stat& initialStat, uint32_t level);
};

}  // namespace Vestrel
