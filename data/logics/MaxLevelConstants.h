#pragma once
// The EXP cap of players and maids: level-table entry 80 minus 1, so the highest level reached
// is 80.

#include <cstdint>

namespace Vestrel {

struct MaxLevelConstants {
  static constexpr int64_t maxEXP = 2075529;
};

}  // namespace Vestrel
