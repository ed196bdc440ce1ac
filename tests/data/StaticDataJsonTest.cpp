/*
 * Pins the JSON form of the static data records in both directions. Golden files are read into
 * records and compared with values built by hand, then the same values are written, parsed again
 * and compared with the parsed golden text, so layout and member order do not count. The other
 * tests feed short inline texts to the reader to fix how it treats missing, unknown, null and
 * malformed members, and write default-constructed records to fix what an unfilled one looks like.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/staticdata/ChapterStaticData.h"
#include "data/staticdata/DailyLoginRewardStaticData.h"
#include "data/staticdata/DispatchStaticData.h"
#include "data/staticdata/FurnitureStaticData.h"
#include "data/staticdata/ItemStaticData.h"
#include "data/staticdata/ObeliskFloorStaticData.h"
#include "data/staticdata/PackageIAPStaticData.h"
#include "data/staticdata/PurchaseStaticData.h"
#include "data/staticdata/QuestStaticData.h"
#include "data/staticdata/StageStaticData.h"
#include "data/staticdata/UnitStaticData.h"
#include "engine/assets/JsonRecords.h"

using namespace Vestrel;

namespace {

using namespace Vestrel::Common;
using namespace Vestrel::Common::StaticData;

std::string ReadFixture(const std::string& name) {
  // Binary mode hands over the bytes as they are on disk. A file that cannot be opened gives an
  // empty string instead of an error, which CheckGolden reports as a missing fixture.
  std::ifstream in(std::string(VESTREL_FIXTURES_DIR) + "/data/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A golden file holds one record as the server writes it: reading it gives `expected`, and
// writing `expected` gives the same document (member names, enumerations as numbers, pairs as
// Key/Value, nulls), whatever the member order.
template <typename T>
void CheckGolden(const std::string& file, const T& expected) {
  // One test calls this helper for many files, so the trace puts the file name on each failure
  // raised in here.
  SCOPED_TRACE(file);
  const std::string text = ReadFixture(file);
  // ASSERT leaves only this helper, not the calling test, so one bad fixture does not hide the
  // results of the records after it.
  ASSERT_FALSE(text.empty()) << "missing fixture";
  engine::Result<T> read = engine::FromJson<T>(text, file);
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  EXPECT_TRUE(read.value() == expected) << "read differs from the expected record";

  // Both texts go through the same parser and are compared as trees. Comparing the strings would
  // fail on a different indent or member order.
  engine::Result<engine::Json> golden = engine::ParseJson(text, file);
  engine::Result<engine::Json> written = engine::ParseJson(engine::ToJson(expected), "written");
  // Guards the value() and dump() calls below, which need both parses to have succeeded.
  ASSERT_TRUE(golden.ok() && written.ok());
  EXPECT_EQ(written.value(), golden.value())
      << "written: " << written->dump(2) << "\ngolden: " << golden->dump(2);
}

// The expected record of UnitStaticData.json. The numbers in its stat all differ from each other,
// so two members swapped in the mapping would show up in the comparison.
UnitStaticData Rovezod() {
  UnitStaticData u;
  u.UnitType = "MAID_ROVEZOD_NAME";
  u.BirthGrade = 5;
  u.Species = Species::maid;
  StatStaticData s;
  // This is 2^53 + 1; passed through a double it would come back as 9007199254740992.
  s.Hp = 9007199254740993;  // above 2^53: 64-bit values are kept exactly
  s.AttackRange = 2.5f;
  s.AttackPower = 95;
  s.MagicAttackPower = 40;
  s.Defense = -3;
  s.MagicDefense = 7;
  s.Dexterity = 12;
  s.Agility = 30;
  s.IncrementalHP = 12.5f;
  s.IncrementalAttackPower = 1.75f;
  // 0.3, like 0.1 below, has no exact binary form, so float rounding on the way in and out is
  // exercised too.
  s.IncrementalMagicAttackPower = 0.3f;
  s.IncrementalDefense = -2.5f;
  s.IncrementalMagicDefense = 0.5f;
  s.IncrementalDexterity = 0.1f;
  s.IncrementalAgility = 3.0f;
  u.InitialStat = s;
  u.Speed = 1.5f;
  u.BaseNormalAttackCooldown = 1.2f;
  u.AttackType = Attacktype::Ranged;
  u.UseUltimate = true;
  u.ActiveSkillType = ActiveSkillType::multiple;
  u.ActiveSkillStartCooldownTime = 5.0f;
  u.ActiveSkillCooldownTime = 12.5f;
  u.MpGainOnAttack = 10;
  u.MpGainOnDamaged = 3;
  u.MpGainOnSkill = 25;
  u.Job = JobEnum::sniper;
  return u;  // RuntimeStat and FieldStat stay null, as the export writes them
}

TEST(StaticDataGolden, EveryRecordKindReadsAndWritesItsServerForm) {
  CheckGolden("UnitStaticData.json", Rovezod());

  ChipStaticData chip;
  chip.ItemType = "CHIP_SWORDS_Q";
  chip.ItemCategory = ItemCategoryEnum::proper;
  chip.arcane = Arcane::minor;
  chip.Stars = 4;
  chip.AffectedStatType = AffectedStatTypeEnum::strength;
  chip.Coefficient = 15;
  // A chip constant may be negative, unlike Stars, where the malformed-record test expects -1 to
  // be refused.
  chip.Constant = -40;
  CheckGolden("ChipStaticData.json", chip);

  StageStaticData stage;
  stage.IsBossStage = true;
  stage.RequiredCommandPower = 12;
  stage.PlayerExpEarned = 300;
  stage.SilverEarned = 1500;
  // The two phases have name lists of different lengths, so a name landing in the wrong phase
  // fails the comparison.
  stage.Phases = {{0.0f, 5, {"NURSE_SYRINGE_NAME", "NURSE_SCALPEL_NAME"}},
                  {30.5f, 6, {"BOSS_N1_NAME"}}};
  stage.StageItems = {{"MATERIAL_ELEMENTARYBATTLEREPORT", 2, 0.5f}, {"CHIP_FOOL", 1, 0.05f}};
  CheckGolden("StageStaticData.json", stage);

  // From here to the end of the test the records are filled by position. Reordering members in a
  // record's header changes what its golden file is compared with, and still compiles where the
  // types convert.
  CheckGolden("ChapterStaticData.json",
              ChapterStaticData{"", "CHAPTER_1", {"Stage_1_1", "Stage_1_2", "Stage_1_3"}});

  // The enemy units are a list of pairs, each stored as an object with Key and Value, the form the
  // malformed floor test below spells out by hand.
  CheckGolden("ObeliskFloorStaticData.json",
              ObeliskFloorStaticData{{{"NURSE_SYRINGE_NAME", 12}, {"BOSS_N2_NAME", 15}},
                                     {{"MONEYITEM_SILVER", 5000, 1.0f}}});

  CheckGolden("PackageIAPStaticData.json",
              PackageIAPStaticData{
                  "PACKAGEIAP_STARTER",
                  {{"MONEYITEM_GARNET", 300, 1.0f}, {"MATERIAL_GACHATICKET_MAID", 3, 1.0f}}});

  CheckGolden("DispatchStaticData.json",
              DispatchStaticData{"DISPATCH_LAUNDRY_TITLE",
                                 10,
                                 4,
                                 JobEnum::caster,
                                 2,
                                 14400.0f,
                                 {{"MATERIAL_INTERMEDIATEBATTLEREPORT", 4, 0.75f}}});

  CheckGolden("QuestStaticData.json",
              QuestStaticData{"WEEKLY_ARENA_10", QuestCategory::weeklyQuest, 10,
                              Reward{"Garnet", "MONEYITEM_GARNET", 50}});

  CheckGolden("DailyLoginRewardStaticData.json",
              DailyLoginRewardStaticData{7, Reward{"Item", "MATERIAL_GACHATICKET_MAID", 1}});

  CheckGolden("PurchaseSilverItemStaticData.json",
              PurchaseSilverItemStaticData{"MATERIAL_ELEMENTARYSKILLMANUAL", 5, 20000, 3});
  CheckGolden("PurchasePaidGarentItemStaticData.json",
              PurchasePaidGarentItemStaticData{"CONSUMABLE_CP_BOXOFDONUTS", 1, 100, 5});
  // 4294967296000 is 1000 x 2^32, so its low 32 bits are zero: a reader or writer that cut the
  // number to 32 bits would turn it into 0.
  CheckGolden("PurchaseSkinStaticData.json",
              PurchaseSkinStaticData{"SKIN_ROVEZOD_SUMMER", 4294967296000});

  // This furniture has no reward; a filled one is read in the next test.
  CheckGolden("FurnitureStaticData.json",
              FurnitureStaticData{"FURNITURE_TEA_TABLE", "TABLE", "MONEYITEM_SILVER", 12000,
                                  std::nullopt, 0.0f});
}

TEST(StaticDataReading, MissingMembersKeepDefaultsUnknownOnesAreIgnoredNullsAreEmpty) {
  // Unknown members sit at the top level and inside InitialStat, and one of them is an object
  // holding an array, so skipping must cover a whole nested value.
  engine::Result<UnitStaticData> unit = engine::FromJson<UnitStaticData>(
      R"({"UnitType": "NURSE_SYRINGE_NAME", "Nickname": "x", "Extra": {"deep": [1, 2]},
          "InitialStat": {"Hp": 50, "Mana": 3}, "RuntimeStat": null})");
  ASSERT_TRUE(unit.ok()) << unit.errorMessage();
  EXPECT_EQ(unit->UnitType, "NURSE_SYRINGE_NAME");
  ASSERT_TRUE(unit->InitialStat.has_value());
  EXPECT_EQ(unit->InitialStat->Hp, 50);
  // InitialStat is present but lacks this member: defaults apply inside nested records as well.
  EXPECT_EQ(unit->InitialStat->IncrementalHP, 0.0f);
  // RuntimeStat is an explicit null and FieldStat is not in the text at all; both leave the
  // optional empty.
  EXPECT_FALSE(unit->RuntimeStat.has_value());
  EXPECT_FALSE(unit->FieldStat.has_value());
  // The text has no Job, so this is the default of the record and not a value that was read.
  EXPECT_EQ(unit->Job, JobEnum::defender);

  // A chapter whose preceding chapter is null reads as the empty text: no prerequisite.
  engine::Result<ChapterStaticData> chapter =
      engine::FromJson<ChapterStaticData>(R"({"PrecedingChapter": null, "Stages": null})");
  ASSERT_TRUE(chapter.ok());
  EXPECT_TRUE(chapter->PrecedingChapter.empty());
  EXPECT_TRUE(chapter->Stages.empty());

  // The reward's own members start with a lower-case letter, unlike those of the record around it.
  // Its probability is the integer 1, which must be accepted for a float.
  engine::Result<FurnitureStaticData> furniture = engine::FromJson<FurnitureStaticData>(
      R"({"Type": "FURNITURE_LAMP", "Reward": {"itemType": "MONEYITEM_SILVER", "quantity": 30,
          "probability": 1}, "RewardTimeLength": 3600})");
  ASSERT_TRUE(furniture.ok());
  ASSERT_TRUE(furniture->Reward.has_value());
  // The extra parentheses keep the macro from splitting the braced value at its commas.
  EXPECT_EQ(*furniture->Reward, (StageItemData{"MONEYITEM_SILVER", 30, 1.0f}));
}

TEST(StaticDataReading, ANewRecordIsWrittenWithEmptyListsAndNullRecords) {
  // Unset nested records are written as null, while empty lists are written as [] and not as null,
  // although the reader takes null for a list.
  engine::Json unit = engine::ParseJson(engine::ToJson(UnitStaticData{})).value();
  EXPECT_TRUE(unit["InitialStat"].is_null());
  EXPECT_TRUE(unit["RuntimeStat"].is_null());
  EXPECT_EQ(unit["BirthGrade"], 0);
  engine::Json stage = engine::ParseJson(engine::ToJson(StageStaticData{})).value();
  EXPECT_EQ(stage["Phases"], engine::Json::array());
  EXPECT_EQ(stage["StageItems"], engine::Json::array());
  engine::Json quest = engine::ParseJson(engine::ToJson(QuestStaticData{})).value();
  EXPECT_TRUE(quest["Reward"].is_null());
}

TEST(StaticDataReading, MalformedRecordsAreErrorsNamingTheMember) {
  // Each text is paired with a word its error must contain: the member for a wrong value, the
  // record type when the document is no object, and the given file name when the text is not valid
  // JSON.
  const std::pair<const char*, const char*> chips[] = {
      {R"({"Stars": -1})", "Stars"},    {R"({"Stars": "four"})", "Stars"},
      {R"({"arcane": 1.5})", "arcane"}, {R"({"ItemType": 7})", "ItemType"},
      {R"([1, 2])", "ChipStaticData"},  {R"({"Stars": 4,)", "chip.json"},
  };
  for (const auto& [text, mention] : chips) {
    engine::Result<ChipStaticData> r = engine::FromJson<ChipStaticData>(text, "chip.json");
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_NE(r.errorMessage().find(mention), std::string::npos) << r.errorMessage();
  }
  // The first pair is valid and the second has a text where a number belongs, so one bad element
  // fails the whole record, and the error names the list that holds it.
  engine::Result<ObeliskFloorStaticData> floor = engine::FromJson<ObeliskFloorStaticData>(
      R"({"EnemyUnits": [{"Key": "A", "Value": 1}, {"Key": "B", "Value": "x"}]})");
  ASSERT_FALSE(floor.ok());
  EXPECT_NE(floor.errorMessage().find("EnemyUnits"), std::string::npos) << floor.errorMessage();
  // A number where a list belongs is an error, not an empty list.
  engine::Result<StageStaticData> stage = engine::FromJson<StageStaticData>(R"({"Phases": 5})");
  ASSERT_FALSE(stage.ok());
  EXPECT_NE(stage.errorMessage().find("Phases"), std::string::npos) << stage.errorMessage();
}

}  // namespace
