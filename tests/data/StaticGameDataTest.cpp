/*
 * Runs the static data loader on a temporary folder tree and checks what lands in its
 * dictionaries. Each test writes small JSON files, calls Load on the root and looks the records up
 * by the full path of their file. The dictionaries are static and outlive a test, so the fixture
 * empties them before and after each one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/staticdata/StaticGameData.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

namespace fs = std::filesystem;
using Vestrel::Client::StaticGameData;

class StaticGameDataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // the removal below clears what an earlier run with the same id left behind.
    root = fs::temp_directory_path() / ("vestrel-static-data-" + std::to_string(getpid()));
    fs::remove_all(root);
    Clear();
  }
  void TearDown() override {
    fs::remove_all(root);
    Clear();
  }
  static void Clear() {
    StaticGameData::chips.clear();
    StaticGameData::stages.clear();
    StaticGameData::units.clear();
    StaticGameData::quests.clear();
  }
  // Returns the path in the form the tests use as dictionary key. The temporary stream is closed
  // at the end of its statement, so the text is on disk before Load runs, and writing the same
  // name again replaces the old text.
  std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
    fs::path dir = root / "JSON ScriptableObjects" / folder;
    fs::create_directories(dir);
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  fs::path root;
};

TEST_F(StaticGameDataFolders, LoadsEachFolderIntoItsDictionaryByFilePath) {
  const std::string chip =
      Write("Items/Chips", "CHIP_FOOL.json", R"({"ItemType": "CHIP_FOOL", "Stars": 3})");
  const std::string stage = Write("Stages", "Stage_1_1.json", R"({"RequiredCommandPower": 8})");
  const std::string unit =
      Write("Units", "MAID_ROVEZOD.json", R"({"UnitType": "MAID_ROVEZOD_NAME"})");
  const std::string quest = Write("Quests", "DAILY_LOGIN.json", R"({"QuestId": "DAILY_LOGIN"})");

  engine::Result<void> r = StaticGameData::Load(root.string());
  ASSERT_TRUE(r.ok()) << r.errorMessage();
  // Counted first because operator[] in the next line would insert a default record for an absent
  // key.
  ASSERT_EQ(StaticGameData::chips.count(chip), 1u);
  EXPECT_EQ(StaticGameData::chips[chip].Stars, 3u);
  EXPECT_EQ(StaticGameData::stages.at(stage).RequiredCommandPower, 8u);
  EXPECT_EQ(StaticGameData::units.at(unit).UnitType, "MAID_ROVEZOD_NAME");
  EXPECT_EQ(StaticGameData::quests.at(quest).QuestId, "DAILY_LOGIN");

  // A second load refreshes the entries instead of failing on the existing keys.
  Write("Items/Chips", "CHIP_FOOL.json", R"({"ItemType": "CHIP_FOOL", "Stars": 5})");
  ASSERT_TRUE(StaticGameData::Load(root.string()).ok());
  EXPECT_EQ(StaticGameData::chips.size(), 1u);
  EXPECT_EQ(StaticGameData::chips[chip].Stars, 5u);
}

TEST_F(StaticGameDataFolders, BadFilesAndMissingFoldersAreReportedAndSkipped) {
  Write("Items/Chips", "CHIP_FOOL.json", R"({"ItemType": "CHIP_FOOL"})");
  const std::string broken = Write("Items/Chips", "CHIP_BROKEN.json", R"({"Stars": "many"})");
  Write("Units", "MAID_ROVEZOD.json", R"({"UnitType": "MAID_ROVEZOD_NAME"})");
  // No Stages and no Quests folder.
  engine::LogCapture log;
  // A failed result does not undo the load: the good chip and the unit are kept, and the captured
  // log names the broken file and both absent folders.
  engine::Result<void> r = StaticGameData::Load(root.string());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(StaticGameData::chips.size(), 1u);
  EXPECT_EQ(StaticGameData::units.size(), 1u);
  EXPECT_TRUE(StaticGameData::stages.empty());
  EXPECT_TRUE(log.Contains(broken));
  EXPECT_TRUE(log.Contains("Stages"));
  EXPECT_TRUE(log.Contains("Quests"));
}

}  // namespace
