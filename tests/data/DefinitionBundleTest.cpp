// Definitions as they come out of a bundle: the asset files name their type and give their fields,
// and references to other assets of the bundle resolve while they load.

#include <gtest/gtest.h>

#include "data/definitions/Chapter.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/StageDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetStore.h"

using namespace Vestrel;

namespace {

using engine::AssetArchive;
using engine::AssetArchiveWriter;
using engine::AssetOrigin;
using engine::AssetStore;

// Packs (name, type, fields) tuples into an archive in memory and opens it again as a bundle
// store, which the caller owns. The strings are pasted into the JSON unescaped, so fields must be
// a complete JSON object and names must not contain quotes. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::unique_ptr<AssetStore> MakeStageBundle(
    const std::vector<std::tuple<std::string, std::string, std::string>>& assets) {
  AssetArchiveWriter writer("stagebundle");
  for (const auto& [name, type, fields] : assets) {
    const std::string text =
        "{\"type\": \"" + type + "\", \"name\": \"" + name + "\", \"fields\": " + fields + "}";
    EXPECT_TRUE(writer.Add(name, type, text).ok()) << name;
  }
  engine::Result<std::vector<uint8_t>> bytes = writer.WriteMemory();
  EXPECT_TRUE(bytes.ok());
  engine::Result<std::unique_ptr<AssetArchive>> archive =
      AssetArchive::OpenMemory(std::move(bytes.value()), "stagebundle");
  EXPECT_TRUE(archive.ok()) << archive.errorMessage();
  return std::make_unique<AssetStore>(std::move(archive.value()), AssetOrigin::Kind::Bundle,
                                      "stagebundle");
}

TEST(DefinitionBundle, StagesAndChaptersLoadWithTheirReferences) {
  // Chapter_2 leads to Chapter_1, which leads to both stages, and Stage_1_1 leads on to the
  // dialogue and the battle report. Several references point to assets added later in the list, so
  // loading must not depend on the order in which they were written.
  auto bundle = MakeStageBundle({
      {"Chapter_1", "Chapter", R"({"chapterName": "CHAPTER_1", "precedingChapter": null,
          "stages": [{"asset": "Stage_1_1"}, {"asset": "Stage_1_2"}]})"},
      {"Chapter_2", "Chapter", R"({"chapterName": "CHAPTER_2",
          "precedingChapter": {"asset": "Chapter_1"}, "stages": []})"},
      {"Stage_1_1", "StageDataModel", R"({"requiredCommandPower": 10, "timeLimit": 120,
          "startDialogue": {"asset": "STORY_1_1_START"},
          "phases": [{"startTime": 0, "unitLevel": 3}, {"startTime": 20, "unitLevel": 4}],
          "stageItems": [{"item": {"asset": "MATERIAL_ELEMENTARYBATTLEREPORT"}, "quantity": 2,
                          "probability": 0.5}, {"item": null}]})"},
      {"Stage_1_2", "StageDataModel", R"({"isBossStage": true})"},
      {"STORY_1_1_START", "MainScenarioDialogue",
       R"({"dialogueElements": [{"left": 27, "right": 0, "narration": "STORY_1_1_A"}]})"},
      {"MATERIAL_ELEMENTARYBATTLEREPORT", "BattleReport",
       R"({"itemType": "MATERIAL_ELEMENTARYBATTLEREPORT", "itemCategory": 2, "gainedExp": 100})"},
  });

  // Only Chapter_2 is asked for; the objects checked below are reached through its references.
  engine::Result<engine::Object*> loaded = bundle->Load("Chapter_2", Chapter::StaticType());
  ASSERT_TRUE(loaded.ok()) << loaded.errorMessage();
  auto* second = static_cast<Chapter*>(loaded.value());
  Chapter* first = second->PrecedingChapter();
  // This must be an ASSERT: it ends the test on null, where an EXPECT would go on to the
  // dereference in the next line.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->chapterName, "CHAPTER_1");
  EXPECT_EQ(first->PrecedingChapter(), nullptr);

  engine::Ref<StageDataModel> stage = first->GetStage("Stage_1_1");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->requiredCommandPower, 10u);
  ASSERT_EQ(stage->phases.size(), 2u);
  EXPECT_EQ(stage->phases[1].unitLevel, 4u);
  ASSERT_TRUE(stage->startDialogue);
  // The numbers 27 and 0 in the JSON become Ruvi and Null. The left side comes before the right,
  // and Null is listed like other narrators.
  EXPECT_EQ(stage->startDialogue->GetNarrators(),
            (std::vector<Narrator>{Narrator::Ruvi, Narrator::Null}));
  ASSERT_EQ(stage->stageItems.size(), 2u);
  // The cast succeeds only if the object was created from the type named in its asset file, not
  // merely as the item type that the slot refers to.
  auto* report = dynamic_cast<BattleReport*>(stage->stageItems[0].item.Get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->gainedExp, 100u);
  EXPECT_TRUE(report->IsBattleReport());
  // An entry with a null item still takes up its place in the list, so code that walks the slots
  // has to test the reference first.
  EXPECT_FALSE(stage->stageItems[1].item);
  EXPECT_TRUE(first->GetStage("Stage_1_2")->isBossStage);

  // The battle's copy is a new object; the bundle's asset keeps its values.
  std::unique_ptr<StageDataModel> copy = stage->CreateStageInstance();
  copy->timeLimit = 1;
  EXPECT_EQ(stage->timeLimit, 120u);
}

TEST(DefinitionBundle, AReferenceToAnAssetOfTheWrongClassIsRefused) {
  // Stage_Y is present and is a valid stage, so both loads can fail only because its class does
  // not suit the field that refers to it. The error comes back from loading the asset that holds
  // the reference, and the caller gets no half-linked object.
  auto bundle = MakeStageBundle({
      {"Stage_X", "StageDataModel", R"({"stageItems": [{"item": {"asset": "Stage_Y"}}]})"},
      {"Stage_Y", "StageDataModel", R"({})"},
      {"MAID_ROVEZOD", "Unit",
       R"({"unitKey": "MAID_ROVEZOD_NAME", "voicePack": {"asset": "Stage_Y"}})"},
  });
  engine::Result<engine::Object*> stage = bundle->Load("Stage_X", StageDataModel::StaticType());
  ASSERT_FALSE(stage.ok());
  EXPECT_NE(stage.errorMessage().find("ItemDataModel"), std::string::npos) << stage.errorMessage();
  // The same store is used again after the failed load. Its message must name the unit's own
  // field, which shows that the earlier error was not carried over.
  engine::Result<engine::Object*> unit = bundle->Load("MAID_ROVEZOD", Unit::StaticType());
  ASSERT_FALSE(unit.ok());
  EXPECT_NE(unit.errorMessage().find("voicePack"), std::string::npos) << unit.errorMessage();
}

}  // namespace
