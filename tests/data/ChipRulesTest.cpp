/*
 * Checks the chip rules: EXP and silver per star count, the upgrade count a chip reaches, the
 * totals of a material set, and what is read from a chip's key. Most tests run a table of cases
 * through functions of ChipUtility and ChipUpgradeCalculator and add the input to the failure
 * text. The numbers build on each other: the EXP unit of a star count sets the cost between two
 * upgrade counts, and that cost decides how far a given amount of EXP carries a chip.
 */
#include <gtest/gtest.h>

#include "data/logics/ChipUpgradeCalculator.h"
#include "data/logics/ChipUtility.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

using namespace Vestrel::Common::Logics;
using EDenomination = ChipUtility::EDenomination;

TEST(ChipTables, EXPUnitAndSilverPerStar) {
  struct Case {
    uint32_t stars;
    uint32_t exp;
    uint32_t silver;
  };
  // Silver is ten times the EXP in every row. The rows for 0 and 7 stars lie just outside the
  // valid range and expect 0 for both.
  const Case cases[] = {{0, 0, 0},      {1, 10, 100},     {2, 30, 300},     {3, 100, 1000},
                        {4, 300, 3000}, {5, 1000, 10000}, {6, 5000, 50000}, {7, 0, 0}};
  for (const Case& c : cases) {
    // One table serves both sides of an upgrade: what a chip is worth as material and the EXP unit
    // of the chip being upgraded. The three functions must therefore agree for each star count.
    EXPECT_EQ(ChipUtility::ChipValueAsMaterial(c.stars), c.exp) << c.stars;
    EXPECT_EQ(ChipUtility::RequiredEachEXP(c.stars), c.exp) << c.stars;
    EXPECT_EQ(ChipUpgradeCalculator::EachChipEXP(c.stars), c.exp) << c.stars;
    EXPECT_EQ(ChipUtility::SilverCostPerMaterial(c.stars), c.silver) << c.stars;
    EXPECT_EQ(ChipUpgradeCalculator::EachChipRequiredSilver(c.stars), c.silver) << c.stars;
  }
}

TEST(ChipTables, RequiredEXPBetweenUpgradeCounts) {
  struct Case {
    uint32_t stars, current, next, exp;
  };
  // The step to count n costs n times the unit, so 3 stars from 1 to 3 cost 100 x (2 + 3) = 500. A
  // target at or below the current count costs 0. In the last row the full sum is 25000250000000,
  // which leaves 3540337280 in 32 bits.
  const Case cases[] = {
      {6, 0, 6, 105000},  // 5000 x 21
      {3, 2, 2, 0},
      {3, 2, 1, 0},
      {3, 0, 1, 100},
      {3, 0, 2, 300},
      {3, 1, 3, 500},
      {1, 0, 1, 10},
      {0, 0, 6, 0},
      {7, 0, 6, 0},
      // Far beyond any chip: the 32-bit running sum wraps as the server's does.
      {6, 0, 100000, static_cast<uint32_t>(5000ull * (100000ull * 100001ull / 2))},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChipUtility::RequiredEXP(c.stars, c.current, c.next), c.exp)
        << c.stars << " " << c.current << " -> " << c.next;
}

TEST(ChipUpgrade, ExpectedUpgradeCount) {
  struct Case {
    uint32_t stars, currentEXP, additionalEXP, currentCount, expected;
  };
  // The current and additional EXP are added, then compared with the cost from count 0. Steps
  // already made are not checked again: count 3 of a 4-star chip costs 300 x 6 = 1800, yet a total
  // of 0 still returns 3.
  const Case cases[] = {
      {3, 0, 60, 0, 0},   // two 2-star materials: 60 < 100
      {3, 0, 350, 0, 2},  // 350 pays for counts 1 and 2 (100, 300) but not 3 (600)
      {3, 0, 599, 0, 2},
      {3, 0, 600, 0, 3},
      {3, 300, 300, 2, 3},   // the chip's own EXP counts
      {2, 0, 100000, 0, 2},  // never above the stars
      {4, 0, 0, 3, 3},       // the search starts at the current count
      {6, 0, 104999, 0, 5},
      {6, 0, 105000, 0, 6},
      {1, 0xFFFFFFFFu, 0, 0, 1},  // the largest total still ends at the stars
      {1, 0xFFFFFFFFu, 1, 0, 0},  // the 32-bit sum wraps to 0, as the server's does
      // A star count outside 1..6 has no EXP steps: the current count comes back.
      {0, 0, 500, 2, 2},
      {7, 0, 500, 1, 1},
      {0xFFFFFFFFu, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChipUtility::GetExpectedNumberOfUpgradeCount(c.stars, c.currentEXP, c.additionalEXP,
                                                           c.currentCount),
              c.expected)
        << c.stars << " stars, " << c.currentEXP << " + " << c.additionalEXP << " at "
        << c.currentCount;
}

TEST(ChipUpgrade, MaterialSetTotals) {
  ChipUpgradeCalculator::Materials materials = {{"a", 2}, {"b", 2}};
  EXPECT_EQ(ChipUpgradeCalculator::GetEXP(materials), 60u);
  EXPECT_EQ(ChipUpgradeCalculator::GetSilver(materials), 600u);
  // A material with a star count outside the table adds nothing: 10 + 5000 + 0 = 5010 EXP, and 100
  // + 50000 + 0 = 50100 silver.
  materials = {{"a", 1}, {"b", 6}, {"c", 9}};
  EXPECT_EQ(ChipUpgradeCalculator::GetEXP(materials), 5010u);
  EXPECT_EQ(ChipUpgradeCalculator::GetSilver(materials), 50100u);
  EXPECT_EQ(ChipUpgradeCalculator::GetEXP({}), 0u);
}

TEST(Denominations, TextsRoundTripAndOnlyExactTextsMatch) {
  const std::pair<EDenomination, const char*> names[] = {
      {EDenomination::two, "2"},   {EDenomination::three, "3"}, {EDenomination::four, "4"},
      {EDenomination::five, "5"},  {EDenomination::six, "6"},   {EDenomination::seven, "7"},
      {EDenomination::eight, "8"}, {EDenomination::nine, "9"},  {EDenomination::ten, "10"},
      {EDenomination::J, "J"},     {EDenomination::K, "K"},     {EDenomination::Q, "Q"},
      {EDenomination::A, "A"}};
  for (const auto& [value, text] : names) {
    EXPECT_EQ(ChipUtility::EDenominationToString(value), text);
    EXPECT_EQ(ChipUtility::stringToEDenomination(text), value) << text;
  }
  EXPECT_EQ(static_cast<int>(EDenomination::K), 10);  // K before Q
  EXPECT_EQ(static_cast<int>(EDenomination::Q), 11);
  EXPECT_EQ(ChipUtility::EDenominationToString(EDenomination::major), "");
  EXPECT_EQ(ChipUtility::EDenominationToString(static_cast<EDenomination>(14)), "");
  // Unmatched text falls back to two, so that result alone does not show the text was valid: "2"
  // and "ACE" give the same value.
  for (const char* other : {"1", "j", "q", "11", "", " A", "ACE"})
    EXPECT_EQ(ChipUtility::stringToEDenomination(other), EDenomination::two) << other;
}

TEST(ChipKeys, DenominationAndTranslationKeys) {
  struct Case {
    const char* key;
    EDenomination denomination;
    const char* label;
    const char* number;
    const char* withDenomination;
  };
  // Keys are split at the underscores: the second part names the chip, the third is its number,
  // and a fourth is ignored. Without a third part the chip is major and its number is empty. For
  // "j" the number text is kept as written, although the denomination falls back to two.
  const Case cases[] = {
      {"CHIP_FOOL", EDenomination::major, "CHIP_FOOL_LABEL", "", "CHIP_FOOL_WITH_DENOMINATION"},
      {"CHIP_SWORDS_10", EDenomination::ten, "CHIP_SWORDS_LABEL", "10",
       "CHIP_SWORDS_WITH_DENOMINATION"},
      {"CHIP_CUPS_K", EDenomination::K, "CHIP_CUPS_LABEL", "K", "CHIP_CUPS_WITH_DENOMINATION"},
      {"CHIP_CUPS_j", EDenomination::two, "CHIP_CUPS_LABEL", "j", "CHIP_CUPS_WITH_DENOMINATION"},
      {"CHIP_WANDS_A_EXTRA", EDenomination::A, "CHIP_WANDS_LABEL", "A",
       "CHIP_WANDS_WITH_DENOMINATION"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChipUtility::GetDenominationFromChipDataKey(c.key), c.denomination) << c.key;
    // Both strings start out filled so that a call which leaves an output untouched fails, above
    // all for CHIP_FOOL, whose number must become empty.
    std::string label = "old", number = "old";
    ChipUtility::GetChipLocalizerKey(c.key, label, number);
    EXPECT_EQ(label, c.label) << c.key;
    EXPECT_EQ(number, c.number) << c.key;
    EXPECT_EQ(ChipUtility::GetChipLocalizerKey(c.key), c.withDenomination) << c.key;
  }
}

TEST(ChipKeys, AKeyWithoutNamePartIsLoggedNotRead) {
  engine::LogCapture log;
  std::string label, number;
  ChipUtility::GetChipLocalizerKey("CHIP", label, number);
  EXPECT_EQ(label, "CHIP__LABEL");
  EXPECT_EQ(number, "");
  // With an empty key both the prefix and the name are empty, so just the separators and the
  // suffix remain.
  EXPECT_EQ(ChipUtility::GetChipLocalizerKey(""), "__WITH_DENOMINATION");
  // One line for each of the two calls above.
  EXPECT_EQ(log.Count("has no name part"), 2u);
}

}  // namespace
