/*
 * Turns battle reports into EXP through one table, and derives the silver from that same result so
 * the two stay equal.
 */
#include "data/logics/MaidLevelUpCalculator.h"

namespace Vestrel::Common::Logics {

// The transparent comparator lets find take a string_view without building a std::string.
const std::map<std::string, uint32_t, std::less<>> MaidLevelUpCalculator::battleReportValues = {
    {"MATERIAL_ELEMENTARYBATTLEREPORT", 100},
    {"MATERIAL_INTERMEDIATEBATTLEREPORT", 500},
    {"MATERIAL_ADVANCEDBATTLEREPORT", 2000},
    {"MATERIAL_SUPERBBATTLEREPORT", 10000},
};

uint32_t MaidLevelUpCalculator::GetEXP(std::string_view battleReportType, uint32_t count) {
  auto it = battleReportValues.find(battleReportType);
  return it == battleReportValues.end() ? 0 : count * it->second;
}

uint32_t MaidLevelUpCalculator::GetSilver(std::string_view battleReportType, uint32_t count) {
  return GetEXP(battleReportType, count);
}

}  // namespace Vestrel::Common::Logics
