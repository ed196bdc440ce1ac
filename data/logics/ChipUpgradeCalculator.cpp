/*
 * Totals the EXP and silver of material chips by looking up each chip's stars in ChipUtility and
 * adding the results. Stars outside 1 to 6 add 0, and an empty set totals 0.
 */
#include "data/logics/ChipUpgradeCalculator.h"

#include "data/logics/ChipUtility.h"

namespace Vestrel::Common::Logics {

uint32_t ChipUpgradeCalculator::EachChipEXP(uint32_t birthGrade) {
  return ChipUtility::ChipValueAsMaterial(birthGrade);
}

uint32_t ChipUpgradeCalculator::EachChipRequiredSilver(uint32_t birthGrade) {
  return ChipUtility::SilverCostPerMaterial(birthGrade);
}

uint32_t ChipUpgradeCalculator::GetEXP(const Materials& keyValuePairs) {
  uint32_t sum = 0;
  // Stars 3 and 5 give 100 + 1000 = 1100.
  for (const auto& [id, stars] : keyValuePairs) sum += EachChipEXP(stars);
  return sum;
}

uint32_t ChipUpgradeCalculator::GetSilver(const Materials& keyValuePairs) {
  uint32_t sum = 0;
  for (const auto& [id, stars] : keyValuePairs) sum += EachChipRequiredSilver(stars);
  return sum;
}

}  // namespace Vestrel::Common::Logics
