#include "data/logics/ChipUtility.h"

#include <array>

#include "data/logics/Utility.h"
#include "engine/core/Log.h"

namespace Vestrel::Common::Logics {

namespace {

constexpr std::array<uint32_t, 6> EXP_UNITS = {10, 30, 100, 300, 1000, 5000};
constexpr std::array<uint32_t, 6> SILVER_COSTS = {100, 300, 1000, 3000, 10000, 50000};

uint32_t ByStars(const std::array<uint32_t, 6>& table, uint32_t stars) {
  return stars >= 1 && stars <= table.size() ? table[stars - 1] : 0;
}

// 1 + 2 + ... + n, reduced to 32 bits as the server's running sum would be.
uint32_t Triangle(uint32_t n) {
  return static_cast<uint32_t>(static_cast<uint64_t>(n) * (static_cast<uint64_t>(n) + 1) / 2);
}

// The texts of `two` ... `A`, in the enumeration's order.
constexpr std::array<std::string_view, 13> DENOMINATION_TEXTS = {"2", "3",  "4", "5", "6", "7", "8",
                                                                 "9", "10", "J", "K", "Q", "A"};

// The first two parts of a chip key joined by "_". A key without a second part is a data fault:
// it is logged, and the missing part reads as empty.
std::string NamePrefix(std::string_view chipType, const std::vector<std::string_view>& parts) {
  if (parts.size() < 2) {
    engine::Log::Error(engine::Str("chip key \"", chipType, "\" has no name part"));
    return std::string(parts[0]) + "_";
  }
  return std::string(parts[0]) + "_" + std::string(parts[1]);
}

}  // namespace

uint32_t ChipUtility::ChipValueAsMaterial(uint32_t stars) { return ByStars(EXP_UNITS, stars); }
uint32_t ChipUtility::RequiredEachEXP(uint32_t stars) { return ByStars(EXP_UNITS, stars); }
uint32_t ChipUtility::SilverCostPerMaterial(uint32_t stars) { return ByStars(SILVER_COSTS, stars); }

uint32_t ChipUtility::RequiredEXP(uint32_t stars, uint32_t currentUpgradeCount,
                                  uint32_t nextUpgradeCount) {
  if (nextUpgradeCount <= currentUpgradeCount) return 0;
  // unit x (sum of k over current+1 .. next), in wrapping 32-bit arithmetic like a running sum.
  return RequiredEachEXP(stars) * (Triangle(nextUpgradeCount) - Triangle(currentUpgradeCount));
}

uint32_t ChipUtility::GetExpectedNumberOfUpgradeCount(uint32_t stars, uint32_t currentEXP,
                                                      uint32_t additionalEXP,
                                                      uint32_t currentUpgradeCount) {
  // Without an EXP unit every count costs nothing and the search would never end.
  if (RequiredEachEXP(stars) == 0) return currentUpgradeCount;
  const uint32_t total = currentEXP + additionalEXP;
  // Any count found at or above `stars` is capped to `stars`, so only the counts below it need
  // looking at; the search always ends.
  for (uint32_t c = currentUpgradeCount; c < stars; ++c)
    if (total < RequiredEXP(stars, 0, c + 1)) return c;
  return stars;
}

std::string ChipUtility::EDenominationToString(EDenomination denomination) {
  auto index = static_cast<uint32_t>(denomination);
  return index < DENOMINATION_TEXTS.size() ? std::string(DENOMINATION_TEXTS[index]) : std::string();
}

ChipUtility::EDenomination ChipUtility::stringToEDenomination(std::string_view denomination) {
  for (size_t i = 0; i < DENOMINATION_TEXTS.size(); ++i)
    if (DENOMINATION_TEXTS[i] == denomination) return static_cast<EDenomination>(i);
  return EDenomination::two;
}

ChipUtility::EDenomination ChipUtility::GetDenominationFromChipDataKey(std::string_view chipType) {
  std::vector<std::string_view> parts = Utility::SplitKey(chipType);
  if (parts.size() < 3) return EDenomination::major;
  return stringToEDenomination(parts[2]);
}

void ChipUtility::GetChipLocalizerKey(std::string_view chipType, std::string& localizerKey,
                                      std::string& number) {
  std::vector<std::string_view> parts = Utility::SplitKey(chipType);
  localizerKey = NamePrefix(chipType, parts) + "_LABEL";
  number = parts.size() < 3 ? std::string() : std::string(parts[2]);
}

std::string ChipUtility::GetChipLocalizerKey(std::string_view chipType) {
  std::vector<std::string_view> parts = Utility::SplitKey(chipType);
  return NamePrefix(chipType, parts) + "_WITH_DENOMINATION";
}

}  // namespace Vestrel::Common::Logics
