#pragma once
// Chip rules shared with the server: EXP and silver per star, the EXP of upgrade counts, the
// upgrade count an amount of EXP reaches, and the denominations and translation keys of chip keys.
// Chip keys are "CHIP_<name>" (major arcana) or "CHIP_<name>_<denomination>" (minor arcana).
// Arithmetic is unsigned 32-bit.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/staticdata/ItemStaticData.h"

namespace Vestrel::Common::Logics {

class ChipUtility {
 public:
  using EDenomination = StaticData::ChipStaticData::EDenomination;

  // The EXP unit of a star count (1 to 6: 10, 30, 100, 300, 1000, 5000; 0 otherwise): the EXP a
  // chip of these stars gives as material, and the EXP step of upgrading one.
  static uint32_t ChipValueAsMaterial(uint32_t stars);
  static uint32_t RequiredEachEXP(uint32_t stars);
  // The silver of spending one material chip of these stars (100 ... 50000; 0 otherwise).
  static uint32_t SilverCostPerMaterial(uint32_t stars);

  // EXP from one upgrade count to another: the sum of unit x k for k = current + 1 ... next;
  // 0 when next <= current.
  static uint32_t RequiredEXP(uint32_t stars, uint32_t currentUpgradeCount,
                              uint32_t nextUpgradeCount);
  // The upgrade count reached with currentEXP + additionalEXP: the first count c from
  // currentUpgradeCount on whose next count the total cannot pay for, capped at `stars`. A star
  // count outside 1..6 has no EXP steps: the current upgrade count is returned unchanged.
  static uint32_t GetExpectedNumberOfUpgradeCount(uint32_t stars, uint32_t currentEXP,
                                                  uint32_t additionalEXP,
                                                  uint32_t currentUpgradeCount);

  // "2" ... "10", "J", "K", "Q", "A"; empty for `major` and any other value.
  static std::string EDenominationToString(EDenomination denomination);
  // The inverse for exactly those thirteen texts; every other text gives `two`.
  static EDenomination stringToEDenomination(std::string_view denomination);
  // `major` for a key of fewer than 3 parts, otherwise the denomination of the third part.
  static EDenomination GetDenominationFromChipDataKey(std::string_view chipType);

  // Sets `localizerKey` to "<first>_<second>_LABEL" and `number` to the third part (empty for a
  // key of fewer than 3 parts).
  static void GetChipLocalizerKey(std::string_view chipType, std::string& localizerKey,
                                  std::string& number);
  // "<first>_<second>_WITH_DENOMINATION".
  static std::string GetChipLocalizerKey(std::string_view chipType);
};

}  // namespace Vestrel::Common::Logics
