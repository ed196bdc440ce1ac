#include <gtest/gtest.h>

#include <limits>

#include "data/logics/MaxLevelConstants.h"
#include "data/logics/Utility.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

using Vestrel::Common::Logics::Utility;

TEST(LevelTable, EveryEntryStartsItsLevelAndTheEXPJustBelowBelongsToThePreviousOne) {
  const auto& table = Utility::levelTable;
  for (size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Utility::GetLevel(table[k]), k + 1);
    if (k > 0) {
      EXPECT_EQ(Utility::GetLevel(int64_t{table[k]} - 1), k);
    }
    EXPECT_EQ(Utility::GetRequiredExp(static_cast<uint32_t>(k + 1)), table[k]);
  }
}

TEST(LevelTable, LevelOfEXP) {
  struct Case {
    int64_t exp;
    uint32_t level;
  };
  const Case cases[] = {
      {0, 1},
      {79, 1},
      {80, 2},
      {MaxLevelConstants::maxEXP, 80},  // the EXP cap keeps level 80
      {2075530, 81},                    // the jump from entry 80 to entry 81
      {8188039, 81},
      {8188040, 82},
      {9949496, 99},
      {9949497, 100},
      {std::numeric_limits<int64_t>::max(), 100},
      // A negative EXP stays inside the table: level 1.
      {-1, 1},
      {-80, 1},
      {std::numeric_limits<int64_t>::min(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::GetLevel(c.exp), c.level) << "exp " << c.exp;
}

TEST(LevelTable, RequiredExpOutsideTheLevelsIsLoggedAndClamped) {
  engine::LogCapture log;
  EXPECT_EQ(Utility::GetRequiredExp(0), 0u);
  EXPECT_EQ(Utility::GetRequiredExp(101), 9949497u);
  EXPECT_EQ(log.Count("outside 1..100"), 2u);
}

TEST(UnitKeyNames, NamePartAndEnglishName) {
  struct Case {
    const char* key;
    const char* unitName;
    const char* englishName;
  };
  const Case cases[] = {
      {"MAID_ROVEZOD_NAME", "ROVEZOD", "Rovezod"},
      {"MAID_rOvEzOd_NAME", "rOvEzOd", "Rovezod"},  // mixed case gives the same title case
      {"MAID_ROVEZOD", "ROVEZOD", "Rovezod"},
      {"NURSE_N1_NAME", "N1", "N1"},
      {"MAID_MEI-LING_NAME", "MEI-LING", "Mei-Ling"},  // a dash starts a new word
      {"MAID_O'HARA_NAME", "O'HARA", "O'hara"},        // an apostrophe does not
      {"MAID_ÉMILE_NAME", "ÉMILE", "Émile"},           // a non-ASCII letter begins the word
      {"MAID_ZOË_NAME", "ZOË", "Zoë"},                 // and keeps it going
      {"MAID__NAME", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::ExtractUnitName(c.key), c.unitName) << c.key;
    EXPECT_EQ(Utility::ExtractMaidEnglishName(c.key), c.englishName) << c.key;
  }
}

TEST(UnitKeyNames, AKeyWithoutNamePartGivesEmptyAndALogLine) {
  engine::LogCapture log;
  EXPECT_EQ(Utility::ExtractUnitName("ROVEZOD"), "");
  EXPECT_EQ(Utility::ExtractMaidEnglishName(""), "");
  EXPECT_EQ(log.Count("has no name part"), 2u);
}

TEST(CommandPowerOnLost, TenthRoundedHalfToEven) {
  struct Case {
    uint32_t power;
    uint32_t lost;
  };
  const Case cases[] = {
      {0, 0},  {4, 0},  {5, 0},  {6, 1},    {12, 1},   {15, 2},   {25, 2},
      {35, 4}, {45, 4}, {46, 5}, {100, 10}, {105, 10}, {115, 12}, {4294967295u, 429496736u}};
  for (const Case& c : cases) EXPECT_EQ(Utility::GetCommandPowerOnLost(c.power), c.lost) << c.power;
}

TEST(KeySplit, KeepsEmptyParts) {
  using Parts = std::vector<std::string_view>;
  EXPECT_EQ(Utility::SplitKey("CONSUMABLE_CP_"), (Parts{"CONSUMABLE", "CP", ""}));
  EXPECT_EQ(Utility::SplitKey(""), (Parts{""}));
  EXPECT_EQ(Utility::SplitKey("_A__B"), (Parts{"", "A", "", "B"}));
}

}  // namespace
