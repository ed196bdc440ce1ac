#pragma once
// The skill manuals and silver of raising a skill to a new level.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vestrel::Common::Logics {

class SkillLevelUpCalculator {
 public:
  // Item key -> count, in the order elementary, intermediate, advanced, non-zero entries only.
  using Materials = std::vector<std::pair<std::string, uint32_t>>;

  // The manuals for raising a skill to `newLevel` (2 to 10); empty for any other level.
  static Materials GetRequiredMaterials(uint32_t newLevel);
  // ((newLevel + 20) x (newLevel - 1))^2 in 32-bit integers: 484 for level 2, 0 for level 1.
  static uint32_t GetRequiredSilver(uint32_t newLevel);
};

}  // namespace Vestrel::Common::Logics
