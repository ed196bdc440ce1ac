#pragma once
// Small helpers shared by the zone kinds.

#include <cmath>
#include <limits>
#include <vector>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/BattleNumber.h"
#include "engine/core/Ref.h"

namespace Vestrel::Effects {

// The listed units as they stand now (a tick may kill some; they leave the list later).
inline std::vector<engine::Ref<UnitBehaviour>> Inside(const AOEBehaviour& zone) {
  return zone.affectedUnits;
}

// trunc(k × value) in 64-bit floats, saturating.
inline BattleNumber ScaledDouble(double k, BattleNumber value) {
  const double product = k * static_cast<double>(value);
  if (std::isnan(product)) return 0;
  if (product >= 9223372036854775807.0) return std::numeric_limits<BattleNumber>::max();
  if (product <= -9223372036854775808.0) return std::numeric_limits<BattleNumber>::min();
  return static_cast<BattleNumber>(product);
}

inline bool Contains(const std::vector<engine::Ref<UnitBehaviour>>& units,
                     const UnitBehaviour* unit) {
  for (const engine::Ref<UnitBehaviour>& ref : units)
    if (ref.Get() == unit) return true;
  return false;
}

}  // namespace Vestrel::Effects
