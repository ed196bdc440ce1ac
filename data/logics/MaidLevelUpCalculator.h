#pragma once
// What battle reports give a maid: EXP, and the silver that costs (one silver per EXP point).
// Arithmetic is unsigned 32-bit, as the server computes it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Vestrel::Common::Logics {

class MaidLevelUpCalculator {
 public:
  // Item key of each battle report -> the EXP one report gives.
  static const std::map<std::string, uint32_t, std::less<>> battleReportValues;

  // count x the report's value; 0 for a key that is not a battle report.
  static uint32_t GetEXP(std::string_view battleReportType, uint32_t count);
  // The same product: the silver of giving that EXP.
  static uint32_t GetSilver(std::string_view battleReportType, uint32_t count);
};

}  // namespace Vestrel::Common::Logics
