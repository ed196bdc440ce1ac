#include "data/logics/SkillLevelUpCalculator.h"

#include <array>

namespace Vestrel::Common::Logics {

namespace {

constexpr const char* MANUALS[3] = {"MATERIAL_ELEMENTARYSKILLMANUAL",
                                    "MATERIAL_INTERMEDIATESKILLMANUAL",
                                    "MATERIAL_ADVANCEDSKILLMANUAL"};

// Row n - 2 holds the elementary, intermediate and advanced manuals for new level n.
constexpr std::array<std::array<uint32_t, 3>, 9> MANUAL_COUNTS = {{
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {4, 1, 0},
    {5, 2, 0},
    {6, 3, 0},
    {7, 4, 1},
    {8, 5, 2},
    {15, 10, 5},
}};

}  // namespace

SkillLevelUpCalculator::Materials SkillLevelUpCalculator::GetRequiredMaterials(uint32_t newLevel) {
  Materials materials;
  if (newLevel < 2 || newLevel > 10) return materials;
  const auto& counts = MANUAL_COUNTS[newLevel - 2];
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] != 0) materials.emplace_back(MANUALS[i], counts[i]);
  return materials;
}

uint32_t SkillLevelUpCalculator::GetRequiredSilver(uint32_t newLevel) {
  // Wrapping 32-bit arithmetic, as the server's: signed and unsigned give the same bits.
  uint32_t product = (newLevel + 20u) * (newLevel - 1u);
  return product * product;
}

}  // namespace Vestrel::Common::Logics
