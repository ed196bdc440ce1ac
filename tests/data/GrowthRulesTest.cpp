#include <gtest/gtest.h>

#include "data/logics/ItemConsumeCalculator.h"
#include "data/logics/MaidLevelUpCalculator.h"
#include "data/logics/MaidcoreCalculator.h"
#include "data/logics/SkillLevelUpCalculator.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

using namespace Vestrel::Common::Logics;

TEST(MaidLevelUp, BattleReportsGiveEXPAndCostTheSameSilver) {
  struct Case {
    const char* report;
    uint32_t count;
    uint32_t exp;
  };
  const Case cases[] = {
      {"MATERIAL_ELEMENTARYBATTLEREPORT", 1, 100},
      {"MATERIAL_INTERMEDIATEBATTLEREPORT", 2, 1000},
      {"MATERIAL_ADVANCEDBATTLEREPORT", 3, 6000},
      {"MATERIAL_SUPERBBATTLEREPORT", 3, 30000},
      {"MATERIAL_SUPERBBATTLEREPORT", 0, 0},
      {"MATERIAL_SUPERBBATTLEREPORT", 429497, 2704},  // 32-bit product wraps as the server's
      {"material_superbbattlereport", 3, 0},          // keys are case-sensitive
      {"MATERIAL_ELEMENTARYSKILLMANUAL", 3, 0},
      {"", 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaidLevelUpCalculator::GetEXP(c.report, c.count), c.exp) << c.report;
    EXPECT_EQ(MaidLevelUpCalculator::GetSilver(c.report, c.count), c.exp) << c.report;
  }
}

TEST(SkillLevelUp, ManualsPerNewLevelInOrderWithoutZeroEntries) {
  using M = SkillLevelUpCalculator::Materials;
  const std::string E = "MATERIAL_ELEMENTARYSKILLMANUAL";
  const std::string I = "MATERIAL_INTERMEDIATESKILLMANUAL";
  const std::string A = "MATERIAL_ADVANCEDSKILLMANUAL";
  const std::pair<uint32_t, M> cases[] = {
      {0, {}},
      {1, {}},
      {2, {{E, 1}}},
      {3, {{E, 2}}},
      {4, {{E, 3}}},
      {5, {{E, 4}, {I, 1}}},
      {6, {{E, 5}, {I, 2}}},
      {7, {{E, 6}, {I, 3}}},
      {8, {{E, 7}, {I, 4}, {A, 1}}},
      {9, {{E, 8}, {I, 5}, {A, 2}}},
      {10, {{E, 15}, {I, 10}, {A, 5}}},
      {11, {}},
  };
  for (const auto& [level, materials] : cases)
    EXPECT_EQ(SkillLevelUpCalculator::GetRequiredMaterials(level), materials) << level;
}

TEST(SkillLevelUp, SilverIsTheSquareOfTheLevelProductIn32Bits) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {1, 0},
      {2, 484},
      {3, 2116},
      {10, 72900},
      {0, 400},             // level 0: (20 x -1)^2
      {1000, 3233122064u},  // (1020 x 999)^2 reduced to 32 bits
  };
  for (const auto& [level, silver] : cases)
    EXPECT_EQ(SkillLevelUpCalculator::GetRequiredSilver(level), silver) << level;
}

TEST(Maidcores, CoresByBirthGradeAndOverclockLevel) {
  const uint32_t grade4[] = {0, 10, 20, 60, 120, 0, 0};
  const uint32_t grade5[] = {0, 15, 30, 75, 140, 190, 0};
  const uint32_t grade6[] = {0, 25, 45, 95, 160, 235, 320, 0};
  for (uint32_t level = 0; level < std::size(grade4); ++level)
    EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(4, level), grade4[level]) << level;
  for (uint32_t level = 0; level < std::size(grade5); ++level)
    EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(5, level), grade5[level]) << level;
  for (uint32_t level = 0; level < std::size(grade6); ++level)
    EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(6, level), grade6[level]) << level;
  for (int32_t grade : {-1, 0, 3, 7})
    EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(grade, 1), 0u) << grade;
}

TEST(ItemConsume, KindOfAKey) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"CONSUMABLE_CP_BOXOFDONUTS", "CommandPower"},
      {"CONSUMABLE_AT_BUNDLE", "ArenaTicket"},
      {"CONSUMABLE_SILVER_1000", "Silver"},
      {"CONSUMABLE_GARNET_50", "FreeGarnet"},
      {"CONSUMABLE_CP", "CommandPower"},  // two parts are enough for the kind
      {"PACKAGEIAP_STARTER", "PackageIAP"},
      {"CONSUMABLE_XP_BOX", ""},
      {"MATERIAL_MAIDCORE", ""},
      {"consumable_CP_BOXOFDONUTS", ""},
      {"CONSUMABLE", ""},
      {"PACKAGEIAP", ""},
      {"", ""},
  };
  for (const auto& [key, kind] : cases)
    EXPECT_EQ(ItemConsumeCalculator::GetCosumingType(key), kind) << key;
}

TEST(ItemConsume, AmountsGivenByUsingItems) {
  using Fn = uint32_t (*)(std::string_view, uint32_t);
  struct Case {
    Fn fn;
    const char* key;
    uint32_t count;
    uint32_t amount;
  };
  const Fn cp = ItemConsumeCalculator::GetIncreasingCommandPower;
  const Fn at = ItemConsumeCalculator::GetIncreasingArenaTicket;
  const Fn silver = ItemConsumeCalculator::GetIncreasingSilver;
  const Fn garnet = ItemConsumeCalculator::GetIncreasingFreeGarnet;
  const Case cases[] = {
      {cp, "CONSUMABLE_CP_BOXOFDONUTS", 1, 50},
      {cp, "CONSUMABLE_CP_CHOCOLATEBAR", 2, 60},
      {cp, "CONSUMABLE_CP_CAKE", 2, 0},
      {cp, "CONSUMABLE_AT_BUNDLE", 2, 0},
      {cp, "CONSUMABLE_CP", 2, 0},  // fewer than three parts
      {at, "CONSUMABLE_AT_BUNDLE", 3, 15},
      {at, "CONSUMABLE_AT_PACKAGE", 3, 30},
      {at, "CONSUMABLE_CP_BUNDLE", 3, 0},
      {silver, "CONSUMABLE_SILVER_1000", 3, 3000},
      {silver, "CONSUMABLE_SILVER_4294967295", 1, 4294967295u},
      {silver, "CONSUMABLE_GARNET_1000", 3, 0},
      {garnet, "CONSUMABLE_GARNET_50", 2, 100},
      {garnet, "CONSUMABLE_SILVER_50", 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.key, c.count), c.amount) << c.key;
}

TEST(ItemConsume, AnAmountThatIsNoNumberIsLoggedAndGivesNothing) {
  for (const char* key : {"CONSUMABLE_SILVER_", "CONSUMABLE_SILVER_12AB", "CONSUMABLE_SILVER_-5",
                          "CONSUMABLE_SILVER_ 5", "CONSUMABLE_SILVER_4294967296"}) {
    engine::LogCapture log;
    EXPECT_EQ(ItemConsumeCalculator::GetIncreasingSilver(key, 2), 0u) << key;
    EXPECT_TRUE(log.Contains("is not a decimal number")) << key;
  }
}

}  // namespace
