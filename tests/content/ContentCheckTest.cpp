// The content check: the sample content as the build packed it (the bundle files under the build's
// streaming-assets folder and the compiled-in resources) loads without a fault, every reference in
// it resolves, every key follows its convention, and every translation key it names has a text in
// Korean, English and Japanese.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/Playlist.h"
#include "client/ui/TranslationTable.h"
#include "collection/ItemSlotBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Chapter.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/DailyLoginRewardDataModel.h"
#include "data/definitions/DispatchDataModel.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/definitions/PackageIAPItemDataModel.h"
#include "data/definitions/PurchaseDataModels.h"
#include "data/exporter/ScriptableObjectsJsonCreator.h"
#include "data/logics/ChipUtility.h"
#include "data/logics/ItemConsumeCalculator.h"
#include "data/logics/MaidLevelUpCalculator.h"
#include "data/logics/Utility.h"
#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Preferences.h"
#include "engine/render/EffectPlayer.h"
#include "engine/testing/Harness.h"
#include "roster/maids/PaniniBehaviour.h"
#include "tests/data/RecordingAlertBoxCreator.h"

using namespace Vestrel;

namespace {

namespace fs = std::filesystem;
using Vestrel::Common::Logics::ChipUtility;
using Vestrel::Common::Logics::ItemConsumeCalculator;
using Vestrel::Common::Logics::MaidLevelUpCalculator;
using Vestrel::Common::Logics::Utility;
using Vestrel::Common::Logics::Battle::BattleInspector;
using Vestrel::Common::Logics::Battle::ObeliskInspector;

// The bundles come from the build folder and the translation tables from the source folder. A
// change to the content therefore reaches these tests after the bundles are packed again, while an
// edited table is read directly.
const fs::path BUNDLES = fs::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles";
const fs::path TABLES = fs::path(VESTREL_SOURCE_DIR) / "content" / "resources" / "TextAssets";

// An empty behaviour that gives a test something to start routines on.
class Host : public engine::Behaviour {
  VESTREL_OBJECT(Host, engine::Behaviour)
};
VESTREL_TYPE(Host) {}

// The tests look up an opened bundle by name and read its assets by type, then compare names and
// keys across bundles. Most checks are EXPECT, so that one run reports many broken assets. ASSERT
// stands where the next lines would index a split key or follow a pointer that the check has just
// found missing.
class SampleContent : public ::testing::Test {
 protected:
  // Every bundle file the game opens, as the build packed it, opened for each test: the test's
  // engine owns them and closes them at its end.
  void SetUp() override {
    for (const char* name :
         {"fontbundle", "cartoonbundle-ko", "cartoonbundle-en", "cartoonbundle-jp", "unitbundle",
          "uibundle", "imagebundle", "itembundle", "chipbundle", "quest/dailybundle",
          "quest/weeklybundle", "quest/normalbundle", "quest/guidebundle", "musicbundle",
          "miscbundle", "stagebundle", "dispatchbundle", "mansionbundle"}) {
      engine::Result<engine::AssetBundle*> bundle =
          engine::AssetBundle::LoadFromFile((BUNDLES / name).string());
      // A fatal failure in SetUp skips the test body, so a bundle that does not open is reported
      // here with its own message and not later as a row of missing assets.
      ASSERT_TRUE(bundle.ok()) << bundle.errorMessage();
    }
    // Preferences held in memory keep the settings stored on the machine out of the tests and the
    // tests out of those settings. They are put in place before the language is set.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    Localizer::SetLanguage(Language::English);
  }

  static engine::AssetBundle& Bundle(std::string_view name) {
    // The lookup takes the same names that SetUp opens, subfolder included, as in
    // "quest/dailybundle". It returns a reference, so a wrong name stops at the assertion.
    engine::AssetBundle* bundle = engine::AssetBundle::Find(name);
    VESTREL_ASSERT(bundle, "the build packs every bundle of the sample content");
    return *bundle;
  }
  template <typename T>
  static std::vector<T*> All(std::string_view bundle) {
    // Asking for a base class also returns assets of its derived classes, which the item test
    // relies on when it casts. A failed load is recorded as a test failure and gives an empty
    // list, so callers can loop over the result without a check of their own.
    engine::Result<std::vector<T*>> all = Bundle(bundle).LoadAllAssets<T>();
    EXPECT_TRUE(all.ok()) << all.errorMessage();
    return all.ok() ? all.value() : std::vector<T*>{};
  }

  engine::testing::TestEngine engine;
};

// The set is sorted, so the same faults give the same message in each run. Two names "A" and "B"
// give "A, B", and an empty set gives an empty text.
std::string Names(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

TEST_F(SampleContent, EveryAssetLoadsAndEveryReferenceResolves) {
  size_t loaded = 0;
  // The walk goes over the archive entries themselves rather than over one asset type at a time,
  // so an asset of a type that no other test asks for is loaded too.
  for (engine::AssetBundle* bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) {
    engine::AssetStore& store = bundle->store();
    for (const engine::AssetEntry& entry : store.archive().entries()) {
      const engine::TypeInfo* type = store.EntryType(entry);
      // Without a type there is nothing to load the entry as, so the fault is recorded and the
      // walk goes on with the next entry.
      if (!type) {
        ADD_FAILURE() << bundle->name() << "/" << entry.name << ": unknown type " << entry.type;
        continue;
      }
      engine::Result<engine::Object*> asset = store.Load(entry, *type);
      EXPECT_TRUE(asset.ok()) << asset.errorMessage();
      loaded += asset.ok();
    }
  }
  // The lower bound keeps the test from passing when the archives are almost empty and the loop
  // has little to check.
  EXPECT_GT(loaded, 500u);

  // The compiled-in assets the client reads by path.
  engine::Result<Playlist*> title = engine::Resources::Load<Playlist>("Title");
  ASSERT_TRUE(title.ok()) << title.errorMessage();
  ASSERT_EQ(title.value()->tracks.size(), 1u);
  EXPECT_TRUE(title.value()->tracks[0].audioClip);
  engine::Result<engine::AudioMixer*> mixer =
      engine::Resources::Load<engine::AudioMixer>("AudioMixer");
  ASSERT_TRUE(mixer.ok()) << mixer.errorMessage();
  // GetFloat gives an optional, which is empty for a parameter that the mixer does not expose. The
  // test asks whether the three names exist and leaves their values open.
  for (const char* parameter : {"seVol", "musicVol", "voiceVol"})
    EXPECT_TRUE(mixer.value()->GetFloat(parameter).has_value()) << parameter;
  EXPECT_TRUE(engine::Resources::Load<engine::TextAsset>("TextAssets/SceneMusic").ok());
}

TEST_F(SampleContent, UnitsAndTheirTemplatesFollowTheKeyConventions) {
  static const std::set<std::string> KINDS = {"MAID", "SUMMON", "NURSE",
                                              "BOSS", "TOWER",  "REFEREE"};
  std::map<std::string, Unit*> units;  // by asset name
  for (Unit* unit : All<Unit>("unitbundle")) {
    // The key "MAID_ROVEZOD_NAME" splits into MAID, ROVEZOD and NAME, and its asset must be called
    // "MAID_ROVEZOD". The parts are views into the key, which is why they are turned into strings
    // before they are joined.
    const std::vector<std::string_view> parts = Utility::SplitKey(unit->unitKey);
    ASSERT_EQ(parts.size(), 3u) << unit->unitKey;
    EXPECT_TRUE(KINDS.contains(std::string(parts[0]))) << unit->unitKey;
    EXPECT_EQ(parts[2], "NAME") << unit->unitKey;
    EXPECT_EQ(unit->name(), std::string(parts[0]) + "_" + std::string(parts[1])) << unit->unitKey;
    EXPECT_TRUE(unit->initialStat) << unit->unitKey;
    units[unit->name()] = unit;
  }
  // Every maid, summon, enemy, boss, tower, the referee and the dummy.
  const std::pair<const char*, size_t> counts[] = {{"MAID", 40}, {"SUMMON", 9}, {"NURSE", 25},
                                                   {"BOSS", 6},  {"TOWER", 2},  {"REFEREE", 1}};
  // The underscore is added so that a kind matches as a whole first part. The table has a row for
  // each of the six permitted kinds, and a unit of another kind has already failed above, so the
  // counts fix the total as well: 40 + 9 + 25 + 6 + 2 + 1 = 83 units.
  for (const auto& [kind, count] : counts)
    EXPECT_EQ(std::count_if(
                  units.begin(), units.end(),
                  [kind = kind](auto& u) { return u.first.starts_with(std::string(kind) + "_"); }),
              static_cast<long>(count))
        << kind;
  for (const char* name : {"BOSS_N1", "BOSS_N6", "NURSE_DUMMY", "REFEREE_ARBITER", "MAID_ROVEZOD"})
    EXPECT_TRUE(units.contains(name)) << name;

  // Templates carry their unit; a maid's template is named by her English name.
  std::map<std::string, engine::GameObject*> templates;
  // Besides the units, the bundle holds the battle's shared effects, bars and damage numbers,
  // and the room maids' speech bubble.
  const std::set<std::string> shared{
      "MaidHPbarCanvas", "NurseHPbarCanvas", "DamageCanvas", "CriticalDamageCanvas",
      "CommonHit",       "CommonHeal",       "Death",        "TargetView",
      "SpeechBubble"};
  // It also holds the projectiles with their hit effects, the areas they leave, and the effects
  // that buffs and crowd controls show on their holders.
  std::set<std::string> effects;
  // This pass must be finished before the next one starts. A hit effect may have no component that
  // marks it as one, and is then known just by the missile that refers to it, which can come later
  // in the bundle than the effect itself.
  for (engine::GameObject* prefab : All<engine::GameObject>("unitbundle")) {
    const MissileBehaviour* missile = prefab->GetComponent<MissileBehaviour>();
    if (missile && missile->hitEffect) effects.insert(missile->hitEffect->name());
  }
  for (engine::GameObject* prefab : All<engine::GameObject>("unitbundle")) {
    const UnitBehaviour* behaviour = prefab->GetComponent<UnitBehaviour>();
    if (shared.contains(prefab->name())) continue;
    // A blade wheel carries its missiles as children; an umbrella is a missile defence.
    if (prefab->GetComponent<MissileBehaviour>() || prefab->GetComponent<AOEBehaviour>() ||
        prefab->GetComponent<engine::EffectPlayer>() || effects.contains(prefab->name()) ||
        prefab->GetComponentInChildren<MissileBehaviour>(true) ||
        prefab->GetComponent<MDBehaviour>())
      continue;
    // What gets this far was matched by none of the exclusions and so has to be a unit template. A
    // new kind of prefab in the bundle that is not a unit needs an exclusion above, or it fails on
    // the missing UnitBehaviour.
    templates[prefab->name()] = prefab;
    ASSERT_NE(behaviour, nullptr) << prefab->name();
    EXPECT_TRUE(behaviour->character) << prefab->name();
  }
  std::set<std::string> catalogued;
  for (HumanoidCatalog* entry : All<HumanoidCatalog>("unitbundle"))
    catalogued.insert(entry->englishNameUpper);
  std::set<std::string> cores;
  for (MaidCore* core : All<MaidCore>("itembundle")) cores.insert(core->itemType);
  for (const auto& [name, unit] : units) {
    // Two forms of the name are used from here on. The English one names the template and, with a
    // suffix, the portrait and the battle button. The upper-case one is the middle part of the key
    // and leads to the catalogue entry and the core: "MAID_ROVEZOD_NAME" needs "MAIDCORE_ROVEZOD".
    if (unit->species == Vestrel::Common::Species::maid && name.starts_with("MAID_")) {
      const std::string english = Utility::ExtractMaidEnglishName(unit->unitKey);
      const std::string upper = Utility::ExtractUnitName(unit->unitKey);
      // This has to be fatal: indexing the map with a missing name would insert a null template,
      // and the next line follows that pointer.
      ASSERT_TRUE(templates.contains(english)) << unit->unitKey;
      // The pointers are compared, so the template must refer to this very unit and not to another
      // with equal values.
      EXPECT_EQ(templates[english]->GetComponent<UnitBehaviour>()->character.Get(), unit);
      EXPECT_TRUE(unit->voicePack) << unit->unitKey;
      EXPECT_TRUE(catalogued.contains(upper)) << unit->unitKey;
      EXPECT_TRUE(cores.contains("MAIDCORE_" + upper)) << unit->unitKey;
      EXPECT_TRUE(Bundle("imagebundle").Contains(english + "Portrait")) << unit->unitKey;
      // Her battle button: without it a maid fights without skills or ultimate.
      EXPECT_TRUE(Bundle("uibundle").Contains(english + "Button")) << unit->unitKey;
    }
    if (name.starts_with("NURSE_") || name.starts_with("BOSS_")) {
      EXPECT_EQ(unit->species, Vestrel::Common::Species::nurse) << name;
    }
  }
  for (SkinPackDataModel* skin : All<SkinPackDataModel>("unitbundle")) {
    EXPECT_EQ(skin->name(), skin->skinType);
    // The skin stores the full unit key, while the map is keyed by asset name. The first two parts
    // are joined again, so "MAID_ROVEZOD_NAME" is looked up as "MAID_ROVEZOD".
    EXPECT_TRUE(units.contains(std::string(Utility::SplitKey(skin->maidType)[0]) + "_" +
                               Utility::ExtractUnitName(skin->maidType)))
        << skin->skinType;
  }
}

// The item and chip tiles show which one is picked and which one is refused: each state has a
// frame picture of its own (the normal one is the tile's plain back).
TEST_F(SampleContent, TheTilesShowTheirPickedAndRefusedStates) {
  for (const char* name : {"ItemSlot", "ChipItemSlot"}) {
    engine::Result<engine::GameObject*> tile =
        Bundle("uibundle").LoadAsset<engine::GameObject>(name);
    ASSERT_TRUE(tile.ok()) << tile.errorMessage();
    auto* slot = tile.value()->GetComponent<ItemSlotBehaviour>();
    ASSERT_NE(slot, nullptr) << name;
    EXPECT_TRUE(slot->selectionImage) << name;
    EXPECT_TRUE(slot->selectedSprite) << name << ": a picked tile looks like any other";
    EXPECT_TRUE(slot->disabledSprite) << name << ": a refused tile looks like any other";
    // These comparisons are between sprite objects, not between their pixels. They catch one
    // picture assigned to two states, but not two separate assets that happen to look the same.
    EXPECT_NE(slot->selectedSprite.Get(), slot->disabledSprite.Get()) << name;
    EXPECT_NE(slot->selectedSprite.Get(), slot->defaultSprite.Get()) << name;
  }
}

TEST_F(SampleContent, ItemsAndChipsFollowTheKeyConventions) {
  // The set serves twice: it is searched for the required item keys after the loop, and then the
  // chips are added to it, so that a chip cannot share its key with an item.
  std::set<std::string> keys;
  for (ItemDataModel* item : All<ItemDataModel>("itembundle")) {
    const std::string& key = item->itemType;
    EXPECT_EQ(item->name(), key);
    keys.insert(key);
    const std::vector<std::string_view> parts = Utility::SplitKey(key);
    const std::string_view kind = parts[0];
    // Cores count as materials although their keys have a first part of their own. Whatever begins
    // otherwise, packages and money items included, must be in the consumables category.
    const bool material = kind == "MATERIAL" || kind == "MAIDCORE";
    EXPECT_EQ(item->itemCategory, material ? ItemCategory::material : ItemCategory::consumables)
        << key;
    // The class of the loaded asset chooses the rules, and the key must then agree with that
    // class. The first matching cast wins, so a class derived from another one in this chain has
    // to be tested before its base.
    if (auto* report = dynamic_cast<BattleReport*>(item)) {
      EXPECT_TRUE(report->IsBattleReport()) << key;
      // The experience is held in the asset and is also computed by the calculator from the key.
      // Both must give the same amount for a single report, or the client would show a different
      // gain from the one the rule gives.
      EXPECT_EQ(report->gainedExp, MaidLevelUpCalculator::GetEXP(key, 1)) << key;
    } else if (auto* manual = dynamic_cast<SkillManual*>(item)) {
      EXPECT_TRUE(manual->IsSkillManual()) << key;
    } else if (auto* core = dynamic_cast<MaidCore*>(item)) {
      EXPECT_EQ(kind, "MAIDCORE") << key;
      EXPECT_EQ(core->unitKey, "MAID_" + std::string(parts[1]) + "_NAME") << key;
    } else if (auto* money = dynamic_cast<MoneyItem*>(item)) {
      const bool silver = dynamic_cast<SilverItem*>(item) != nullptr;
      ASSERT_TRUE(silver || dynamic_cast<GarnetItem*>(item)) << key;
      const std::string currency = silver ? "SILVER" : "GARNET";
      // A plain money item such as "MONEYITEM_SILVER" has no amount in its key, so its quantity is
      // left unchecked. "CONSUMABLE_SILVER_1000" carries one: the quantity must be 1000, and so
      // must the calculator's result for one piece.
      if (kind == "MONEYITEM") {
        EXPECT_EQ(key, "MONEYITEM_" + currency);
      } else {
        ASSERT_EQ(parts.size(), 3u) << key;
        EXPECT_EQ(kind, "CONSUMABLE") << key;
        EXPECT_EQ(parts[1], currency) << key;
        EXPECT_EQ(std::to_string(money->quantity), parts[2]) << key;
        // What the client credits is what the server's item rule gives.
        EXPECT_EQ(money->quantity, silver ? ItemConsumeCalculator::GetIncreasingSilver(key, 1)
                                          : ItemConsumeCalculator::GetIncreasingFreeGarnet(key, 1))
            << key;
      }
    } else if (auto* consumable = dynamic_cast<ConsumableItem*>(item)) {
      ASSERT_EQ(parts.size(), 3u) << key;
      EXPECT_EQ(kind, "CONSUMABLE") << key;
      EXPECT_TRUE(parts[1] == "CP" || parts[1] == "AT") << key;
      // The field holds the gain of both kinds, arena tickets for AT as well as command power for
      // CP. It is checked to be above zero first, because the comparison below would also pass if
      // the asset and the calculator both gave zero.
      EXPECT_GT(consumable->increasedCommandPower, 0u) << key;
      EXPECT_EQ(consumable->increasedCommandPower,
                parts[1] == "CP" ? ItemConsumeCalculator::GetIncreasingCommandPower(key, 1)
                                 : ItemConsumeCalculator::GetIncreasingArenaTicket(key, 1))
          << key;
    } else if (auto* package = dynamic_cast<PackageIAPItemDataModel*>(item)) {
      EXPECT_EQ(kind, "PACKAGEIAP") << key;
      EXPECT_FALSE(package->items.empty()) << key;
    } else {
      // An item of none of the classes above has no value of its own to compare, so its key alone
      // has to identify it as the shared core or a gacha ticket.
      EXPECT_TRUE(key == "MATERIAL_MAIDCORE" || key.starts_with("MATERIAL_GACHATICKET_")) << key;
    }
  }
  // Every key the item conventions list.
  for (const char* key :
       {"MATERIAL_ELEMENTARYBATTLEREPORT", "MATERIAL_INTERMEDIATEBATTLEREPORT",
        "MATERIAL_ADVANCEDBATTLEREPORT", "MATERIAL_SUPERBBATTLEREPORT",
        "MATERIAL_ELEMENTARYSKILLMANUAL", "MATERIAL_INTERMEDIATESKILLMANUAL",
        "MATERIAL_ADVANCEDSKILLMANUAL", "MATERIAL_GACHATICKET_MAID", "MATERIAL_GACHATICKET_CHIP",
        "MATERIAL_MAIDCORE", "CONSUMABLE_CP_BOXOFDONUTS", "CONSUMABLE_CP_CHOCOLATEBAR",
        "CONSUMABLE_AT_BUNDLE", "CONSUMABLE_AT_PACKAGE", "CONSUMABLE_SILVER_1000",
        "CONSUMABLE_GARNET_50", "MONEYITEM_SILVER", "MONEYITEM_GARNET", "PACKAGEIAP_STARTER"})
    EXPECT_TRUE(keys.contains(key)) << key;

  size_t major = 0, minor = 0;
  for (ChipDataModel* chip : All<ChipDataModel>("chipbundle")) {
    const std::string& key = chip->itemType;
    EXPECT_EQ(chip->name(), key);
    // The insertion fails for a key that is already in the set, which covers two chips with one
    // key as well as a chip named like an item.
    EXPECT_TRUE(keys.insert(key).second) << key << " is also an item";
    const std::vector<std::string_view> parts = Utility::SplitKey(key);
    EXPECT_EQ(parts[0], "CHIP") << key;
    EXPECT_GE(chip->stars, 1u) << key;
    EXPECT_LE(chip->stars, 6u) << key;
    EXPECT_EQ(chip->itemCategory, ItemCategory::proper) << key;
    // The number of parts decides the arcane. "CHIP_CUPS_10" has three and is minor, and its
    // denomination must turn back into the text "10". A key of two parts is major and has no
    // denomination to check.
    if (parts.size() == 2) {
      ++major;
      EXPECT_EQ(chip->arcane, ChipDataModel::Arcane::major) << key;
    } else {
      ++minor;
      ASSERT_EQ(parts.size(), 3u) << key;
      EXPECT_EQ(chip->arcane, ChipDataModel::Arcane::minor) << key;
      // The denomination reads back as the text it was written with.
      EXPECT_EQ(ChipUtility::EDenominationToString(chip->Denomination()), parts[2]) << key;
    }
  }
  EXPECT_EQ(major, 22u);
  // Four times thirteen gives 52 minor chips, which with the 22 major ones makes 74 in the bundle.
  EXPECT_EQ(minor, 4u * 13u);
}

// The quest ids the quest engine's event and tier tables name, by category.
std::map<std::string, QuestCategory> ExpectedQuests() {
  // The list is written out here on purpose and not read from the bundles, so a quest added to the
  // content has to be added here too. It comes to 87 ids: 6 daily, 4 weekly, 54 normal and 23
  // guide quests.
  std::map<std::string, QuestCategory> quests;
  for (const char* id :
       {"ClearFiveStages", "ClearBossStage", "FightFiveTimesInArena", "CompleteDispatchThreeTimes",
        "GetMaidOrChipInSupply", "BuyFreeItemInSupply"})
    quests[id] = QuestCategory::dailyQuest;
  for (const char* id : {"ClearThirtyStages", "FightThirtyTimesInArena", "ClearFiveObeliskFloors",
                         "CompleteTenDispatches"})
    quests[id] = QuestCategory::weeklyQuest;
  // Five numbers times five patterns give 25 ids. With 10, the first pattern becomes
  // "WIN_10_STAGE", and the suffix makes it "WIN_10_STAGE_ACHIEVEMENT". The longest formatted
  // text, "COMPLETE_1000_DISPATCH", has 22 characters and fits the buffer with room to spare.
  for (int n : {10, 50, 100, 500, 1000})
    for (const char* what : {"WIN_%d_STAGE", "LOSE_%d_STAGE", "WIN_%d_ARENA", "LOSE_%d_ARENA",
                             "COMPLETE_%d_DISPATCH"}) {
      char id[64];
      std::snprintf(id, sizeof id, what, n);
      quests[std::string(id) + "_ACHIEVEMENT"] = QuestCategory::normal;
    }
  for (int n = 1; n <= 6; ++n)
    quests["CLEAR_CHAPTER_" + std::to_string(n) + "_ACHIEVEMENT"] = QuestCategory::normal;
  for (int n : {20, 30, 40, 50})
    quests["MASTER_LEVEL_" + std::to_string(n) + "_ACHIEVEMENT"] = QuestCategory::normal;
  for (int n : {1, 5, 10, 50, 100})
    quests["CLEAR_OBELISK_" + std::to_string(n) + "_ACHIEVEMENT"] = QuestCategory::normal;
  for (int n : {5, 10, 50, 100})
    quests["OVERCLOCK_" + std::to_string(n) + "_ACHIEVEMENT"] = QuestCategory::normal;
  for (const char* id : {"OPEN_2_ROOMS_ACHIEVEMENT", "OPEN_4_ROOMS_ACHIEVEMENT",
                         "OWN_TEN_FURNITURE_ACHIEVEMENT", "ARENA_VESTREL_ACHIEVEMENT",
                         "ARENA_MAIDOFFICER_ACHIEVEMENT", "ARENA_MAIDMANAGER_ACHIEVEMENT",
                         "ARENA_MAIDSTAFF_ACHIEVEMENT", "ARENA_TIER_DIAMOND_ACHIEVEMENT",
                         "ARENA_TIER_PLATINUM_ACHIEVEMENT", "ARENA_TIER_GOLD_ACHIEVEMENT"})
    quests[id] = QuestCategory::normal;
  for (const char* id : {"CLEAR_1-1_GUIDE",
                         "CLEAR_1-2_GUIDE",
                         "CLEAR_1-3_GUIDE",
                         "CLEAR_1-4_GUIDE",
                         "CLEAR_1-5_GUIDE",
                         "CLEAR_1-6_GUIDE",
                         "CLEAR_1-9_GUIDE",
                         "CLEAR_1-12_GUIDE",
                         "CLEAR_1-1H_GUIDE",
                         "CLEAR_1-SILVER_GUIDE",
                         "MASTER_LEVEL_3_GUIDE",
                         "MASTER_LEVEL_5_GUIDE",
                         "MASTER_LEVEL_10_GUIDE",
                         "FIGHT_IN_ARENA_ONCE_GUIDE",
                         "FIGHT_OBELISK_ONCE_GUIDE",
                         "DISPATCH_ONCE_GUIDE",
                         "VIEW_ARCHIVE_ONCE_GUIDE",
                         "UPGRADE_CHIP_ONCE_GUIDE",
                         "DISASSEMBLE_CHIP_ONCE_GUIDE",
                         "OVERCLOCK_1_GUIDE",
                         "SKILL_LEVELUP_ONCE_GUIDE",
                         "ARENA_TIER_SILVER_GUIDE",
                         "ARENA_TIER_BRONZE_GUIDE"})
    quests[id] = QuestCategory::guide;
  return quests;
}

TEST_F(SampleContent, QuestsCoverEveryIdOfTheQuestTablesWithRewardsThatExist) {
  // A reward is stored as a plain key and not as a reference, so loading a quest cannot show
  // whether its reward exists. The keys of the three kinds are gathered first and looked up below.
  std::set<std::string> items, chips, furniture;
  for (ItemDataModel* item : All<ItemDataModel>("itembundle")) items.insert(item->itemType);
  for (ChipDataModel* chip : All<ChipDataModel>("chipbundle")) chips.insert(chip->itemType);
  for (FurnitureDataModel* piece : All<FurnitureDataModel>("mansionbundle"))
    furniture.insert(piece->type);

  std::map<std::string, QuestCategory> found;
  const std::pair<const char*, QuestCategory> bundles[] = {
      {"quest/dailybundle", QuestCategory::dailyQuest},
      {"quest/weeklybundle", QuestCategory::weeklyQuest},
      {"quest/normalbundle", QuestCategory::normal},
      {"quest/guidebundle", QuestCategory::guide}};
  for (const auto& [bundle, category] : bundles) {
    for (QuestDataModel* quest : All<QuestDataModel>(bundle)) {
      const std::string& id = quest->questId;
      EXPECT_EQ(quest->name(), id);
      EXPECT_EQ(quest->category, category) << id;
      // One map takes the quests of the four bundles, so an id used in two of them is caught as
      // well as one repeated within a bundle.
      EXPECT_TRUE(found.emplace(id, category).second) << id << " twice";
      EXPECT_GT(quest->maxProgress, 0u) << id;
      EXPECT_GT(quest->rewardCount, 0u) << id;
      // Comparing the two conditions checks both directions: a guide quest must have the guide
      // class, and a quest of another category must not.
      EXPECT_EQ(category == QuestCategory::guide,
                dynamic_cast<GuideQuestDataModel*>(quest) != nullptr)
          << id;
      // Silver and garnets have one fixed type each, while the other rewards must be found among
      // the loaded keys. Furniture also needs a thumbnail on the quest itself. A category without
      // a case here fails, so a new kind of reward needs its own rule.
      switch (quest->rewardCategory) {
        case RewardCategory::Silver: EXPECT_EQ(quest->rewardType, "MONEYITEM_SILVER") << id; break;
        case RewardCategory::Garnet: EXPECT_EQ(quest->rewardType, "MONEYITEM_GARNET") << id; break;
        case RewardCategory::Item: EXPECT_TRUE(items.contains(quest->rewardType)) << id; break;
        case RewardCategory::Chip: EXPECT_TRUE(chips.contains(quest->rewardType)) << id; break;
        case RewardCategory::Furniture:
          EXPECT_TRUE(furniture.contains(quest->rewardType)) << id;
          EXPECT_TRUE(quest->rewardFurnitureThumbnail) << id;
          break;
        default: ADD_FAILURE() << id << ": the quest screens give no reward of this category";
      }
    }
  }
  // Comparing whole maps finds a missing quest, an unexpected one and one filed under the wrong
  // category in a single step.
  EXPECT_EQ(found, ExpectedQuests());
}

TEST_F(SampleContent, StagesChaptersAndFloorsAreComplete) {
  std::set<std::string> stages;
  for (StageDataModel* stage : All<StageDataModel>("stagebundle")) {
    stages.insert(stage->name());
    EXPECT_LE(stage->stageItems.size(), StageDataModel::MAX_STAGE_ITEMS) << stage->name();
    EXPECT_TRUE(stage->map) << stage->name();
    EXPECT_FALSE(stage->phases.empty()) << stage->name();
    // The flag is worked out from the enemies of all phases and then compared with the one stored
    // in the stage. A stage with a boss but no flag fails, and so does a flagged stage without a
    // boss.
    bool boss = false;
    for (const Phase& phase : stage->phases)
      for (const UnitTypeAndQuantity& entry : phase.unitTypesAndQuantities) {
        EXPECT_GT(entry.quantity, 0) << stage->name();
        EXPECT_GE(entry.spawnBeaconNumber, 0) << stage->name();
        EXPECT_LE(entry.spawnBeaconNumber, 16) << stage->name();
        // The phase refers to a prefab, and the unit's data is reached through the character of
        // its UnitBehaviour. The species and the boss prefix are read from that data and not from
        // the prefab's name.
        const Unit* unit = entry.enemyUnitType->GetComponent<UnitBehaviour>()->character.Get();
        // Enemies, and maids fighting on the enemy side.
        EXPECT_TRUE(unit->species == Vestrel::Common::Species::nurse ||
                    unit->species == Vestrel::Common::Species::maid)
            << stage->name();
        boss = boss || unit->name().starts_with("BOSS_");
      }
    EXPECT_EQ(boss, stage->isBossStage) << stage->name();
  }
  // The stages that the quests and events name.
  for (const char* name :
       {"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-9", "1-12", "1-1H", "1-Silver"})
    EXPECT_TRUE(stages.contains(name)) << name;

  std::set<std::string> inChapters;
  std::map<std::string, Chapter*> chapters;
  for (Chapter* chapter : All<Chapter>("stagebundle")) {
    EXPECT_EQ(chapter->name(), chapter->chapterName);
    chapters[chapter->name()] = chapter;
    // A stage belongs to one chapter: the insertion fails when an earlier chapter, or an earlier
    // entry of the same one, has already listed it.
    for (const engine::Ref<StageDataModel>& stage : chapter->stages)
      EXPECT_TRUE(inChapters.insert(stage->name()).second) << stage->name() << " in two chapters";
  }
  EXPECT_EQ(inChapters, stages) << "stages outside any chapter or chapters naming missing stages";
  ASSERT_TRUE(chapters.contains("Chapter1"));
  // Chapter1 is the start of the chain, so it must have no chapter before it.
  EXPECT_EQ(chapters["Chapter1"]->PrecedingChapter(), nullptr);
  EXPECT_GE(chapters.size(), 2u);

  // "OF_" + floor + "_" + variant, floors 0 to 21, variants counted from 0 without gaps.
  std::map<int, std::set<int>> variants;
  for (ObeliskFloorDataModel* floor : All<ObeliskFloorDataModel>("stagebundle")) {
    const std::vector<std::string_view> parts = Utility::SplitKey(floor->name());
    ASSERT_EQ(parts.size(), 3u) << floor->name();
    EXPECT_EQ(parts[0], "OF");
    // "OF_21_0" is stored as variant 0 of floor 21. Numbers are parsed so that floor 10 sorts
    // after floor 9, and a part that does not begin with a number makes stoi throw, which fails
    // the test.
    variants[std::stoi(std::string(parts[1]))].insert(std::stoi(std::string(parts[2])));
    EXPECT_FALSE(floor->obeliskSpawnStructs.empty()) << floor->name();
    EXPECT_LE(floor->stageItems.size(), ObeliskFloorDataModel::MAX_STAGE_ITEMS) << floor->name();
  }
  // Twenty-two different floors, with none below 0 or above 21, leave no room for a gap, so the
  // range needs no separate list.
  ASSERT_EQ(variants.size(), 22u);
  for (const auto& [number, numbers] : variants) {
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 21);
    // For different numbers counted from 0, the largest is one less than their count exactly when
    // none is left out. The variants 0, 1, 2 pass because 2 = 3 - 1, while 0 and 2 fail because 2
    // is not 1.
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()) - 1) << "floor " << number;
  }
}

TEST_F(SampleContent, MissionsFurnitureOffersAndImagesAreComplete) {
  std::set<std::string> titles;
  for (DispatchDataModel* mission : All<DispatchDataModel>("dispatchbundle")) {
    EXPECT_TRUE(titles.insert(mission->titleKey).second) << mission->titleKey;
    EXPECT_LE(mission->rewards.size(), DispatchDataModel::rewardMaxSize) << mission->titleKey;
    EXPECT_GT(mission->timeLength, 0) << mission->titleKey;
  }
  EXPECT_FALSE(titles.empty());
  std::set<std::string> furniture;
  for (FurnitureDataModel* piece : All<FurnitureDataModel>("mansionbundle")) {
    EXPECT_TRUE(furniture.insert(piece->type).second) << piece->type;
    EXPECT_TRUE(piece->currency == "Silver" || piece->currency == "Garnet") << piece->type;
    // The product is zero as soon as one side is, so this single check covers the width and the
    // depth.
    EXPECT_GT(piece->occupyingGridsX * piece->occupyingGridsY, 0u) << piece->type;
  }
  EXPECT_FALSE(furniture.empty());

  std::vector<uint32_t> days;
  for (DailyLoginRewardDataModel* day : All<DailyLoginRewardDataModel>("miscbundle")) {
    days.push_back(day->day);
    EXPECT_TRUE(day->reward) << day->name();
  }
  std::sort(days.begin(), days.end());
  // Once sorted, the days must run from 1 without gaps or repeats. With 1, 2, 4 the third place
  // expects 3 and fails, and with 1, 2, 2 it fails in the same place.
  for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i], i + 1);
  std::set<std::string> offers;
  for (PurchaseSilverItemDataModel* offer : All<PurchaseSilverItemDataModel>("miscbundle")) {
    EXPECT_TRUE(offers.insert(offer->purchaseType).second) << offer->purchaseType;
    EXPECT_TRUE(offer->itemDataModel) << offer->purchaseType;
  }
  // The offers for paid garnets go into the same set as the silver ones, because a purchase type
  // must be unique across both.
  for (PurchasePaidGarnetItemDataModel* offer :
       All<PurchasePaidGarnetItemDataModel>("miscbundle")) {
    EXPECT_TRUE(offers.insert(offer->purchaseType).second) << offer->purchaseType;
    EXPECT_TRUE(offer->itemDataModel) << offer->purchaseType;
  }
  std::set<std::string> skins;
  for (SkinPackDataModel* skin : All<SkinPackDataModel>("unitbundle")) skins.insert(skin->skinType);
  // A skin offer names its skin by key, and the packs are in the unit bundle, so the match has to
  // be made across two bundles.
  for (PurchaseSkinDataModel* offer : All<PurchaseSkinDataModel>("miscbundle"))
    EXPECT_TRUE(skins.contains(offer->skinType)) << offer->skinType;

  for (int tier = 1; tier <= 10; ++tier)
    EXPECT_TRUE(Bundle("imagebundle").Contains("tier " + std::to_string(tier)));
  // The pictures are found by names built from a number. Tiers are counted from 1 to 10, but
  // profiles from 0 to 39, which makes forty of them.
  for (int profile = 0; profile < 40; ++profile)
    EXPECT_TRUE(Bundle("imagebundle").Contains("profile " + std::to_string(profile)));
  EXPECT_TRUE(Bundle("fontbundle").Contains(LoadedData::KOREAN_FONT));
  // The English and Japanese font is compiled in.
  engine::Result<engine::Font*> font =
      engine::Resources::Load<engine::Font>(LoadedData::OTHER_FONT);
  ASSERT_TRUE(font) << font.errorMessage();
  EXPECT_TRUE(font.value()->IsCollection());
  for (const char* language : {"ko", "en", "jp"})
    EXPECT_FALSE(All<engine::Sprite>(std::string("cartoonbundle-") + language).empty());
  EXPECT_FALSE(All<Playlist>("musicbundle").empty());
}

// key -> texts of the three languages, from the translation tables of `files`.
std::map<std::string, std::vector<std::string>> Translations(
    std::initializer_list<const char*> files) {
  // Each table is parsed once for every language column, so a key that stands in one table
  // collects its texts in column order. A key that stands in two tables collects more than three,
  // which the caller reports.
  std::map<std::string, std::vector<std::string>> texts;
  for (const char* file : files) {
    // A file that cannot be opened reads as an empty text, and its keys then turn up in the list
    // of missing ones.
    std::ifstream in(TABLES / file, std::ios::binary);
    std::stringstream table;
    table << in.rdbuf();
    for (int column = 1; column <= 3; ++column)
      for (auto& [key, term] : TranslationTable::Parse(table.str(), column).entries)
        texts[key].push_back(term);
  }
  return texts;
}

TEST_F(SampleContent, EveryTranslationKeyOfTheContentIsInAllThreeLanguages) {
  // Some keys are stored in the assets as they are, and others have to be built from a name in the
  // same way as the key conventions demand. A set is used because several assets may name the same
  // text.
  std::set<std::string> keys;
  for (Unit* unit : All<Unit>("unitbundle")) keys.insert(unit->unitKey);
  for (MaidVoicePack* pack : All<MaidVoicePack>("unitbundle")) {
    // The pack's name must end in "Voice", whose five letters are cut off before the rest is put
    // in capitals. A pack called "FooVoice" would need "MAID_VOICE_FOO_GAMEON" and the three other
    // lines.
    std::string name = pack->name().substr(0, pack->name().size() - std::string("Voice").size());
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    for (const char* line : {"_GAMEON", "_TAP_1", "_TAP_2", "_ULTIMATE_1"})
      keys.insert("MAID_VOICE_" + name + line);
  }
  for (HumanoidCatalog* entry : All<HumanoidCatalog>("unitbundle")) {
    keys.insert("CATALOG_" + entry->englishNameUpper + "_CV");
    keys.insert("CATALOG_" + entry->englishNameUpper + "_NOTE");
  }
  for (SkinPackDataModel* skin : All<SkinPackDataModel>("unitbundle")) keys.insert(skin->skinType);
  for (ItemDataModel* item : All<ItemDataModel>("itembundle")) {
    keys.insert(item->itemType);
    keys.insert(item->description);
  }
  for (ChipDataModel* chip : All<ChipDataModel>("chipbundle")) {
    std::string label;
    std::optional<std::string> number;
    // The call fills the label and, for some chips, a number. The label must have a text in either
    // case; a chip with a number is also looked up under the key that ChipUtility builds.
    Localizer::GetChipLocalizerKey(chip->itemType, label, number);
    keys.insert(label);
    keys.insert(chip->description);
    if (number) keys.insert(ChipUtility::GetChipLocalizerKey(chip->itemType));
  }
  for (const char* bundle :
       {"quest/dailybundle", "quest/weeklybundle", "quest/normalbundle", "quest/guidebundle"})
    for (QuestDataModel* quest : All<QuestDataModel>(bundle)) keys.insert(quest->questId);
  for (StageDataModel* stage : All<StageDataModel>("stagebundle"))
    keys.insert(stage->missionBriefing);
  for (MainScenarioDialogue* dialogue : All<MainScenarioDialogue>("stagebundle"))
    for (const DialogueElement& line : dialogue->dialogueElements) keys.insert(line.narration);
  for (ObeliskFloorDataModel* floor : All<ObeliskFloorDataModel>("stagebundle")) {
    // A floor without a map effect has no text to show and needs no key. Otherwise the effect's
    // name in capitals follows the prefix, so "fog" would become "OBELISKEFFECT_FOG".
    if (floor->mapEffectText.empty()) continue;
    std::string upper = floor->mapEffectText;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    keys.insert("OBELISKEFFECT_" + upper);
  }
  for (DispatchDataModel* mission : All<DispatchDataModel>("dispatchbundle")) {
    keys.insert(mission->titleKey);
    keys.insert(mission->descriptionKey);
  }
  for (FurnitureDataModel* piece : All<FurnitureDataModel>("mansionbundle")) {
    keys.insert(piece->type);
    keys.insert(piece->properties.begin(), piece->properties.end());
  }

  // The three tables are searched as one, so the test does not care in which of them a key stands.
  const auto texts =
      Translations({"VestrelTranslation.tsv", "DialogTranslation.tsv", "QuestTranslation.tsv"});
  // The two faults are kept apart because they are mended differently: a missing key needs a new
  // row in a table, an untranslated one needs a cell filled in or a repeated row removed.
  std::set<std::string> missing, untranslated;
  for (const std::string& key : keys) {
    auto it = texts.find(key);
    if (it == texts.end()) {
      missing.insert(key);
      continue;
    }
    // Three texts are expected, one per column. The count catches a key repeated across tables,
    // and the second condition catches an empty cell.
    if (it->second.size() != 3 ||
        std::any_of(it->second.begin(), it->second.end(), [](auto& t) { return t.empty(); }))
      untranslated.insert(key);
  }
  EXPECT_TRUE(missing.empty()) << "keys no table has: " << Names(missing);
  EXPECT_TRUE(untranslated.empty()) << "keys without all three texts: " << Names(untranslated);
  EXPECT_GT(keys.size(), 500u);
}

TEST_F(SampleContent, TheCompiledInRecordsAreTheExportOfTheBundles) {
  Localizer::SetLanguage(Language::Korean);
  // The process id keeps test runs that go on at the same time out of each other's folder.
  // Whatever an earlier process with the same id left there is removed before the export, since a
  // stale file would be counted as exported.
  const fs::path output =
      fs::temp_directory_path() / ("vestrel_content_export_" + std::to_string(::getpid()));
  fs::remove_all(output);
  auto* creator =
      engine::GameObject::Create("Exporter")->AddComponent<ScriptableObjectsJsonCreator>();
  // The export goes into a "TextAssets" folder below the output, and the paths are later taken
  // relative to the output. They thus begin with "TextAssets/", as the resource paths do.
  creator->persistentDataPath = (output / "TextAssets").string();
  ScriptableObjectsJsonCreator::bundlesPath = BUNDLES.string();
  // The exporter works over several frames, so the engine is stepped until a result is there. The
  // limit makes an exporter that does not finish fail at the next check.
  for (int frame = 0; frame < 1000 && !creator->result(); ++frame) engine.Step();
  ASSERT_TRUE(creator->result().has_value());
  ASSERT_TRUE(creator->result()->ok()) << creator->result()->errorMessage();

  std::set<std::string> exported;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(output)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), output);
    // Resources are loaded by path without an extension, so the folder and the stem are joined
    // again: "TextAssets/a/b.json" would become "TextAssets/a/b".
    const std::string path = (relative.parent_path() / relative.stem()).generic_string();
    exported.insert(path);
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    engine::Result<engine::TextAsset*> resource = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_TRUE(resource.ok()) << path << " is not compiled in";
    // The texts must agree byte for byte. After a change to the content or to the exporter's
    // format, the compiled-in records have to be exported again or this fails.
    EXPECT_EQ(resource.value()->text(), written.str()) << path;
  }
  fs::remove_all(output);
  std::set<std::string> compiledIn;
  // The listed paths are matched in lower case, while the exported ones keep the case of their
  // files, so the two sets are compared by size. Each exported path has already been loaded above,
  // so equal sizes mean that no compiled-in record is left over.
  for (const std::string& path : engine::Resources::GetAllPaths())
    if (path.starts_with("textassets/json scriptableobjects/")) compiledIn.insert(path);
  EXPECT_EQ(compiledIn.size(), exported.size()) << "records without an asset are compiled in";
  EXPECT_GT(exported.size(), 300u);
}

// LoadStageBundle is given no callback, so this wraps a routine and sets a flag when it has
// finished. The flag is written through a pointer and must outlive the routine.
engine::Routine RunThen(engine::Routine routine, bool* done) {
  co_await routine;
  *done = true;
}

TEST_F(SampleContent, TheCatalogueLoadsTheSampleContentEndToEnd) {
  // The recorder is created before loading starts, so that an alert raised on the way is kept for
  // the check below.
  RecordingAlertBoxCreator boxes;
  LoadedData::bundlesPath = BUNDLES.string();
  Host* host = engine::GameObject::Create("LoadingCanvasManager")->AddComponent<Host>();
  bool done = false;
  host->StartRoutine(LoadedData::Load([&done] { done = true; }, nullptr));
  for (int frame = 0; frame < 200 && !done; ++frame) engine.Step();
  ASSERT_TRUE(done);
  // The message is built just when the check fails, and then there is at least one box, so reading
  // the front one is in order.
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;

  // The record in the checker's table is required for each unit in this list. The prefab, the
  // portrait and the figure are asked for just where the name begins with "MAID_", as the list may
  // hold other units too.
  for (const engine::Ref<Unit>& unit : LoadedData::totalMaids) {
    EXPECT_TRUE(BattleInspector::units.contains(unit->name())) << unit->name();
    if (unit->name().starts_with("MAID_")) {
      // The lookup by key must give back this same object, so two units sharing a key would show
      // up here for at least one of them.
      EXPECT_EQ(LoadedData::FindUnitData(unit->unitKey), unit.Get());
      EXPECT_NE(LoadedData::FindMaidPrefab(unit->unitKey), nullptr) << unit->unitKey;
      const std::string english = Utility::ExtractMaidEnglishName(unit->unitKey);
      EXPECT_TRUE(LoadedData::Portraits.contains(english));
      // Her figure's skeleton data, by its document and by the name the interface loads.
      engine::SkeletonDataAsset* skeleton = LoadedData::FindSkeletonDataAsset(english);
      ASSERT_NE(skeleton, nullptr) << unit->unitKey;
      EXPECT_EQ(skeleton->name(), english + " SkeletonDataAsset");
      EXPECT_NE(skeleton->FindAnimation("idle"), nullptr) << unit->unitKey;
    }
  }
  for (const engine::Ref<SkinPackDataModel>& skin : LoadedData::SkinPackDataModels) {
    EXPECT_TRUE(skin->skeletonDataAsset) << skin->skinType;
    EXPECT_TRUE(skin->fullBodySkeletonDataAsset) << skin->skinType;
  }
  for (const engine::Ref<ChipDataModel>& chip : LoadedData::chipDataModels)
    EXPECT_TRUE(BattleInspector::chips.contains(chip->itemType)) << chip->itemType;
  for (const engine::Ref<ItemDataModel>& item : LoadedData::TotalItems) {
    EXPECT_EQ(LoadedData::FindItemData(item->itemType), item.Get());
    // Every item and chip has its picture for the tiles, the popups and the reward lists.
    EXPECT_TRUE(item->thumbnail && item->thumbnail->Decode()) << item->itemType;
  }
  EXPECT_EQ(LoadedData::TierSprites.size(), 11u);
  // These are the forty pictures named "profile 0" to "profile 39", now counted in the catalogue
  // after loading.
  EXPECT_EQ(LoadedData::ProfileSprites.size(), 40u);
  EXPECT_EQ(LoadedData::HumanoidCatalogs.size(), 41u);  // the 40 maids and a nurse
  EXPECT_EQ(LoadedData::maidVoicePacks.size(), 40u);
  EXPECT_TRUE(LoadedData::Font);
  EXPECT_TRUE(LoadedData::audioMixer);

  // Every stage and floor of the stage bundle has its record in the checker's tables.
  bool opened = false;
  // The stage bundle is loaded by a routine of its own after the catalogue is ready. The wait is
  // bounded like the first one, and the check on the bundle pointer fails if the routine did not
  // get that far.
  host->StartRoutine(RunThen(LoadedData::LoadStageBundle(), &opened));
  for (int frame = 0; frame < 200 && !opened; ++frame) engine.Step();
  ASSERT_NE(LoadedData::stageBundle, nullptr);
  for (StageDataModel* stage : All<StageDataModel>("stagebundle"))
    EXPECT_TRUE(BattleInspector::stages.contains(stage->name())) << stage->name();
  // Floors are looked up in ObeliskInspector, while the stages above are in BattleInspector. A
  // floor or stage that was added to the bundle without a record in the matching table is named in
  // the failure.
  for (ObeliskFloorDataModel* floor : All<ObeliskFloorDataModel>("stagebundle"))
    EXPECT_TRUE(ObeliskInspector::obelisks.contains(floor->name())) << floor->name();
}

}  // namespace
