/*
 * Builds the state in which the player-state tests run, without files of the game or a server.
 * SetUp puts an empty preference store in place, resets MyInfo, fills the static LoadedData lists
 * and installs an archive of JSON records; only then may a test call Apply, because a snapshot is
 * matched against that catalogue. The lists refer to objects that the fixture owns in `assets`.
 * TearDown takes out the shared stores and readers, so that one test can't reach into the next.
 */
#pragma once
// A small catalogue and record set for the player-state caches, and the golden snapshot
// (fixtures/state/snapshot.json): two maids with definitions (Rovezod of birth grade 5, Akina of
// grade 2) and one without (MAID_GHOST), two chips, a few quests of each category, one skin, one
// dispatch mission of an hour and one chapter.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "client/state/StateStores.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"
#include "tests/data/support/BundleFiles.h"

namespace statetest {

using namespace Vestrel;  // the game classes the fixture fills

using Vestrel::Client::MyInfo;
using Total = Vestrel::Client::Controllers::GameController::Total;

// A missing file gives an empty string and no error here; the failure shows when the text is
// decoded.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VESTREL_FIXTURES_DIR) + "/state/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes through the same decoder as the answers of the server. On failure it records the message
// and returns an empty snapshot, since a fatal assertion can't be used in a function that returns
// a value.
inline Total GoldenSnapshot() {
  engine::Result<Total> snapshot =
      Vestrel::Client::Utils::Request::Decode<Total>(ReadFixture("snapshot.json"));
  EXPECT_TRUE(snapshot.ok()) << snapshot.errorMessage();
  return snapshot.ok() ? snapshot.value() : Total{};
}

struct QuestRow {
  const char* id;
  int category;  // 0 daily, 1 weekly, 2 normal, 3 guide
  uint32_t maxProgress;
};

// The quests of the catalogue: every one has its compiled-in record.
inline const std::vector<QuestRow>& Quests() {
  // The order matters: tests expect quest ids back in the order of these rows.
  static const std::vector<QuestRow> rows = {
      {"ClearFiveStages", 0, 5},           {"BuyFreeItemInSupply", 0, 1},
      {"ClearThirtyStages", 1, 30},        {"WIN_10_STAGE_ACHIEVEMENT", 2, 10},
      {"WIN_50_STAGE_ACHIEVEMENT", 2, 50}, {"ARENA_TIER_GOLD_ACHIEVEMENT", 2, 1},
      {"ARENA_TIER_SILVER_GUIDE", 3, 1},   {"ARENA_TIER_BRONZE_GUIDE", 3, 1},
      {"CLEAR_1-1_GUIDE", 3, 1},
  };
  return rows;
}

// Installs the catalogue and the records for one test and takes them away again.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The in-memory store comes first, so nothing below reads or writes the preferences of the
    // machine.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    MyInfo::Reset();
    AddUnit("MAID_ROVEZOD_NAME", 5);
    AddUnit("MAID_AKINA_NAME", 2);
    AddChip("CHIP_FOOL", 6);
    AddChip("CHIP_CUPS_7", 2);
    AddChip("CHIP_WANDS_3", 3);
    auto skin = std::make_unique<SkinPackDataModel>();
    skin->skinType = "SKIN_ROVEZOD_SUMMER";
    skin->maidType = "MAID_ROVEZOD_NAME";
    // The reference is taken before the move. The object itself stays where it is, so the pointer
    // remains good while `assets` owns it.
    LoadedData::SkinPackDataModels.emplace_back(skin.get());
    assets.push_back(std::move(skin));

    std::vector<testdata::FileAsset> records;
    for (const QuestRow& row : Quests()) {
      auto quest = std::make_unique<QuestDataModel>();
      quest->questId = row.id;
      quest->maxProgress = row.maxProgress;
      // The category is the index into these four lists, so their order must follow the codes in
      // QuestRow, and a category outside 0 to 3 would read past the end.
      auto* lists = std::vector<std::vector<engine::Ref<QuestDataModel>>*>{
          &LoadedData::DailyQuests, &LoadedData::WeeklyQuests, &LoadedData::NormalQuests,
          &LoadedData::GuideQuests}[static_cast<size_t>(row.category)];
      lists->emplace_back(quest.get());
      assets.push_back(std::move(quest));
      // Written from the same row as the model above, so the catalogue and the record can't
      // disagree on the goal.
      records.push_back(
          testdata::Text(std::string("TextAssets/JSON ScriptableObjects/Quests/") + row.id,
                         engine::Str(R"({"QuestId": ")", row.id, R"(", "Category": )", row.category,
                                     R"(, "MaxProgress": )", row.maxProgress, "}")));
    }
    // The only mission with a record. DISPATCH_FOREST is left without one, which a test of the
    // dispatches relies on.
    records.push_back(testdata::Text("TextAssets/JSON ScriptableObjects/Dispatches/DISPATCH_GARDEN",
                                     R"({"TitleName": "GARDEN", "TimeLength": 3600})"));
    records.push_back(testdata::Text("TextAssets/JSON ScriptableObjects/Chapters/Chapter1",
                                     R"({"PrecedingChapter": "", "ChapterName": "Chapter1",
                                         "Stages": ["1-1", "1-2", "1-3"]})"));
    records.push_back(testdata::Text("TextAssets/JSON ScriptableObjects/Chapters/Chapter2",
                                     R"({"PrecedingChapter": "Chapter1",
                                         "ChapterName": "Chapter2", "Stages": ["2-1"]})"));
    // Installed last, when the list of records is complete.
    engine::Resources::UseArchive(testdata::ResourceArchive(records));
  }

  void TearDown() override {
    MyInfo::Reset();
    engine::Resources::UseArchive(nullptr);
    // A test may have installed its own reader; it must not answer for later tests.
    Vestrel::Client::StateStores::SetSecureReader(nullptr);
    Vestrel::Client::StateStores::SetPositionsStore(nullptr, nullptr);
    engine::Preferences::SetShared(nullptr);
  }

  // Call it before the maid arrives by snapshot or AddServerMaid. The birth grade decides how many
  // chip slots she has.
  void AddUnit(const std::string& key, int32_t birthGrade) {
    auto unit = std::make_unique<Unit>();
    unit->unitKey = key;
    unit->birthGrade = birthGrade;
    LoadedData::totalMaids.emplace_back(unit.get());
    assets.push_back(std::move(unit));
  }

  // The stars decide what the chip costs as upgrade material; a chip whose type was not added here
  // is refused by the inventory.
  void AddChip(const std::string& key, uint32_t stars) {
    auto chip = std::make_unique<ChipDataModel>();
    chip->itemType = key;
    chip->stars = stars;
    LoadedData::chipDataModels.emplace_back(chip.get());
    assets.push_back(std::move(chip));
  }

  // Applies `snapshot` as the title does.
  static void Apply(const Total& snapshot) { MyInfo::ApplySnapshot(snapshot); }

  // Declared first and so destroyed last: the assets are engine objects and go while the engine
  // still exists.
  engine::testing::TestEngine engine;
  RecordingAlertBoxCreator boxes;
  // The sole owner of the catalogue objects, which LoadedData only refers to.
  std::vector<std::unique_ptr<engine::Object>> assets;
};

}  // namespace statetest
