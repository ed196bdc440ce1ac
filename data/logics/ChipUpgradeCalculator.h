#pragma once
// Totals over a set of material chips: a dictionary from each material chip's identifier to its
// stars. Arithmetic is unsigned 32-bit.

#include <cstdint>
#include <map>
#include <string>

namespace Vestrel::Common::Logics {

class ChipUpgradeCalculator {
 public:
  using Materials = std::map<std::string, uint32_t>;

  // The EXP unit and the silver of one material chip of that star count.
  static uint32_t EachChipEXP(uint32_t birthGrade);
  static uint32_t EachChipRequiredSilver(uint32_t birthGrade);
  static uint32_t GetEXP(const Materials& keyValuePairs);
  static uint32_t GetSilver(const Materials& keyValuePairs);
};

}  // namespace Vestrel::Common::Logics
