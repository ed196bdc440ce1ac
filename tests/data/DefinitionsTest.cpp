/*
 * Tests the data definitions as plain objects, without a bundle: copies, authoring checks,
 * lookups, item rules, the type registry and the reading of JSON fields. Objects are filled by
 * hand or through ReadAsset and then queried. The copy tests and the JSON tests belong together:
 * an instance copy has its own plain fields but shares its lists with the source, so changing an
 * element shows on both sides, while reading a list from JSON gives the copy a new one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/definitions/Chapter.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/DispatchDataModel.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/LifeSpanData.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/definitions/PackageIAPItemDataModel.h"
#include "data/definitions/StageDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

TEST(AssetCopies, AStageCopyOwnsItsPlainFieldsAndSharesItsLists) {
  StageDataModel stage;
  stage.SetName("STAGE_1_1");
  stage.timeLimit = 120;
  stage.requiredCommandPower = 12;
  stage.phases.push_back(Phase{1.5f, 3, {}, {}});
  stage.phases.push_back(Phase{20.0f, 5, {}, {}});

  std::unique_ptr<StageDataModel> copy = stage.CreateStageInstance();
  EXPECT_EQ(copy->name(), "STAGE_1_1");
  EXPECT_EQ(copy->requiredCommandPower, 12u);
  // The copy keeps the asset's name but is an object of its own, so the name does not tell the two
  // apart while the instance id does.
  EXPECT_NE(copy->GetInstanceID(), stage.GetInstanceID());

  copy->timeLimit = 999;
  EXPECT_EQ(stage.timeLimit, 120u);

  // Writing through the index reaches the shared element: level 5 becomes 40 in the source stage
  // as well. Code that needs a different wave for one battle must give the copy a new list instead
  // of editing this one.
  copy->phases[1].unitLevel = 40;
  EXPECT_EQ(stage.phases[1].unitLevel, 40u);
  // Checked after the write above, so it also shows that changing an element does not split the
  // two lists.
  EXPECT_TRUE(copy->phases.SharesWith(stage.phases));
  EXPECT_TRUE(copy->stageItems.SharesWith(stage.stageItems));
}

TEST(AssetCopies, AUnitCopySharesItsStatRecordAndLists) {
  Unit unit;
  unit.unitKey = "MAID_ROVEZOD_NAME";
  // A new Unit already has a stat record, so it can be written to without creating one first.
  unit.initialStat->hp = 1200;
  unit.speed = 1.5f;
  std::unique_ptr<Unit> copy = unit.CreateUnitInstance();
  EXPECT_EQ(copy->unitKey, "MAID_ROVEZOD_NAME");
  // Compares the pointers, not the values: there is a single stat record, and a change to its hp
  // through either unit is seen by both.
  EXPECT_EQ(copy->initialStat.get(), unit.initialStat.get());
  EXPECT_TRUE(copy->attackAudios.SharesWith(unit.attackAudios));
  copy->speed = 3.0f;
  EXPECT_EQ(unit.speed, 1.5f);
}

TEST(AssetCopies, AFloorCopySharesItsSpawnsAndDrops) {
  ObeliskFloorDataModel floor;
  floor.timeLimit = 90;
  floor.obeliskSpawnStructs.push_back(ObeliskSpawnStruct{{}, {}, 10, 1.0f, 2.0f});
  std::unique_ptr<ObeliskFloorDataModel> copy = floor.CreateObeliskFloorInstance();
  copy->timeLimit = 10;
  // As with a stage's waves, the level changes from 10 to 99 in the source floor too, while the
  // time limit set above stays with the copy.
  copy->obeliskSpawnStructs[0].level = 99;
  EXPECT_EQ(floor.timeLimit, 90u);
  EXPECT_EQ(floor.obeliskSpawnStructs[0].level, 99u);
}

TEST(StageAuthoring, EqualizeLevelsGivesEveryWaveTheFirstWavesLevel) {
  StageDataModel stage;
  stage.EqualizeLevels();  // no waves: nothing happens
  EXPECT_TRUE(stage.phases.empty());
  // The first level is neither the lowest nor the highest, so taking the minimum (3) or the
  // maximum (12) in place of the first (7) would fail.
  for (uint32_t level : {7u, 3u, 12u}) stage.phases.push_back(Phase{0, level, {}, {}});
  stage.EqualizeLevels();
  for (const Phase& p : stage.phases) EXPECT_EQ(p.unitLevel, 7u);
}

TEST(StageAuthoring, NewAssetsStartWithTheirSlots) {
  StageDataModel stage;
  ObeliskFloorDataModel floor;
  // Five is also the most that OnValidate lets through, so a new asset starts with all its slots
  // present and passes validation unchanged.
  EXPECT_EQ(stage.stageItems.size(), 5u);
  EXPECT_EQ(floor.stageItems.size(), 5u);
  // The slots exist but refer to nothing yet; size alone does not say how many rewards a stage
  // has.
  for (const StageItem& slot : stage.stageItems) EXPECT_TRUE(slot.item.IsUnset());
  EXPECT_TRUE(floor.obeliskSpawnStructs.empty());
  EXPECT_TRUE(FurnitureDataModel().interactivities.empty());
  EXPECT_TRUE(PackageIAPItemDataModel().items.empty());
  // Two new stages do not share their lists.
  StageDataModel other;
  EXPECT_FALSE(other.stageItems.SharesWith(stage.stageItems));
}

TEST(StageAuthoring, MoreThanFiveRewardSlotsAreCutWithAnErrorLine) {
  engine::LogCapture log;
  StageDataModel stage;
  stage.stageItems.resize(7);
  stage.OnValidate();
  EXPECT_EQ(stage.stageItems.size(), 5u);
  // The Korean line says that the size of the stage items cannot exceed 5. The text is compared
  // literally, so a change to the wording must be made here too.
  EXPECT_TRUE(log.Contains("스테이지 아이템의 크기는 5를 넘길 수 없습니다."));

  ObeliskFloorDataModel floor;
  floor.stageItems.resize(6);
  floor.OnValidate();
  EXPECT_EQ(floor.stageItems.size(), 5u);

  DispatchDataModel dispatch;
  dispatch.rewards.resize(9);
  dispatch.OnValidate();
  EXPECT_EQ(dispatch.rewards.size(), 5u);
  // The same message for the reward items of a dispatch.
  EXPECT_TRUE(log.Contains("보상 아이템의 크기는 5를 넘길 수 없습니다."));
  // One line for each OnValidate call, not for each slot removed: the three calls cut 2, 1 and 4
  // slots.
  EXPECT_EQ(log.lines().size(), 3u);

  // Drops the three earlier lines so that the last check sees just the calls below. Exactly five
  // slots is still allowed and must stay silent.
  log.Clear();
  dispatch.rewards.resize(5);
  dispatch.OnValidate();
  stage.OnValidate();
  EXPECT_TRUE(log.lines().empty());
}

TEST(Chapters, GetStageMatchesTheAssetNameExactly) {
  auto s1 = std::make_unique<StageDataModel>();
  auto s2 = std::make_unique<StageDataModel>();
  auto twin = std::make_unique<StageDataModel>();
  auto elsewhere = std::make_unique<StageDataModel>();
  s1->SetName("Stage_1_1");
  s2->SetName("Stage_1_2");
  twin->SetName("Stage_1_2");
  elsewhere->SetName("Stage_2_1");
  Chapter chapter;
  // The chapter is given raw pointers while the unique_ptrs above keep ownership. They are
  // declared before the chapter and so are destroyed after it.
  chapter.stages = {s1.get(), s2.get(), twin.get()};

  EXPECT_EQ(chapter.GetStage("Stage_1_2").Get(), s2.get());  // the first of that name
  EXPECT_EQ(chapter.GetStage("Stage_1_1").Get(), s1.get());
  EXPECT_FALSE(chapter.GetStage("stage_1_1"));  // case matters
  EXPECT_FALSE(chapter.GetStage("Stage_2_1"));  // a stage of another chapter
  // An empty name finds nothing, because each stage in the list has a name.
  EXPECT_FALSE(chapter.GetStage(""));
}

TEST(Chapters, PrecedingChapterIsReadAsAChapter) {
  Chapter first, second;
  EXPECT_EQ(first.PrecedingChapter(), nullptr);
  second.precedingChapter = &first;
  EXPECT_EQ(second.PrecedingChapter(), &first);
  StageDataModel notAChapter;
  // The field accepts an object that is not a chapter, so PrecedingChapter() has to check the
  // class itself. A null result can therefore mean either that no chapter was set or that the
  // reference has the wrong class.
  second.precedingChapter = &notAChapter;
  EXPECT_EQ(second.PrecedingChapter(), nullptr);
}

TEST(Dialogues, NarratorsInOrderOfFirstAppearance) {
  auto line = [](Narrator left, Narrator right) {
    DialogueElement e;
    e.left = left;
    e.right = right;
    return e;
  };
  MainScenarioDialogue dialogue;
  EXPECT_TRUE(dialogue.GetNarrators().empty());
  dialogue.dialogueElements = {
      line(Narrator::Ruvi, Narrator::Ruvi), line(Narrator::Player, Narrator::Null),
      line(Narrator::Null, Narrator::Ruvi), line(Narrator::Seraph, Narrator::Player)};
  EXPECT_EQ(dialogue.GetNarrators(), (std::vector<Narrator>{Narrator::Ruvi, Narrator::Player,
                                                            Narrator::Null, Narrator::Seraph}));
}

TEST(Dialogues, NarratorNumbersAndNames) {
  // Dialogue files store narrators as these numbers, so inserting or reordering a name would make
  // existing files show a different speaker. New narrators have to take numbers that are still
  // free.
  const std::tuple<Narrator, int, const char*> cases[] = {
      {Narrator::Null, 0, "Null"},       {Narrator::Akina, 1, "Akina"},
      {Narrator::Rovezod, 8, "Rovezod"}, {Narrator::Ruvi, 27, "Ruvi"},
      {Narrator::Yuki, 31, "Yuki"},      {Narrator::Player, 32, "Player"},
      {Narrator::Vur, 33, "Vur"},        {Narrator::Unknown, 34, "Unknown"},
      {Narrator::N1, 35, "N1"},          {Narrator::N10, 44, "N10"},
      {Narrator::Seraph, 45, "Seraph"},
  };
  for (const auto& [narrator, number, name] : cases) {
    EXPECT_EQ(static_cast<int>(narrator), number) << name;
    EXPECT_EQ(NarratorName(narrator), name);
  }
  // 46 is one past Seraph, the highest number in the table; a value without a name gives an empty
  // text.
  EXPECT_EQ(NarratorName(static_cast<Narrator>(46)), "");
}

TEST(Dialogues, TypingSpeedOfALine) {
  // The values are seconds, so a faster speed has the smaller number. A speed outside the enum,
  // such as 9, is treated as Normal.
  const std::pair<SpeakingSpeed, float> cases[] = {{SpeakingSpeed::Normal, 0.05f},
                                                   {SpeakingSpeed::Fast, 0.02f},
                                                   {SpeakingSpeed::Slow, 0.1f},
                                                   {static_cast<SpeakingSpeed>(9), 0.05f}};
  for (const auto& [speed, seconds] : cases)
    EXPECT_EQ(DialogueElement::CooldownSeconds(speed), seconds) << static_cast<int>(speed);
}

TEST(Items, BattleReportsAndSkillManualsAreMaterialsByKey) {
  struct Case {
    ItemCategory category;
    const char* key;
    bool report, manual;
  };
  // Both conditions must hold: the category is material, and the key has BATTLEREPORT or
  // SKILLMANUAL in capitals. The third and fourth rows have the word but another category, the
  // fifth has it in lower case, and the last lacks it.
  const Case cases[] = {
      {ItemCategory::material, "MATERIAL_ELEMENTARYBATTLEREPORT", true, false},
      {ItemCategory::material, "MATERIAL_ADVANCEDSKILLMANUAL", false, true},
      {ItemCategory::consumables, "CONSUMABLE_BATTLEREPORT", false, false},
      {ItemCategory::proper, "MATERIAL_SKILLMANUAL", false, false},
      {ItemCategory::material, "MATERIAL_battlereport", false, false},
      {ItemCategory::material, "MATERIAL_MAIDCORE", false, false},
  };
  for (const Case& c : cases) {
    // Each case uses a plain MaterialItem, so the answer has to come from the category and key and
    // not from a derived class such as BattleReport.
    MaterialItem item;
    item.itemCategory = c.category;
    item.itemType = c.key;
    EXPECT_EQ(item.IsBattleReport(), c.report) << c.key;
    EXPECT_EQ(item.IsSkillManual(), c.manual) << c.key;
  }
}

TEST(Items, ChipDenominationAndUpgradeLimitComeFromKeyAndStars) {
  ChipDataModel chip;
  chip.itemType = "CHIP_FOOL";
  chip.stars = 4;
  // The key has no third part, so the chip is major whatever its stars are.
  EXPECT_EQ(chip.Denomination(), ChipDataModel::EDenomination::major);
  EXPECT_EQ(chip.MaxUpgradeCount(), 4u);
  chip.itemType = "CHIP_SWORDS_Q";
  // The denomination follows the current key: changing itemType on the same object is enough, with
  // no step to refresh it.
  EXPECT_EQ(chip.Denomination(), ChipDataModel::EDenomination::Q);
}

// Every definition type loads by name from the bundles: it is registered, creatable, of the right
// class tree, and a data asset (a positive instance id).
TEST(DefinitionRegistry, EveryAssetTypeIsRegisteredUnderItsBase) {
  // Each row pairs a type with its direct base, not with the root of its tree. SilverItem, for
  // instance, reaches DataAsset through MoneyItem, ConsumableItem, NonProperItem and
  // ItemDataModel. A new definition type is covered only once it has a row here.
  const std::pair<const char*, const char*> types[] = {
      {"Unit", "DataAsset"},
      {"StageDataModel", "DataAsset"},
      {"Chapter", "DataAsset"},
      {"ObeliskFloorDataModel", "DataAsset"},
      {"DispatchDataModel", "DataAsset"},
      {"FurnitureDataModel", "DataAsset"},
      {"MainScenarioDialogue", "DataAsset"},
      {"QuestDataModel", "DataAsset"},
      {"GuideQuestDataModel", "QuestDataModel"},
      {"DailyLoginRewardDataModel", "DataAsset"},
      {"PurchaseSilverItemDataModel", "DataAsset"},
      {"PurchasePaidGarnetItemDataModel", "DataAsset"},
      {"PurchaseSkinDataModel", "DataAsset"},
      {"SkinPackDataModel", "DataAsset"},
      {"HumanoidCatalog", "DataAsset"},
      {"MaidVoicePack", "DataAsset"},
      {"AudioSet", "DataAsset"},
      {"ItemDataModel", "DataAsset"},
      {"ChipDataModel", "ItemDataModel"},
      {"NonProperItem", "ItemDataModel"},
      {"ConsumableItem", "NonProperItem"},
      {"MoneyItem", "ConsumableItem"},
      {"SilverItem", "MoneyItem"},
      {"GarnetItem", "MoneyItem"},
      {"MaterialItem", "NonProperItem"},
      {"BattleReport", "MaterialItem"},
      {"MaidCore", "MaterialItem"},
      {"SkillManual", "MaterialItem"},
      {"GachaTicket", "MaterialItem"},
      {"PackageIAPItemDataModel", "NonProperItem"},
  };
  const engine::TypeInfo* dataAsset = engine::TypeRegistry::Find("DataAsset");
  ASSERT_NE(dataAsset, nullptr);
  for (const auto& [name, base] : types) {
    // Puts the type's name into each failure message, since all rows fail at the same source
    // lines.
    SCOPED_TRACE(name);
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->base(), nullptr);
    EXPECT_EQ(type->base()->name(), base);
    // IsA follows the whole chain of bases, whereas the check above looks one step up.
    EXPECT_TRUE(type->IsA(*dataAsset));
    ASSERT_TRUE(type->CanCreate());
    std::unique_ptr<engine::Object> made = type->Create();
    // Compares addresses: the created object must report the very TypeInfo that the registry
    // returned, not an equal one.
    EXPECT_EQ(&made->GetType(), type);
    EXPECT_GT(made->GetInstanceID(), 0);
  }
  // Base fields come first: a chip has the item fields, then its own.
  const engine::TypeInfo* chip = engine::TypeRegistry::Find("ChipDataModel");
  // Ends the test if the list is too short, because its first element is read next.
  ASSERT_GE(chip->fields().size(), 5u);
  EXPECT_EQ(chip->fields()[0]->name, "itemType");
  EXPECT_NE(chip->FindField("affectedStatType"), nullptr);
  // The authored lifetime is a component on templates, not a data asset.
  const engine::TypeInfo* lifeSpan = engine::TypeRegistry::Find("LifeSpanData");
  ASSERT_NE(lifeSpan, nullptr);
  EXPECT_TRUE(lifeSpan->IsA(engine::Component::StaticType()));
  EXPECT_NE(lifeSpan->FindField("lifeSpan"), nullptr);
}

// The fields of a definition as its bundle's JSON gives them ("fields" of an asset file).
engine::Result<void> ReadAsset(engine::Object& asset, std::string_view text) {
  // Two kinds of failure come back through the same result: text that is not valid JSON stops
  // here, and a field that cannot be read stops at ReadFields below.
  engine::Result<engine::Json> json = engine::ParseJson(text, "asset.json");
  if (!json) return json.error();
  // The reader is given a file name for its messages but no bundle, so text passed to ReadAsset
  // can hold null references but not references to other assets.
  engine::JsonReader reader("asset.json");
  if (!engine::ReadFields(asset.GetType(), &asset, json.value(), reader)) return reader.TakeError();
  return engine::Ok();
}

TEST(DefinitionJson, AUnitLoadsItsFieldsByTheirDeclaredNames) {
  Unit unit;
  ASSERT_TRUE(ReadAsset(unit, R"({
      "unitKey": "MAID_ROVEZOD_NAME", "birthGrade": 5, "species": 0, "attackType": 2,
      "initialStat": {"hp": 1200, "attackPower": 95, "attackRange": 2.5, "incrementalHP": 12.5},
      "missileOffset": {"x": 0.5, "y": 1.25}, "useUltimate": true, "job": 3,
      "voicePack": null, "attackAudios": [], "mpGainOnSkill": 25, "somethingElse": 1})")
                  .ok());
  EXPECT_EQ(unit.unitKey, "MAID_ROVEZOD_NAME");
  // Enums are stored as numbers: attackType 2 is HitScan and job 3 is caster. The unknown key
  // somethingElse in the same text is skipped and does not make the read fail.
  EXPECT_EQ(unit.attackType, Vestrel::Common::Attacktype::HitScan);
  EXPECT_EQ(unit.job, Vestrel::Common::JobEnum::caster);
  // The record is dereferenced below, so the test must stop here if it is null.
  ASSERT_NE(unit.initialStat, nullptr);
  EXPECT_EQ(unit.initialStat->hp, 1200);
  EXPECT_EQ(unit.initialStat->attackRange, 2.5f);
  EXPECT_EQ(unit.initialStat->incrementalHP, 12.5f);
  // The file gives no z, which stays 0.
  EXPECT_EQ(unit.missileOffset, engine::Vector3(0.5f, 1.25f, 0.0f));
  EXPECT_TRUE(unit.useUltimate);
  EXPECT_EQ(unit.mpGainOnSkill, 25);

  // A stat record the file sets to null is absent; scaling it later reports that.
  ASSERT_TRUE(ReadAsset(unit, R"({"initialStat": null})").ok());
  EXPECT_EQ(unit.initialStat, nullptr);
}

TEST(DefinitionJson, ReadingIntoACopyNeverChangesTheListsItShares) {
  StageDataModel stage;
  stage.phases.push_back(Phase{0, 3, {}, {}});
  // At this point the copy shares its lists with the stage. If reading wrote into those lists
  // instead of replacing them, the checks on the stage at the end would fail.
  std::unique_ptr<StageDataModel> copy = stage.CreateStageInstance();
  ASSERT_TRUE(ReadAsset(*copy, R"({"timeLimit": 90, "phases": [
      {"startTime": 0, "unitLevel": 8, "unitTypesAndQuantities": [{"quantity": 3,
       "spawnBeaconNumber": 16}]},
      {"startTime": 25.5, "unitLevel": 9}],
      "stageItems": [{"item": null, "quantity": 2, "probability": 0.5}]})")
                  .ok());
  ASSERT_EQ(copy->phases.size(), 2u);
  EXPECT_EQ(copy->phases[0].unitTypesAndQuantities[0].spawnBeaconNumber, 16);
  EXPECT_EQ(copy->phases[1].startTime, 25.5f);
  // The list in the file replaces the five starting slots and does not fill them one by one: one
  // entry in the JSON leaves one slot.
  EXPECT_EQ(copy->stageItems.size(), 1u);
  // The source still has its single wave at level 3 and its five slots, although the copy now has
  // two waves and one slot.
  EXPECT_EQ(stage.phases.size(), 1u);
  EXPECT_EQ(stage.phases[0].unitLevel, 3u);
  EXPECT_EQ(stage.stageItems.size(), 5u);
}

TEST(DefinitionJson, AReferenceThatCannotBeResolvedIsAnErrorNotACrash) {
  Chapter chapter;
  engine::Result<void> r =
      ReadAsset(chapter, R"({"chapterName": "CHAPTER_2", "stages": [{"asset": "stagebundle/S"}]})");
  ASSERT_FALSE(r.ok());
  // The message has to name the field, so that a broken reference can be found in the asset file.
  EXPECT_NE(r.errorMessage().find("stages"), std::string::npos) << r.errorMessage();
  MainScenarioDialogue dialogue;
  // Here leftSprite is null. A null reference needs no lookup, so the read succeeds without a
  // bundle.
  ASSERT_TRUE(ReadAsset(dialogue, R"({"dialogueElements": [
      {"left": 27, "right": 32, "rightSpeaking": true, "narration": "STORY_1_1_LINE_1",
       "speakingSpeed": 2, "trigger": 7, "musicName": "", "leftSprite": null}]})")
                  .ok());
  ASSERT_EQ(dialogue.dialogueElements.size(), 1u);
  const DialogueElement& line = dialogue.dialogueElements[0];
  EXPECT_EQ(line.left, Narrator::Ruvi);
  EXPECT_EQ(line.right, Narrator::Player);
  // The number 2 is read as Slow and, below, 7 as ChangeBackgroundOnly; as with narrators,
  // renumbering either enum would change what stored dialogues mean.
  EXPECT_EQ(line.speakingSpeed, SpeakingSpeed::Slow);
  EXPECT_EQ(line.trigger, DialogueAnimationTrigger::ChangeBackgroundOnly);
}

}  // namespace
