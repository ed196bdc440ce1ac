// The battle logger: its clock text, its verdict at the threshold, its files, an unwritable
// folder, a second battle, and the renumbering of ids.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "battle/flow/BattleLogger.h"
#include "client/net/ErrorHandler.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::BattleLogger;
using LogElement = BattleLogger::LogElement;

// Rounded to the nearest hundredth, not cut: 83.456 gives 83.46 while 0.994 gives 0.99.
TEST(BattleLoggerClock, TwoDecimalsWithAPoint) {
  const std::vector<std::pair<float, std::string>> cases{{83.456f, "83.46"}, {0.0f, "0.00"},
                                                         {0.994f, "0.99"},   {1.0f, "1.00"},
                                                         {12.3f, "12.30"},   {600.0f, "600.00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(BattleLogger::ClockText(seconds), text);
}

TEST(BattleLoggerIds, WholeNumbersOfEveryListedIdAreRenumbered) {
  engine::testing::TestEngine engine;
  engine::GameObject* holder = engine::GameObject::Create("BattleLogger");
  auto* logger = holder->AddComponent<BattleLogger>();
  // New ids follow first appearance as a line's own id: -12 becomes 0, -123 becomes 1. Since -12
  // is also the start of -123, a plain text replacement would turn -123 into 03; -1234 belongs to
  // no line and must stay. The line with aoeCode keeps that id, while the id in its text is still
  // renumbered.
  logger->battleLog.characterLogs = {
      {-12, "MyUnitBirth MAID_ROVEZOD_NAME", "0.00"},
      {-123, "EnemyUnitBirth NURSE_E2_NAME", "0.00"},
      {-123, "Hit 5 By -12 True", "1.00"},
      {-12, "Hit 7 By -123 False", "1.20"},
      {-12, "Dodge By-123", "1.30"},
      {-12, "Link -123 -12 -1234", "1.40"},
      {BattleLogger::aoeCode, "Destroyed Zone-123", "2.00"},
  };
  logger->ShortenInstanceIds();
  const std::vector<LogElement> expected{
      {0, "MyUnitBirth MAID_ROVEZOD_NAME", "0.00"},
      {1, "EnemyUnitBirth NURSE_E2_NAME", "0.00"},
      {1, "Hit 5 By 0 True", "1.00"},
      {0, "Hit 7 By 1 False", "1.20"},
      {0, "Dodge By1", "1.30"},
      {0, "Link 1 0 -1234", "1.40"},
      {BattleLogger::aoeCode, "Destroyed Zone1", "2.00"},
  };
  EXPECT_EQ(logger->battleLog.characterLogs, expected);
}

class LoggerWorld : public BattleFlowWorld {
 protected:
  // An arena-like log of one maid whose skills come every half second: 5 for each from the
  // third on.
  static BattleLogger::BattleLog FastSkills(int skills) {
    BattleLogger::BattleLog log;
    log.clearedStageName = "PVP";
    log.elapsedTime = "40.00";
    log.characterLogs = {{-1, "MyUnitBirth MAID_ROVEZOD_NAME", "0.00"}, {-1, "SetLevel 1", "0.00"}};
    // Skill i comes at 1.0 + 0.5 * i seconds, so 12 skills end at 6.50, well inside the elapsed
    // time of 40.00.
    for (int i = 0; i < skills; ++i)
      log.characterLogs.push_back({-1, "Skill", BattleLogger::ClockText(1.0f + 0.5f * i)});
    return log;
  }
};

TEST_F(LoggerWorld, VerdictAtTheThresholdAndAFilePerCall) {
  ASSERT_NE(OpenBattle({}, Stage("1-1")), nullptr);
  BattleLogger* logger = Logger();
  ASSERT_NE(logger, nullptr);
  // The scene opened is a story battle, so the type that goes with the made-up log is set by hand.
  logger->battleType = BattleLogger::BattleType::pvp;
  // 11 skills add up to 5 * 9 = 45 and pass, 12 to 5 * 10 = 50 and fail, so the two cases sit on
  // either side of the threshold.
  const std::vector<std::pair<int, BattleLogger::Result>> cases{{11, BattleLogger::Result::success},
                                                                {12, BattleLogger::Result::fail}};
  size_t files = 0;
  for (const auto& [skills, verdict] : cases) {
    logger->battleLog = FastSkills(skills);
    logger->Inpect();
    EXPECT_EQ(logger->inspectNumber, 5 * (skills - 2));
    EXPECT_EQ(logger->InspectResult, verdict) << skills;
    // One more file after a passing call as well as after a failing one.
    EXPECT_EQ(LogFiles().size(), ++files);
  }
  // A failed end call writes the log again.
  Vestrel::Client::Utils::ErrorHandler::battleError().Invoke();
  EXPECT_EQ(LogFiles().size(), files + 1);
}

TEST_F(LoggerWorld, AnUnwritableFolderIsReportedAndChangesNothingElse) {
  ASSERT_NE(OpenBattle({}, Stage("1-1")), nullptr);
  BattleLogger* logger = Logger();
  ASSERT_NE(logger, nullptr);
  // A regular file stands where the data folder should be, so no Logs folder can be made under it,
  // whatever rights the user running the test has.
  const std::filesystem::path blocker = dataFolder / "not-a-folder";
  std::ofstream(blocker) << "x";
  setenv("VESTREL_DATA_DIR", blocker.c_str(), 1);
  logger->battleType = BattleLogger::BattleType::pvp;
  logger->battleLog = FastSkills(12);
  const BattleLogger::BattleLog before = logger->battleLog;
  logger->Inpect();
  EXPECT_EQ(logger->InspectResult, BattleLogger::Result::fail);
  EXPECT_EQ(logger->battleLog, before);
  EXPECT_TRUE(messages->Contains("battle log: cannot"));
}

TEST_F(LoggerWorld, ASecondBattleRecordsOnlyItsOwnLines) {
  ASSERT_NE(OpenBattle({ROVEZOD}, Stage("1-1")), nullptr);
  BattleLogger* first = Logger();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(OpenBattle({AKINA}, Stage("1-1")), nullptr);
  BattleLogger* second = Logger();
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(second->battleLog.characterLogs.empty());
  // The births are logged while the scene loads: no frame has been stepped yet. An AKINA line in
  // front shows that the first battle's lines were not carried over.
  EXPECT_EQ(second->battleLog.characterLogs.front().what, std::string("MyUnitBirth ") + AKINA);
  for (const LogElement& line : second->battleLog.characterLogs)
    EXPECT_EQ(line.what.find(ROVEZOD), std::string::npos) << line.what;
  EXPECT_EQ(second->InspectResult, BattleLogger::Result::notYet);
}

}  // namespace
}  // namespace flowtest
