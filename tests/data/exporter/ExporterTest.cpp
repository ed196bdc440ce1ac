// The static-data exporter: the folder tree it writes from a set of bundle files, and the
// conversions from definitions to records.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "battle/framework/UnitBehaviour.h"
#include "client/ui/Localizer.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/MaterialItem.h"
#include "data/exporter/ScriptableObjectsJsonCreator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/data/support/BundleFiles.h"

using namespace Vestrel;

namespace {

namespace fs = std::filesystem;
using testdata::Data;
using Creator = ScriptableObjectsJsonCreator;

// Runs the static-data exporter over a small set of bundle files in a temporary folder, then reads
// back the JSON files it leaves and compares them with the definitions they came from.
// ExporterTest writes the bundles in SetUp, Run steps one exporter component until it has a
// result, and Folder, FilesIn and Record inspect the output. The bundle path is static on the
// exporter, so it is set before a component exists, while the output path is set on the component
// itself. The later tests skip the folders and call the conversion functions directly on
// definitions built in memory.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file names below `folder`, sorted.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // With an error code a missing folder yields an empty range instead of an exception, so a kind
  // that was not exported shows up as an empty list in the comparison.
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, and the tests compare whole lists against names written in
  // sorted order.
  std::sort(names.begin(), names.end());
  return names;
}

// A reference to an asset of another bundle carries the bundle's name in front:
// Item("MONEYITEM_GARNET") gives {"asset": "itembundle/MONEYITEM_GARNET"}. References inside one
// bundle, such as a chapter's stages, use the bare asset name.
std::string Item(const std::string& name) { return R"({"asset": "itembundle/)" + name + R"("})"; }

// Writes the complete set the exporter tests start from. The first five bundles hold one token
// asset each and lead to no expected record. A test changes its input by rewriting or removing a
// bundle file after SetUp and before Run.
void WriteBundles(const testdata::BundleFolder& folder) {
  folder.Write("fontbundle", {testdata::FontFile("Gyeonggi_Medium")});
  folder.Write("cartoonbundle-ko", {testdata::Png("Card1")});
  folder.Write("uibundle", {testdata::Text("Notes", "-")});
  folder.Write("imagebundle", {testdata::Png("Frame")});
  folder.Write("musicbundle", {testdata::Text("Tracks", "-")});
  // The asset name and the unit key differ on purpose of the checks: MAID_ROVEZOD becomes the file
  // name, while MAID_ROVEZOD_NAME is expected inside the record as UnitType. The second unit
  // leaves most fields out and must still be exported.
  folder.Write("unitbundle",
               {Data("Unit", "MAID_ROVEZOD", R"({"unitKey": "MAID_ROVEZOD_NAME", "birthGrade": 5,
                   "species": 0, "initialStat": {"hp": 1200, "attackRange": 2.5,
                   "incrementalHP": 12.5}, "speed": 1.5, "attackType": 1, "job": 2})"),
                Data("Unit", "NURSE_E2", R"({"unitKey": "NURSE_E2_NAME", "species": 1})")});
  // The package's second slot has a quantity of 9 but no item, so a quantity alone must not be
  // enough to keep a slot in the record.
  folder.Write("itembundle",
               {Data("GarnetItem", "MONEYITEM_GARNET", R"({"itemType": "MONEYITEM_GARNET"})"),
                Data("BattleReport", "MATERIAL_ELEMENTARYBATTLEREPORT",
                     R"({"itemType": "MATERIAL_ELEMENTARYBATTLEREPORT", "itemCategory": 2})"),
                Data("PackageIAPItemDataModel", "PACKAGEIAP_STARTER",
                     R"({"itemType": "PACKAGEIAP_STARTER", "items": [
                        {"item": {"asset": "MONEYITEM_GARNET"}, "quantity": 300, "probability": 1},
                        {"item": null, "quantity": 9}]})")});
  folder.Write("chipbundle", {Data("ChipDataModel", "CHIP_FOOL",
                                   R"({"itemType": "CHIP_FOOL", "stars": 6, "arcane": 0,
                                       "affectedStatType": 16, "coefficient": 2, "constant": 5})")});
  // Of the stage's five drop slots, the second and fourth are set. Empty slots stand at the start,
  // in the middle and at the end, so the conversion has to skip them without stopping at the first
  // and without changing the order of the others.
  folder.Write(
      "stagebundle",
      {Data("StageDataModel", "1-1",
            R"({"requiredCommandPower": 6, "silverEarned": 120,
                         "phases": [{"startTime": 0, "unitLevel": 3}],
                         "stageItems": [{"item": null},
                           {"item": )" +
                Item("MATERIAL_ELEMENTARYBATTLEREPORT") +
                R"(, "quantity": 2, "probability": 0.5}, {"item": null},
                           {"item": )" +
                Item("MONEYITEM_GARNET") +
                R"(, "quantity": 10, "probability": 0.1}, {"item": null}]})"),
       Data("ObeliskFloorDataModel", "OF_0_0", R"({"mapEffectText": "MD"})"),
       Data("Chapter", "Chapter1", R"({"chapterName": "Chapter1", "stages": [{"asset": "1-1"}]})"),
       Data("Chapter", "Chapter2",
            R"({"chapterName": "Chapter2", "precedingChapter": {"asset": "Chapter1"}})")});
  // The asset is called GardenAsset and its title key DISPATCH_GARDEN, so the name of the written
  // file tells which of the two was used. The offers, furniture and skin below are set up the same
  // way.
  folder.Write("dispatchbundle", {Data("DispatchDataModel", "GardenAsset",
                                       R"({"titleKey": "DISPATCH_GARDEN", "requiredMaidCount": 2,
                         "timeLength": 3600, "rewards": [
                           {"item": )" + Item("MONEYITEM_GARNET") +
                                           R"(, "quantity": 5},
                           {"item": null, "quantity": 7},
                           {"item": )" + Item("MATERIAL_ELEMENTARYBATTLEREPORT") +
                                           R"(, "quantity": 1}]})")});
  // The second day's reward is a package, a kind of key for which the reward conversion finds no
  // category. Its record is still expected beside the first day's.
  folder.Write(
      "miscbundle",
      {Data("DailyLoginRewardDataModel", "Day1",
            R"({"day": 1, "reward": )" + Item("MONEYITEM_GARNET") + R"(, "rewardCount": 50})"),
       Data("DailyLoginRewardDataModel", "Day2",
            R"({"day": 2, "reward": )" + Item("PACKAGEIAP_STARTER") + R"(, "rewardCount": 1})"),
       Data("PurchaseSilverItemDataModel", "SilverOfferAsset",
            R"({"purchaseType": "SILVER_REPORTS", "itemDataModel": )" +
                Item("MATERIAL_ELEMENTARYBATTLEREPORT") +
                R"(, "itemCount": 3, "price": 900, "maxPurchaseCount": 5})"),
       Data("PurchasePaidGarnetItemDataModel", "GarnetOfferAsset",
            R"({"purchaseType": "GARNET_REPORTS", "itemDataModel": )" +
                Item("MATERIAL_ELEMENTARYBATTLEREPORT") + R"(, "price": 30})"),
       Data("PurchaseSkinDataModel", "SkinOfferAsset",
            R"({"skinType": "SKIN_ROVEZOD_SUMMER", "price": 1200})")});
  // Quests come from four bundles in a subfolder, one quest in each, so the single Quests folder
  // must end up with exactly four files.
  folder.Write("quest/dailybundle",
               {Data("QuestDataModel", "ClearFiveStages",
                     R"({"questId": "ClearFiveStages", "category": 0, "maxProgress": 5,
                         "rewardType": "MONEYITEM_GARNET", "rewardCategory": 1, "rewardCount": 30})")});
  folder.Write("quest/weeklybundle", {Data("QuestDataModel", "ClearThirtyStages",
                                           R"({"questId": "ClearThirtyStages"})")});
  folder.Write("quest/normalbundle", {Data("QuestDataModel", "WIN_10_STAGE_ACHIEVEMENT",
                                           R"({"questId": "WIN_10_STAGE_ACHIEVEMENT"})")});
  folder.Write("quest/guidebundle", {Data("GuideQuestDataModel", "CLEAR_1-1_GUIDE",
                                          R"({"questId": "CLEAR_1-1_GUIDE", "priority": 2})")});
  folder.Write(
      "mansionbundle",
      {Data("FurnitureDataModel", "SofaAsset",
            R"({"type": "FURNITURE_SOFA", "price": 100, "reward": {"item": null}})"),
       Data("FurnitureDataModel", "LampAsset",
            R"({"type": "FURNITURE_LAMP", "reward": {"item": )" + Item("MONEYITEM_GARNET") +
                R"(, "quantity": 1}, "rewardTimeLength": 60})")});
}

class ExporterTest : public ::testing::Test {
 protected:
  // Puts the shared state in place before a component exists: preferences held in memory, a
  // language table, the bundle files and the exporter's static bundle path. The engine member is
  // already constructed when this runs.
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    // The table is just its header row, a key column and three languages, so the tests need no
    // table file and no text in them depends on a translation.
    Localizer::SetTableReader([](std::string_view) -> engine::Result<std::string> {
      return std::string("Key\tKorean\tEnglish\tJapanese\n");
    });
    Localizer::SetLanguage(Language::Korean);
    WriteBundles(bundles);
    Creator::bundlesPath = bundles.path().string();
  }
  // The test's engine closes the bundles and forgets the quests, the table reader and the store.
  // One run of a new exporter component into `output`; its result.
  engine::Result<void> Run() {
    // Each run needs a new component, because one that has finished keeps its result and the loop
    // below would end at once. The object is created through the engine and is not deleted here.
    auto* creator = engine::GameObject::Create("Exporter")->AddComponent<Creator>();
    // Set before the first step, so the component has its output folder from its first frame on.
    creator->persistentDataPath = output.path().string();
    // Ends at the first result or after 20000 frames. With at least 50 microseconds of sleep per
    // frame, a stuck export is given a second or more before the test reports it.
    for (int frame = 0; frame < 20000 && !creator->result(); ++frame) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_TRUE(creator->result().has_value()) << "the export never ended";
    // After a timeout there is no result to read, so a failed one is returned in its place and the
    // caller's own check fails in the ordinary way.
    return creator->result().value_or(engine::Fail("never ended"));
  }

  // A kind may hold a slash: "Items/Chips" leads two levels down. The path is only composed here,
  // so it may name a folder that does not exist.
  fs::path Folder(const char* kind) const {
    return output.path() / "JSON ScriptableObjects" / kind;
  }

  // Reads one record and checks its layout too: exactly one newline, and that one at the very end.
  // Text that is missing or malformed gives a discarded value instead of an exception, so the
  // caller's comparison fails.
  engine::Json Record(const char* kind, const std::string& file) const {
    const std::string text = ReadFile(Folder(kind) / file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << file << ": one line";
    EXPECT_TRUE(!text.empty() && text.back() == '\n') << file;
    return engine::Json::parse(text, nullptr, false);
  }

  // Members are destroyed in reverse order, so the engine goes first and closes the bundles before
  // the two folders and their files are removed. Keep the engine declared last.
  testdata::BundleFolder bundles{"export_bundles"};
  testdata::BundleFolder output{"export_output"};
  engine::testing::TestEngine engine;
};

// Checks the folder tree as a whole first and then samples the contents of the records. The log
// capture is made before the run, since it has to be there when the two progress lines are
// written.
TEST_F(ExporterTest, EveryRecordKindLandsInItsFolderUnderItsFileName) {
  engine::LogCapture log;
  engine::Result<void> result = Run();
  ASSERT_TRUE(result.ok()) << result.errorMessage();
  EXPECT_TRUE(log.Contains("로딩 완료"));
  EXPECT_TRUE(log.Contains("스크립터블오브젝트 제이슨 생성됨"));

  // File names come from two places. Units, stages, floors, chapters, chips, packages, quests and
  // login rewards match their asset names; the kinds marked below are named by a key from inside
  // the definition.
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"Units", {"MAID_ROVEZOD.json", "NURSE_E2.json"}},
      {"Stages", {"1-1.json"}},
      {"ObeliskFloors", {"OF_0_0.json"}},
      {"Chapters", {"Chapter1.json", "Chapter2.json"}},
      {"Items/Chips", {"CHIP_FOOL.json"}},
      {"Items/PackageIAPs", {"PACKAGEIAP_STARTER.json"}},
      {"Dispatches", {"DISPATCH_GARDEN.json"}},  // by title key
      // All four categories in one folder.
      {"Quests",
       {"CLEAR_1-1_GUIDE.json", "ClearFiveStages.json", "ClearThirtyStages.json",
        "WIN_10_STAGE_ACHIEVEMENT.json"}},
      {"DailyLoginRewards", {"Day1.json", "Day2.json"}},
      {"PurchaseSilverItems", {"SILVER_REPORTS.json"}},               // by offer key
      {"PurchasePaidGarnetItems", {"GARNET_REPORTS.json"}},           // by offer key
      {"Furniture", {"FURNITURE_LAMP.json", "FURNITURE_SOFA.json"}},  // by furniture key
      {"PurchaseSkins", {"SKIN_ROVEZOD_SUMMER.json"}},                // by skin key
  };
  // Whole lists are compared, so an unexpected extra file fails the test just as a missing one
  // does.
  for (const auto& [kind, files] : expected) EXPECT_EQ(FilesIn(Folder(kind)), files) << kind;

  const engine::Json unit = Record("Units", "MAID_ROVEZOD.json");
  EXPECT_EQ(unit["UnitType"], "MAID_ROVEZOD_NAME");
  EXPECT_EQ(unit["BirthGrade"], 5);
  EXPECT_EQ(unit["AttackType"], 1);
  EXPECT_EQ(unit["Job"], 2);
  EXPECT_EQ(unit["InitialStat"]["Hp"], 1200);
  EXPECT_EQ(unit["InitialStat"]["IncrementalHP"], 12.5);
  // The definition sets no runtime or field stats, and the record is expected to hold them as
  // null.
  EXPECT_TRUE(unit["RuntimeStat"].is_null());
  EXPECT_TRUE(unit["FieldStat"].is_null());

  // Five drop slots, two of them set.
  const engine::Json stage = Record("Stages", "1-1.json");
  // The set slots keep their order. The value 0.1 has no exact binary form, so this equality also
  // requires the number to be written in a way that parses back to the same double.
  EXPECT_EQ(stage["StageItems"], engine::Json::parse(R"([
      {"itemType": "MATERIAL_ELEMENTARYBATTLEREPORT", "quantity": 2, "probability": 0.5},
      {"itemType": "MONEYITEM_GARNET", "quantity": 10, "probability": 0.1}])"));
  EXPECT_EQ(stage["Phases"][0]["UnitLevel"], 3);

  // A chapter without a predecessor gets an empty text here, not null, and its stages are written
  // as names instead of nested records.
  EXPECT_EQ(Record("Chapters", "Chapter1.json"),
            engine::Json::parse(R"({"PrecedingChapter": "", "ChapterName": "Chapter1",
                                    "Stages": ["1-1"]})"));
  EXPECT_EQ(Record("Chapters", "Chapter2.json")["PrecedingChapter"], "Chapter1");

  // The empty reward slot is left out of the dispatch and the package.
  EXPECT_EQ(Record("Dispatches", "DISPATCH_GARDEN.json")["Rewards"].size(), 2u);
  EXPECT_EQ(Record("Dispatches", "DISPATCH_GARDEN.json")["TitleName"], "DISPATCH_GARDEN");
  // The slot with quantity 9 and no item is gone, and the kept one names its item by key.
  EXPECT_EQ(Record("Items/PackageIAPs", "PACKAGEIAP_STARTER.json")["IncreasingItems"],
            engine::Json::parse(R"([{"itemType": "MONEYITEM_GARNET", "quantity": 300,
                                     "probability": 1}])"));

  EXPECT_EQ(
      Record("Quests", "ClearFiveStages.json")["Reward"],
      engine::Json::parse(R"({"Category": "Garnet", "Type": "MONEYITEM_GARNET", "Count": 30})"));
  EXPECT_EQ(
      Record("DailyLoginRewards", "Day1.json")["Reward"],
      engine::Json::parse(R"({"Category": "Garnet", "Type": "MONEYITEM_GARNET", "Count": 50})"));
  // Record members are matched by their exact spelling, including the lower-case "arcane" among
  // capitalised names. ItemCategory is expected as 0 although the bundle's definition does not set
  // it.
  EXPECT_EQ(Record("Items/Chips", "CHIP_FOOL.json"),
            engine::Json::parse(R"({"ItemType": "CHIP_FOOL", "ItemCategory": 0, "arcane": 0,
                                    "Stars": 6, "AffectedStatType": 16, "Coefficient": 2,
                                    "Constant": 5})"));
  // The offer key SILVER_REPORTS appears in the file name alone; ItemType is the key of the item
  // being sold.
  EXPECT_EQ(Record("PurchaseSilverItems", "SILVER_REPORTS.json"),
            engine::Json::parse(R"({"ItemType": "MATERIAL_ELEMENTARYBATTLEREPORT",
                                    "ItemCount": 3, "Price": 900, "MaxPurchaseCount": 5})"));
  EXPECT_EQ(Record("PurchaseSkins", "SKIN_ROVEZOD_SUMMER.json"),
            engine::Json::parse(R"({"SkinType": "SKIN_ROVEZOD_SUMMER", "Price": 1200})"));
  // A furniture piece that produces nothing has a null reward.
  EXPECT_TRUE(Record("Furniture", "FURNITURE_SOFA.json")["Reward"].is_null());
  EXPECT_EQ(Record("Furniture", "FURNITURE_LAMP.json")["Reward"]["itemType"], "MONEYITEM_GARNET");
}

// Runs the exporter twice over one output folder, with a changed and a foreign file placed in
// between.
TEST_F(ExporterTest, ASecondRunOverwritesEveryFileAndLeavesOthersInPlace) {
  ASSERT_TRUE(Run().ok());
  const fs::path unit = Folder("Units") / "MAID_ROVEZOD.json";
  const std::string first = ReadFile(unit);
  // The padding makes the old text long, so that a shorter record written over it without
  // truncating would leave a tail behind. The temporary stream closes at the end of the statement,
  // which puts the text on disk before the second run.
  std::ofstream(unit, std::ios::trunc)
      << "{\"stale\": true, \"padding\": \"" << std::string(500, 'x') << "\"}\n";
  std::ofstream(Folder("Units") / "MAID_REMOVED.json") << "{}\n";

  ASSERT_TRUE(Run().ok());  // a new component; the bundles and quests of the first are taken
  EXPECT_EQ(ReadFile(unit), first);
  // A file with no matching unit survives: the exporter writes over its own names and does not
  // clear the folder, so records of removed definitions stay until someone deletes them.
  EXPECT_EQ(ReadFile(Folder("Units") / "MAID_REMOVED.json"), "{}\n");
  EXPECT_EQ(FilesIn(Folder("Quests")).size(), 4u);
}

// Keys become file names, so three unusable ones stand before a good one: a path that climbs out,
// a path with a subfolder, and an empty text. The bad ones must fail the run without keeping the
// good one from being written.
TEST_F(ExporterTest, AKeyThatIsNoPlainFileNameIsRefused) {
  // Replaces the dispatch bundle SetUp wrote. This works because no exporter has opened it yet.
  bundles.Write("dispatchbundle",
                {Data("DispatchDataModel", "Escape", R"({"titleKey": "../../Escaped"})"),
                 Data("DispatchDataModel", "Slash", R"({"titleKey": "A/B"})"),
                 Data("DispatchDataModel", "Empty", R"({"titleKey": ""})"),
                 Data("DispatchDataModel", "Fine", R"({"titleKey": "DISPATCH_FINE"})")});
  engine::Result<void> result = Run();
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errorMessage().find("../../Escaped"), std::string::npos)
      << result.errorMessage();
  EXPECT_EQ(FilesIn(Folder("Dispatches")), (std::vector<std::string>{"DISPATCH_FINE.json"}));
  // These are the places the climbing key could reach. From "JSON ScriptableObjects/Dispatches",
  // "../../Escaped" leads to the output folder itself, and a single step up leads to the folder
  // between them.
  EXPECT_FALSE(fs::exists(output.path() / "Escaped.json"));
  EXPECT_FALSE(fs::exists(output.path() / "JSON ScriptableObjects" / "Escaped.json"));
  EXPECT_EQ(FilesIn(Folder("Units")).size(), 2u);  // the rest is written
}

// Bundles have to be loaded before the first record is written, so a missing one leaves no
// half-made tree. Even the root folder must be absent, and the error has to name the bundle.
TEST_F(ExporterTest, AMissingBundleStopsTheRunBeforeAnythingIsWritten) {
  fs::remove(bundles.path() / "quest/normalbundle");
  engine::Result<void> result = Run();
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errorMessage().find("quest/normalbundle"), std::string::npos);
  EXPECT_FALSE(fs::exists(output.path() / "JSON ScriptableObjects"));
}

// Calls the conversion directly for one key at a time and follows the category through the
// returned value, its JSON form and the log.
TEST(ExporterRewards, TheCategoryComesFromTheKey) {
  struct Case {
    const char* key;
    const char* category;  // null: none
  };
  // The table marks the edges of the key rules. MONEYITEM_OTHER shows that the money prefix is not
  // enough by itself, and MAIDCORE_ROVEZOD is an item although it lacks the MATERIAL_ prefix.
  const Case cases[] = {
      {"MONEYITEM_SILVER", "Silver"},
      {"MONEYITEM_GARNET", "Garnet"},
      {"CHIP_CUPS_7", "Chip"},
      {"CHIP_FOOL", "Chip"},
      {"CONSUMABLE_CP_CHOCOLATEBAR", "Item"},
      {"MATERIAL_MAIDCORE", "Item"},
      {"MAIDCORE_ROVEZOD", "Item"},
      {"MONEYITEM_OTHER", nullptr},
      {"PACKAGEIAP_STARTER", nullptr},
      {"SKIN_ROVEZOD_SUMMER", nullptr},
  };
  for (const Case& c : cases) {
    ItemDataModel item;
    item.itemType = c.key;
    // A new capture for each key, so an error line logged for an earlier one cannot count for this
    // one.
    engine::LogCapture log;
    const Vestrel::Common::Reward reward = Creator::ItemDataModelToReward(item, 50);
    // Filled in a separate step because building a string from a null pointer is undefined
    // behaviour.
    std::optional<std::string> category;
    if (c.category) category = c.category;
    EXPECT_EQ(reward, (Vestrel::Common::Reward{category, c.key, 50})) << c.key;
    // Written as the record writes it: a missing category is null, not an empty text.
    const engine::Json written = engine::Json::parse(engine::ToJson(reward));
    EXPECT_EQ(written["Category"], c.category ? engine::Json(c.category) : engine::Json(nullptr))
        << c.key;
    // A key without a category is named in an error line.
    const bool logged = log.Contains(std::string(c.key) + "은 카테고리가 없음.");
    // The check works in both directions: a key without a category must be logged, and a key with
    // one must not be.
    EXPECT_EQ(logged, c.category == nullptr) << c.key;
  }
}

// Enemy templates made in code: an object carrying a unit component with its definition.
class EnemyTemplates : public ::testing::Test {
 protected:
  // Makes a template and hands out a reference to it. The vector owns the template through a
  // pointer, so the reference stays good when the vector grows; the unit belongs to the calling
  // test. A null unit gives an object with no unit component.
  engine::Ref<engine::GameObject> Enemy(const std::string& name, Unit* unit) {
    templates.push_back(engine::GameObject::CreateTemplate(name));
    if (unit) templates.back()->AddComponent<UnitBehaviour>()->character = engine::Ref<Unit>(unit);
    return engine::Ref<engine::GameObject>(templates.back().get());
  }

  // Declared before the templates, so the templates are destroyed while the engine still exists.
  engine::testing::TestEngine engine;
  std::vector<std::unique_ptr<engine::GameObject>> templates;
};

// Covers both conversions that follow an enemy template to its unit. Two of the templates share
// one unit, which shows that the key comes from the unit and not from the template's own name.
TEST_F(EnemyTemplates, PhasesAndFloorsNameTheUnitsOfTheirTemplates) {
  Unit e2, shield;
  e2.unitKey = "NURSE_E2_NAME";
  shield.unitKey = "NURSE_SHIELD2_NAME";
  Phase phase;
  phase.startTime = 12.5f;
  phase.unitLevel = 4;
  // Three of one enemy are one key; every entry gives its key, in order.
  phase.unitTypesAndQuantities = {
      {Enemy("E2", &e2), 3, 0}, {Enemy("Shield2", &shield), 1, 2}, {Enemy("E2Again", &e2), 2, 1}};
  engine::Result<Creator::PhaseStaticData> record = Creator::PhaseToJson(phase);
  ASSERT_TRUE(record.ok()) << record.errorMessage();
  EXPECT_EQ(record->UnitTypes,
            (std::vector<std::string>{"NURSE_E2_NAME", "NURSE_SHIELD2_NAME", "NURSE_E2_NAME"}));
  EXPECT_EQ(record->StartTime, 12.5f);
  EXPECT_EQ(record->UnitLevel, 4u);

  ObeliskFloorDataModel floor;
  // The third value of an entry, 7 and 9 here, comes out paired with the unit's key, in the order
  // of the entries.
  floor.obeliskSpawnStructs = {{Enemy("E2", &e2), {}, 7, 0, 0},
                               {Enemy("Shield2", &shield), {}, 9, 1, 1}};
  engine::Result<Creator::ObeliskFloorStaticData> obelisk = Creator::ObeliskToJson(floor);
  ASSERT_TRUE(obelisk.ok()) << obelisk.errorMessage();
  EXPECT_EQ(obelisk->EnemyUnits, (std::vector<std::pair<std::string, uint32_t>>{
                                     {"NURSE_E2_NAME", 7}, {"NURSE_SHIELD2_NAME", 9}}));
  EXPECT_TRUE(obelisk->StageItems.empty());  // five empty slots
}

// The first phase is valid and the second is not, so the conversion has to get past a good phase
// and then fail the whole stage, saying where it stopped.
TEST_F(EnemyTemplates, AnEnemyWithoutAUnitIsAnErrorNamingIt) {
  Unit e2;
  e2.unitKey = "NURSE_E2_NAME";
  StageDataModel stage;
  stage.SetName("1-2");
  Phase first, second;
  first.unitTypesAndQuantities = {{Enemy("E2", &e2), 1, 0}};
  second.unitTypesAndQuantities = {{Enemy("Scenery", nullptr), 1, 0}};
  stage.phases = {first, second};
  engine::Result<Creator::StageStaticData> record = Creator::StageToJson(stage);
  ASSERT_FALSE(record.ok());
  // Phases are counted from zero in the message, so "phase 1" is the second one.
  EXPECT_NE(record.errorMessage().find("phase 1"), std::string::npos) << record.errorMessage();
  EXPECT_NE(record.errorMessage().find("Scenery"), std::string::npos) << record.errorMessage();
}

}  // namespace
