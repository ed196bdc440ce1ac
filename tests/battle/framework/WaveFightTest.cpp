// The scripted wave's log is compared line by line with a golden file.

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/framework/ScriptedWave.h"

namespace {

using WaveFight = ScriptedWave;

// Instance ids are written as the units' names; set VESTREL_UPDATE_GOLDEN=1 to write the file
// anew after a deliberate change and read the difference before committing it.
TEST_F(WaveFight, ScriptedWaveGivesTheGoldenLog) {
  ASSERT_TRUE(Play());

  const std::string all = LogText(names);
  ExpectGolden(all, "WaveFight.log");
  // What the wave must show, whatever the numbers.
  EXPECT_EQ(wins, 1);
  EXPECT_NE(all.find("grunt\tEnemyUnitBirth NURSE_TESTGRUNT_NAME\n"), std::string::npos);
  EXPECT_NE(all.find("summon\tSetLevel 3\n"), std::string::npos);
  EXPECT_NE(all.find("tower\tDead\n"), std::string::npos);
  EXPECT_NE(all.find("boss\tDead\n"), std::string::npos);
  EXPECT_FALSE(skills.empty());
}

}  // namespace
