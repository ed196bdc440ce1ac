#pragma once
// The maid cores ("MATERIAL_MAIDCORE" items) of an overclock level.

#include <cstdint>

namespace Vestrel::Common::Logics {

class MaidcoreCalculator {
 public:
  // Cores needed for overclock level `newLevel` of a maid of birth grade 4, 5 or 6; 0 for a level
  // outside the grade's levels and for any other grade.
  static uint32_t GetRequiredMaidCores(int32_t birthGrade, uint32_t newLevel);
};

}  // namespace Vestrel::Common::Logics
