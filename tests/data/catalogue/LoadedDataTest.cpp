// The data catalogue over a small set of bundle files and compiled-in records written by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"
#include "tests/data/support/BundleFiles.h"

using namespace Vestrel;

namespace {

using testdata::Data;
using testdata::FileAsset;
using testdata::Png;
using Vestrel::Common::Logics::Battle::BattleInspector;
using Vestrel::Common::Logics::Battle::ObeliskInspector;
using VestrelServer::Common::Logics::Rating::Tier;

// Adds nothing to Behaviour; the tests need some component whose StartRoutine can drive the load
// coroutines frame by frame.
class Host : public engine::Behaviour {
  VESTREL_OBJECT(Host, engine::Behaviour)
};
VESTREL_TYPE(Host) {}

// The names decide where each sprite lands, and so does their order. "RovezodPortrait" and
// "RovezodPortraitPortrait" both come out under the key "Rovezod", so the first must stay ahead of
// the second for the duplicate check to hold. "Frame" has neither suffix and must turn up in
// neither the portraits nor the dialogue sprites.
std::vector<FileAsset> ImageAssets() {
  std::vector<FileAsset> assets = {Png("RovezodPortrait"), Png("AkinaPortrait"),
                                   Png("RovezodPortraitPortrait"), Png("RovezodDialogue"),
                                   Png("Frame")};
  // Ten images for eleven ranks: "tier 1" serves both iron and unranked.
  for (int tier = 1; tier <= 10; ++tier) assets.push_back(Png("tier " + std::to_string(tier)));
  // Numbered from 0 to 39, so the tests can check both ends of the range by index.
  for (int profile = 0; profile < 40; ++profile)
    assets.push_back(Png("profile " + std::to_string(profile)));
  return assets;
}

// An object template without components.
FileAsset Template(const std::string& name) {
  // The pieces join into one JSON object, so "Akina" gives {"name": "Akina", "components": []}.
  // The name is pasted in unescaped and must not contain quotes or backslashes.
  return {name, "GameObject", R"({"name": ")" + name + R"(", "components": []})"};
}

// Builds the quest's JSON by joining strings: Quest("WeeklyA", 1) gives {"questId": "WeeklyA",
// "category": 1, "maxProgress": 5}. The id goes in unescaped.
std::string Quest(const std::string& id, int category) {
  return R"({"questId": ")" + id + R"(", "category": )" + std::to_string(category) +
         R"(, "maxProgress": 5})";
}

// Writes the whole set of good bundles. The order of assets within a bundle is the order the tests
// expect in the catalogue's lists, so moving an entry changes expected results. Calling it again
// puts damaged files back, which the test of the mended files relies on. There is deliberately no
// "dispatchbundle": the on-demand test needs that one to be absent.
void WriteSampleBundles(const testdata::BundleFolder& folder) {
  // The bundle's own "NotoSansMonoCJKtc-Bold" is not the one the catalogue takes.
  folder.Write("fontbundle", {testdata::FontFile("Gyeonggi_Medium"),
                              testdata::FontFile("NotoSansMonoCJKtc-Bold")});
  // Both languages hold the same image, so the bundle's name alone tells which one was opened.
  folder.Write("cartoonbundle-en", {Png("Card1")});
  folder.Write("cartoonbundle-ko", {Png("Card1")});
  // NURSE_ROVEZODCLONE has to come before MAID_ROVEZOD: the lookup by the part "ROVEZOD" takes the
  // first unit containing it, and with the order swapped the test could not tell that from an
  // exact match. Akina's skeleton document is called "AkinaFigure.json" so that a lookup by
  // document name and one by the asset's own name give different answers.
  folder.Write(
      "unitbundle",
      {Data("Unit", "NURSE_ROVEZODCLONE", R"({"unitKey": "NURSE_ROVEZODCLONE_NAME"})"),
       Data("Unit", "MAID_ROVEZOD", R"({"unitKey": "MAID_ROVEZOD_NAME", "birthGrade": 5})"),
       Data("Unit", "MAID_AKINA", R"({"unitKey": "MAID_AKINA_NAME"})"),
       Data("MaidVoicePack", "RovezodVoice"), Data("HumanoidCatalog", "RovezodCatalog"),
       Template("Rovezod"), Template("Akina"), Template("Faint"),
       testdata::Text("Rovezod.json", R"({"skins": ["default", "summer"],
           "animations": [{"name": "idle", "duration": 1.5},
                          {"name": "Skill", "duration": 1, "events": [{"time": 0.5, "name": "Skill"}]}]})"),
       testdata::Text("AkinaFigure.json", R"({"animations": [{"name": "idle", "duration": 2}]})"),
       // Named after the maid, matched by the document it reads.
       Data("SkeletonDataAsset", "Rovezod SkeletonDataAsset",
            R"({"skeletonJSON": {"asset": "Rovezod.json"}})"),
       Data("SkeletonDataAsset", "Akina SkeletonDataAsset",
            R"({"skeletonJSON": {"asset": "AkinaFigure.json"}})"),
       Data("SkinPackDataModel", "SKIN_ROVEZOD_SUMMER",
            R"({"skinType": "SKIN_ROVEZOD_SUMMER", "maidType": "MAID_ROVEZOD_NAME",
                "skeletonDataAsset": {"asset": "Rovezod SkeletonDataAsset"}})")});
  // "Notes" is an asset of this bundle but no object template, for the lookup that must return
  // nothing for it.
  folder.Write("uibundle", {testdata::Text("Notes", "interface"), Template("MaidHPbarCanvas")});
  folder.Write("imagebundle", ImageAssets());
  // One item of each of two record types; both must end up in the same item list, in this order.
  folder.Write(
      "itembundle",
      {Data("MaterialItem", "MATERIAL_MAIDCORE",
            R"({"itemType": "MATERIAL_MAIDCORE", "itemCategory": 2})"),
       Data("ConsumableItem", "CONSUMABLE_CP_CHOCOLATEBAR",
            R"({"itemType": "CONSUMABLE_CP_CHOCOLATEBAR", "increasedCommandPower": 30})")});
  // "ChipBack" is an image among the chip records and must not appear in the chip list.
  folder.Write("chipbundle",
               {Data("ChipDataModel", "CHIP_FOOL", R"({"itemType": "CHIP_FOOL", "stars": 6})"),
                Data("ChipDataModel", "CHIP_CUPS_7", R"({"itemType": "CHIP_CUPS_7", "arcane": 1})"),
                Png("ChipBack")});
  // Two daily quests against one in each other bundle, so a list filled from the wrong bundle
  // shows up by its names.
  folder.Write("quest/dailybundle", {Data("QuestDataModel", "DailyA", Quest("DailyA", 0)),
                                     Data("QuestDataModel", "DailyB", Quest("DailyB", 0))});
  folder.Write("quest/weeklybundle", {Data("QuestDataModel", "WeeklyA", Quest("WeeklyA", 1))});
  folder.Write("quest/normalbundle", {Data("QuestDataModel", "NormalA", Quest("NormalA", 2))});
  folder.Write("quest/guidebundle", {Data("GuideQuestDataModel", "GuideA", Quest("GuideA", 3))});
  // The content is a placeholder. The file itself matters: the broken-bundle test checks that a
  // stopped load has not got as far as opening it.
  folder.Write("musicbundle", {testdata::Text("Tracks", "none")});
  folder.Write("miscbundle", {testdata::Text("Offers", "none")});
  // This bundle and the next are opened by their own routines. After a full load the stage
  // bundle's member must still be null.
  folder.Write("stagebundle", {Data("StageDataModel", "1-1")});
  folder.Write("mansionbundle", {Data("FurnitureDataModel", "SOFA", R"({"type": "SOFA"})"),
                                 Data("FurnitureDataModel", "LAMP", R"({"type": "LAMP"})")});
}

// The records behind the checker tables, named by the last part of their path. In the chip record
// the \t is a JSON escape, since the raw string leaves it alone, so the key read is "CHIP_FOOL"
// followed by a blank and a tab, and must be stored without them. The font has the same name as
// one in "fontbundle", which is why the full-load test looks at the font's origin too.
std::vector<FileAsset> SampleResources() {
  return {
      testdata::Text("TextAssets/JSON ScriptableObjects/Units/MAID_ROVEZOD",
                     R"({"UnitType": "MAID_ROVEZOD_NAME", "BirthGrade": 5, "RuntimeStat": null})"),
      testdata::Text("TextAssets/JSON ScriptableObjects/Stages/1-1",
                     R"({"IsBossStage": false, "Phases": [{"UnitTypes": ["NURSE_E2_NAME"]}]})"),
      testdata::Text("TextAssets/JSON ScriptableObjects/Items/Chips/CHIP_FOOL",
                     R"({"ItemType": "CHIP_FOOL \t", "Stars": 6})"),
      testdata::Text("TextAssets/JSON ScriptableObjects/ObeliskFloors/OF_0_0",
                     R"({"EnemyUnits": [{"Key": "NURSE_E2_NAME", "Value": 3}]})"),
      {"AudioMixer", "AudioMixer",
       R"({"type": "AudioMixer", "name": "AudioMixer", "fields": {"master": {"name": "Master"}}})"},
      testdata::FontFile("NotoSansMonoCJKtc-Bold"),
  };
}

// Gives each test a fresh engine, a folder of bundles and a host to run routines on. Tests start a
// load, step frames until it is done, then read the static members of LoadedData and the boxes
// recorded on the way. Anything that changes the input, such as the language, a bundle file or a
// resource, has to be in place before the load starts.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept in memory, so a test neither reads nor changes preferences stored on the machine.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    // The table has its header row and no entries, whatever name is asked for.
    Localizer::SetTableReader([](std::string_view) -> engine::Result<std::string> {
      return std::string("Key\tKorean\tEnglish\tJapanese\n");
    });
    // The default for the tests; it selects "cartoonbundle-en" and the font from the resources. A
    // test of another language sets it again before loading.
    Localizer::SetLanguage(Language::English);
    WriteSampleBundles(folder);
    // The archive is built from the list as it stands now. A test that adds to the list afterwards
    // must call UseArchive again.
    engine::Resources::UseArchive(testdata::ResourceArchive(resources));
    LoadedData::bundlesPath = folder.path().string();
  }
  // The test's engine takes the catalogue, the bundles, the resources, the preferences and the
  // table reader with it when it ends.

  // Steps frames (giving the bundle reads on their threads a moment) until `done` holds.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit turns a routine that never ends into a failed test instead of a hang. With 50
    // microseconds of sleep a frame, 20000 frames allow at least one second for the reads. The
    // condition is tested before stepping, so one that already holds costs no frame.
    for (int frame = 0; frame < 20000; ++frame) {
      if (done()) return true;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Looks once more, since the last step may have been the one that finished it.
    return done();
  }

  // Runs one full load to its end; false when the callback never came.
  bool RunLoad() {
    // The counter runs on through the whole test, so a second load is recognised by its growth and
    // not by its being non-zero.
    const int before = callbacks;
    host->StartRoutine(LoadedData::Load([this] { ++callbacks; },
                                        [this](float value) {
                                          // The frame is stored with the value so that a test can
                                          // check how the steps are spread over frames.
                                          progress.push_back({engine::Time::frameCount(), value});
                                        }));
    return RunUntil([&] { return callbacks > before; });
  }

  // Wraps a routine that has no callback: the flag is set once the inner routine has run to its
  // end. The routine is taken by value, so the coroutine keeps it alive while it waits.
  engine::Routine Run(engine::Routine routine, bool* finished) {
    co_await routine;
    *finished = true;
  }
  // For the on-demand loads. True means that the routine ended, not that its bundle opened: a
  // missing bundle also ends normally, with a box.
  bool RunToEnd(engine::Routine routine) {
    bool finished = false;
    host->StartRoutine(Run(std::move(routine), &finished));
    return RunUntil([&] { return finished; });
  }

  // Drops the frame numbers, which on a first load depend on how quickly the files are read.
  std::vector<float> ProgressValues() const {
    std::vector<float> values;
    for (const auto& [frame, value] : progress) values.push_back(value);
    return values;
  }

  // Members are built in this order and destroyed in reverse. The engine must stand before the
  // host, whose initializer creates an object in it, and the folder and the resources outlive the
  // engine that reads them.
  testdata::BundleFolder folder{"catalogue"};
  std::vector<FileAsset> resources = SampleResources();
  engine::testing::TestEngine engine;
  Host* host = engine::GameObject::Create("LoadingCanvasManager")->AddComponent<Host>();
  RecordingAlertBoxCreator boxes;
  // Counts finished loads over the whole test; it is not reset between loads.
  int callbacks = 0;
  std::vector<std::pair<int64_t, float>> progress;
};

// Keeps the list's order, so comparing the result checks order as well as content. A reference
// whose object is gone becomes "(gone)", which makes the comparison fail at a visible position
// without dereferencing null.
template <typename T>
std::vector<std::string> Names(const std::vector<engine::Ref<T>>& list) {
  std::vector<std::string> names;
  for (const engine::Ref<T>& ref : list) names.push_back(ref ? ref->name() : "(gone)");
  return names;
}

// Sorted because the map's own order may be unspecified; expected lists must therefore be written
// in sorted order.
template <typename Map>
std::vector<std::string> Keys(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// One load over the good files, checked member by member. The first box's message is streamed in
// only when the check fails, that is, when there is a box to take it from.
TEST_F(CatalogueTest, AFullLoadFillsTheCatalogueInBundleOrder) {
  ASSERT_TRUE(RunLoad());
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(LoadedData::TitleLoadingFinished);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;

  EXPECT_EQ(Names(LoadedData::totalMaids),
            (std::vector<std::string>{"NURSE_ROVEZODCLONE", "MAID_ROVEZOD", "MAID_AKINA"}));
  // Items first, then the chips.
  EXPECT_EQ(Names(LoadedData::TotalItems),
            (std::vector<std::string>{"MATERIAL_MAIDCORE", "CONSUMABLE_CP_CHOCOLATEBAR",
                                      "CHIP_FOOL", "CHIP_CUPS_7"}));
  EXPECT_EQ(Names(LoadedData::chipDataModels),
            (std::vector<std::string>{"CHIP_FOOL", "CHIP_CUPS_7"}));
  EXPECT_EQ(Names(LoadedData::DailyQuests), (std::vector<std::string>{"DailyA", "DailyB"}));
  EXPECT_EQ(Names(LoadedData::WeeklyQuests), (std::vector<std::string>{"WeeklyA"}));
  EXPECT_EQ(Names(LoadedData::NormalQuests), (std::vector<std::string>{"NormalA"}));
  EXPECT_EQ(Names(LoadedData::GuideQuests), (std::vector<std::string>{"GuideA"}));
  EXPECT_EQ(Names(LoadedData::maidPrefabs),
            (std::vector<std::string>{"Rovezod", "Akina", "Faint"}));
  EXPECT_EQ(Names(LoadedData::maidVoicePacks), (std::vector<std::string>{"RovezodVoice"}));
  EXPECT_EQ(Names(LoadedData::HumanoidCatalogs), (std::vector<std::string>{"RovezodCatalog"}));
  EXPECT_EQ(Names(LoadedData::SkinPackDataModels),
            (std::vector<std::string>{"SKIN_ROVEZOD_SUMMER"}));
  EXPECT_EQ(Names(LoadedData::skeletonDataAssets),
            (std::vector<std::string>{"Rovezod SkeletonDataAsset", "Akina SkeletonDataAsset"}));
  // The skin pack's figure is the catalogue's own, read from its document.
  engine::SkeletonDataAsset* rovezod = LoadedData::SkinPackDataModels[0]->skeletonDataAsset.Get();
  ASSERT_NE(rovezod, nullptr);
  // Compares addresses: the skin pack must refer to the very object in the catalogue, not to a
  // second copy read from the same document.
  EXPECT_EQ(rovezod, LoadedData::skeletonDataAssets[0].Get());
  EXPECT_TRUE(rovezod->HasSkin("summer"));
  ASSERT_NE(rovezod->FindAnimation("Skill"), nullptr);
  EXPECT_EQ(rovezod->FindAnimation("Skill")->events.size(), 1u);

  // Keyed by the English name; of two sprites with the same key the first one stays.
  EXPECT_EQ(Keys(LoadedData::Portraits), (std::vector<std::string>{"Akina", "Rovezod"}));
  EXPECT_EQ(LoadedData::Portraits["Rovezod"]->name(), "RovezodPortrait");
  EXPECT_EQ(Keys(LoadedData::DialogueSprites), (std::vector<std::string>{"Rovezod"}));

  // Ten images and the additional unranked entry make eleven.
  ASSERT_EQ(LoadedData::TierSprites.size(), 11u);
  EXPECT_EQ(LoadedData::TierSprites[Tier::vestrel]->name(), "tier 10");
  EXPECT_EQ(LoadedData::TierSprites[Tier::bronze]->name(), "tier 2");
  // Unranked shows the iron icon.
  EXPECT_EQ(LoadedData::TierSprites[Tier::unranked].Get(),
            LoadedData::TierSprites[Tier::iron].Get());
  EXPECT_EQ(LoadedData::TierSprites[Tier::iron]->name(), "tier 1");
  ASSERT_EQ(LoadedData::ProfileSprites.size(), 40u);
  EXPECT_EQ(LoadedData::ProfileSprites[0]->name(), "profile 0");
  EXPECT_EQ(LoadedData::ProfileSprites[39]->name(), "profile 39");

  ASSERT_TRUE(LoadedData::audioMixer);
  EXPECT_EQ(LoadedData::audioMixer->master()->name(), "Master");
  ASSERT_TRUE(LoadedData::Font);
  EXPECT_EQ(LoadedData::Font->name(), "NotoSansMonoCJKtc-Bold");  // English
  const engine::AssetOrigin* origin = engine::AssetStore::OriginOf(LoadedData::Font.Get());
  ASSERT_NE(origin, nullptr);
  // Both fonts of this name would pass the name check; the origin shows that the one from the
  // resources was taken.
  EXPECT_EQ(origin->kind, engine::AssetOrigin::Kind::Resources);
  EXPECT_EQ(LoadedData::unitBundle->name(), "unitbundle");
  EXPECT_EQ(LoadedData::cartoonBundle->name(), "cartoonbundle-en");
  EXPECT_EQ(LoadedData::stageBundle, nullptr);  // on demand only
}

TEST_F(CatalogueTest, TheProgressBarMovesThroughTheStepValues) {
  ASSERT_TRUE(RunLoad());
  // Compares the whole sequence, so a step that is missing, repeated or out of order fails. The
  // values are whole numbers, which floats hold exactly.
  EXPECT_EQ(ProgressValues(), (std::vector<float>{10, 20, 40, 45, 50, 55, 70, 73, 75, 76,
                                                  77, 80, 82, 83, 84, 86, 92, 94, 98, 100}));
}

// Loads twice and compares addresses as well as sizes: an equal count alone would not show that
// the bundles and sprites are still the same objects.
TEST_F(CatalogueTest, ASecondLoadOpensNothingAndRepeatsNothing) {
  ASSERT_TRUE(RunLoad());
  const std::vector<engine::AssetBundle*> open = engine::AssetBundle::GetAllLoadedAssetBundles();
  const engine::AssetBundle* units = LoadedData::unitBundle;
  const std::vector<std::string> items = Names(LoadedData::TotalItems);
  const engine::Sprite* portrait = LoadedData::Portraits["Rovezod"].Get();
  const engine::Sprite* profile = LoadedData::ProfileSprites[7].Get();
  // A planted entry with no record behind it. It vanishes only if the table is emptied before it
  // is filled again.
  BattleInspector::units["STALE"] = {};

  // Drops the first load's values, which would otherwise stand before the expected ones.
  progress.clear();
  // Taken before the routine starts, because StartRoutine runs it at once up to its first wait;
  // the first values therefore carry this same frame.
  const int64_t start = engine::Time::frameCount();
  ASSERT_TRUE(RunLoad());
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles(), open);
  EXPECT_EQ(LoadedData::unitBundle, units);
  EXPECT_EQ(Names(LoadedData::TotalItems), items);
  EXPECT_EQ(Names(LoadedData::totalMaids).size(), 3u);
  EXPECT_EQ(Names(LoadedData::DailyQuests).size(), 2u);
  EXPECT_EQ(LoadedData::Portraits.size(), 2u);
  EXPECT_EQ(LoadedData::Portraits["Rovezod"].Get(), portrait);
  EXPECT_EQ(LoadedData::TierSprites.size(), 11u);
  EXPECT_EQ(LoadedData::ProfileSprites.size(), 40u);
  EXPECT_EQ(LoadedData::ProfileSprites[7].Get(), profile);
  // The checker tables are rebuilt from the records.
  EXPECT_FALSE(BattleInspector::units.contains("STALE"));
  EXPECT_TRUE(BattleInspector::units.contains("MAID_ROVEZOD"));

  // Every bundle step is skipped without a wait; from the misc bundle on, one frame per step.
  const std::vector<std::pair<int64_t, float>> expected = {
      {start, 10},     {start, 20},     {start, 40},     {start, 45},     {start, 50},
      {start, 55},     {start, 70},     {start, 73},     {start, 75},     {start, 76},
      {start, 77},     {start, 80},     {start, 82},     {start + 3, 83}, {start + 5, 84},
      {start + 6, 86}, {start + 7, 92}, {start + 8, 94}, {start + 9, 98}, {start + 12, 100}};
  // Thirteen values, 10 to 82, fall in the starting frame. The step to 83 then takes three frames,
  // the one to 84 two, the next four one each, and the last three: 3 + 2 + 4 + 3 = 12 frames. An
  // added or removed wait in the load shifts all the later entries.
  EXPECT_EQ(progress, expected);
}

TEST_F(CatalogueTest, LookupsMatchAsWrittenAndReportWhatTheyMiss) {
  ASSERT_TRUE(RunLoad());
  // One row for each lookup: the call, the asset it must find and the error it must report. The
  // two results are separate because some lookups miss silently.
  struct Case {
    const char* lookup;
    // Returns the common base class, so lookups of different asset types fit in one table.
    std::function<engine::Object*()> find;
    const char* found;  // asset name; null for none
    const char* box;    // message of the error box; null for none
  };
  // Units match by containment, items and chips by the whole key. Misses among units, items, chips
  // and maid templates raise a box; misses among interface templates, effect templates and
  // skeleton data stay silent. Changing either behaviour for a lookup means changing its rows
  // here.
  const Case cases[] = {
      {"unit by full key", [] { return LoadedData::FindUnitData("MAID_ROVEZOD_NAME"); },
       "MAID_ROVEZOD", nullptr},
      {"unit by the server's key and _NAME",
       [] { return LoadedData::FindUnitData(std::string("MAID_AKINA") + "_NAME"); }, "MAID_AKINA",
       nullptr},
      {"unit by a part: the first containing it",
       [] { return LoadedData::FindUnitData("ROVEZOD"); }, "NURSE_ROVEZODCLONE", nullptr},
      {"unit: case matters", [] { return LoadedData::FindUnitData("rovezod"); }, nullptr,
       "Unable to find the maid of rovezod"},
      {"item", [] { return LoadedData::FindItemData("MATERIAL_MAIDCORE"); }, "MATERIAL_MAIDCORE",
       nullptr},
      {"chip among the items", [] { return LoadedData::FindItemData("CHIP_CUPS_7"); },
       "CHIP_CUPS_7", nullptr},
      {"item: the whole key", [] { return LoadedData::FindItemData("MATERIAL_MAID"); }, nullptr,
       "Unable to find the item of MATERIAL_MAID"},
      {"chip", [] { return LoadedData::FindChipData("CHIP_FOOL"); }, "CHIP_FOOL", nullptr},
      {"chip: items are not chips", [] { return LoadedData::FindChipData("MATERIAL_MAIDCORE"); },
       nullptr, "Unable to find the chip of MATERIAL_MAIDCORE"},
      {"maid template by the English name",
       [] { return LoadedData::FindMaidPrefab("MAID_ROVEZOD_NAME"); }, "Rovezod", nullptr},
      {"maid template", [] { return LoadedData::FindMaidPrefab("MAID_YUKI_NAME"); }, nullptr,
       "Unable to find the maid prefab of MAID_YUKI_NAME"},
      {"ui template", [] { return LoadedData::FindUIPrefab("MaidHPbarCanvas"); }, "MaidHPbarCanvas",
       nullptr},
      {"ui asset that is no template, silently", [] { return LoadedData::FindUIPrefab("Notes"); },
       nullptr, nullptr},
      {"ui template: case matters, silently",
       [] { return LoadedData::FindUIPrefab("maidhpbarcanvas"); }, nullptr, nullptr},
      {"effect template", [] { return LoadedData::FindCharacterComeout("Faint"); }, "Faint",
       nullptr},
      {"effect template: case matters, silently",
       [] { return LoadedData::FindCharacterComeout("FAINT"); }, nullptr, nullptr},
      {"skeleton data by its document's name",
       [] { return LoadedData::FindSkeletonDataAsset("Rovezod"); }, "Rovezod SkeletonDataAsset",
       nullptr},
      {"skeleton data of another document",
       [] { return LoadedData::FindSkeletonDataAsset("AkinaFigure"); }, "Akina SkeletonDataAsset",
       nullptr},
      {"skeleton data: not by its own name, silently",
       [] { return LoadedData::FindSkeletonDataAsset("Akina"); }, nullptr, nullptr},
      {"skeleton data: case matters, silently",
       [] { return LoadedData::FindSkeletonDataAsset("rovezod"); }, nullptr, nullptr},
      {"skeleton data, silently", [] { return LoadedData::FindSkeletonDataAsset("Nobody"); },
       nullptr, nullptr},
      {"ui template, silently", [] { return LoadedData::FindUIPrefab("Nothing"); }, nullptr,
       nullptr},
      {"effect template, silently", [] { return LoadedData::FindCharacterComeout("Nothing"); },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Each row is judged on its own boxes; without this, one reported miss would fail the rows
    // after it.
    boxes.boxes.clear();
    engine::Object* found = c.find();
    if (c.found) {
      // Must be an ASSERT, since the next line dereferences the pointer.
      ASSERT_NE(found, nullptr) << c.lookup;
      EXPECT_EQ(found->name(), c.found) << c.lookup;
    } else {
      EXPECT_EQ(found, nullptr) << c.lookup;
    }
    if (c.box) {
      // Compares the whole list: exactly one box, with an empty error code.
      EXPECT_EQ(boxes.boxes, (std::vector<RecordingAlertBoxCreator::Box>{{"", c.box}})) << c.lookup;
    } else {
      EXPECT_TRUE(boxes.boxes.empty()) << c.lookup;
    }
  }
}

TEST_F(CatalogueTest, TheCheckerTablesComeFromTheCompiledInRecords) {
  // The grade is a word where a number belongs, so this record fails to read while its neighbours
  // are good.
  resources.push_back(testdata::Text("TextAssets/JSON ScriptableObjects/Units/BROKEN",
                                     R"({"BirthGrade": "five"})"));
  // SetUp has already built an archive without the new record, so it is built again.
  engine::Resources::UseArchive(testdata::ResourceArchive(resources));
  engine::LogCapture log;
  ASSERT_TRUE(RunLoad());

  // Units, stages and floors by resource name; chips by their key without trailing blanks.
  EXPECT_EQ(Keys(BattleInspector::units), (std::vector<std::string>{"MAID_ROVEZOD"}));
  EXPECT_EQ(BattleInspector::units["MAID_ROVEZOD"].BirthGrade, 5);
  // A null in the record reads as no value, not as a default one.
  EXPECT_FALSE(BattleInspector::units["MAID_ROVEZOD"].RuntimeStat.has_value());
  EXPECT_EQ(Keys(BattleInspector::stages), (std::vector<std::string>{"1-1"}));
  EXPECT_EQ(Keys(BattleInspector::chips), (std::vector<std::string>{"CHIP_FOOL"}));
  EXPECT_EQ(Keys(ObeliskInspector::obelisks), (std::vector<std::string>{"OF_0_0"}));
  // The record's list of Key and Value objects is read as pairs, here one of name and count.
  EXPECT_EQ(ObeliskInspector::obelisks["OF_0_0"].EnemyUnits,
            (std::vector<std::pair<std::string, uint32_t>>{{"NURSE_E2_NAME", 3}}));

  // The broken record is named in one box and left out; the load finished.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].errorCode, "LoadedData");
  EXPECT_NE(boxes.boxes[0].message.find("BROKEN"), std::string::npos) << boxes.boxes[0].message;
  EXPECT_TRUE(LoadedData::TitleLoadingFinished);

  // The checker reports to the debug log.
  ASSERT_TRUE(BattleInspector::log);
  // Calls the hook directly, so the check does not depend on the checker finding anything to
  // report.
  BattleInspector::log("checker line");
  EXPECT_TRUE(log.Contains("checker line"));
}

// With no callback to count, the finished flag is the sign that the load has ended, so RunLoad
// cannot be used here. Both arguments are null but exactly one box is expected: a missing progress
// function is not reported.
TEST_F(CatalogueTest, AMissingCallbackIsReportedAndTheLoadGoesOn) {
  host->StartRoutine(LoadedData::Load(nullptr, nullptr));
  ASSERT_TRUE(RunUntil([] { return LoadedData::TitleLoadingFinished; }));
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordingAlertBoxCreator::Box>{{"LoadedData", "Callback is null."}}));
  EXPECT_EQ(LoadedData::totalMaids.size(), 3u);
}

struct BrokenBundle {
  const char* file;
  bool remove;  // else overwrite with bytes that are no archive
};
class BrokenBundleTest : public CatalogueTest,
                         public ::testing::WithParamInterface<BrokenBundle> {};

// SetUp has written good bundles, so the one file spoiled here is the sole cause of the failure.
// The test waits for the box and not for the callback, which must not come.
TEST_P(BrokenBundleTest, AMissingOrUnreadableBundleStopsTheLoadNamingTheFile) {
  const BrokenBundle c = GetParam();
  const std::filesystem::path file = folder.path() / c.file;
  if (c.remove)
    std::filesystem::remove(file);
  else
    std::ofstream(file, std::ios::trunc) << "not an archive";

  const int before = callbacks;
  host->StartRoutine(LoadedData::Load([this] { ++callbacks; }, nullptr));
  ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }));
  // Gives a load that wrongly carried on some frames to show itself, by a second box or by the
  // callback.
  engine.StepFrames(20);

  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].errorCode, "LoadedData");
  EXPECT_NE(boxes.boxes[0].message.find(c.file), std::string::npos) << boxes.boxes[0].message;
  EXPECT_EQ(callbacks, before);
  EXPECT_FALSE(LoadedData::TitleLoadingFinished);
  EXPECT_NE(LoadedData::unitBundle, nullptr);   // opened before the failure
  EXPECT_EQ(LoadedData::musicBundle, nullptr);  // never reached
  // Empty although the unit bundle is open: opening a bundle and filling the lists from it are
  // separate steps, and the load stopped in between.
  EXPECT_TRUE(LoadedData::totalMaids.empty());
}
// The reads started ahead of a load that stopped are not trusted once the files are mended: a
// second load reads again what had failed.
TEST_F(CatalogueTest, ALoadAfterTheFilesAreMendedFinishes) {
  // Two files are spoiled in different ways, but the box names the missing one, where the load
  // stops. The unreadable quest bundle is there for the second load to read afresh.
  std::filesystem::remove(folder.path() / "itembundle");
  std::ofstream(folder.path() / "quest/weeklybundle", std::ios::trunc) << "not an archive";
  host->StartRoutine(LoadedData::Load([this] { ++callbacks; }, nullptr));
  ASSERT_TRUE(RunUntil([&] { return !boxes.boxes.empty(); }));
  engine.StepFrames(20);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].message.find("itembundle"), std::string::npos);

  WriteSampleBundles(folder);
  ASSERT_TRUE(RunLoad());
  EXPECT_TRUE(LoadedData::TitleLoadingFinished);
  // Still the one box from the first load, so the second reported nothing.
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_FALSE(LoadedData::WeeklyQuests.empty());
}

// One case for each kind of damage. A file added here must be opened after the unit bundle and
// before the music bundle, because the test expects the first to be open and the second not.
INSTANTIATE_TEST_SUITE_P(Files, BrokenBundleTest,
                         ::testing::Values(BrokenBundle{"itembundle", true},
                                           BrokenBundle{"quest/weeklybundle", false}));

TEST_F(CatalogueTest, AnUnreadableAssetIsLeftOutNamedAndTheLoadGoesOn) {
  // Replaces the unit bundle before the load with three faulty assets: a unit whose grade is text,
  // a skeleton document with a negative duration, and skeleton data that names no document.
  folder.Write(
      "unitbundle",
      {Data("Unit", "MAID_ROVEZOD", R"({"unitKey": "MAID_ROVEZOD_NAME"})"),
       Data("Unit", "MAID_AKINA", R"({"unitKey": "MAID_AKINA_NAME", "birthGrade": "x"})"),
       Data("Unit", "MAID_YUKI", R"({"unitKey": "MAID_YUKI_NAME"})"),
       testdata::Text("Yuki.json", R"({"animations": [{"name": "idle", "duration": -1}]})"),
       Data("SkeletonDataAsset", "Yuki SkeletonDataAsset",
            R"({"skeletonJSON": {"asset": "Yuki.json"}})"),
       Data("SkeletonDataAsset", "Nobody SkeletonDataAsset")});
  ASSERT_TRUE(RunLoad());
  // MAID_YUKI stays although her skeleton data fails; one bad asset does not take the related ones
  // with it.
  EXPECT_EQ(Names(LoadedData::totalMaids), (std::vector<std::string>{"MAID_ROVEZOD", "MAID_YUKI"}));
  EXPECT_TRUE(LoadedData::skeletonDataAssets.empty());
  // One box for the units and one for the skeleton data: the second gathers both failures of its
  // kind.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_NE(boxes.boxes[0].message.find("MAID_AKINA"), std::string::npos) << boxes.boxes[0].message;
  // A skeleton document that does not read, and skeleton data that names none.
  for (const char* part : {"Yuki SkeletonDataAsset", "Yuki.json", "duration", "Nobody"})
    EXPECT_NE(boxes.boxes[1].message.find(part), std::string::npos) << boxes.boxes[1].message;
}

TEST_F(CatalogueTest, TheFontFollowsTheLanguage) {
  // Overrides the English set in SetUp and has to come before the load, which picks the font and
  // the cartoon bundle by language.
  Localizer::SetLanguage(Language::Korean);
  ASSERT_TRUE(RunLoad());
  ASSERT_TRUE(LoadedData::Font);
  EXPECT_EQ(LoadedData::Font->name(), "Gyeonggi_Medium");
  // Here the font comes from the bundle, whereas the English one comes from the resources.
  EXPECT_EQ(engine::AssetStore::OriginOf(LoadedData::Font.Get())->archive, "fontbundle");
  EXPECT_EQ(LoadedData::cartoonBundle->name(), "cartoonbundle-ko");
}

// Runs the on-demand routines without a full load before them, so they must work on their own.
TEST_F(CatalogueTest, OnDemandBundlesOpenIntoTheirMembers) {
  ASSERT_TRUE(RunToEnd(LoadedData::LoadStageBundle()));
  ASSERT_NE(LoadedData::stageBundle, nullptr);
  EXPECT_EQ(LoadedData::stageBundle->name(), "stagebundle");

  ASSERT_TRUE(RunToEnd(LoadedData::LoadMansionBundle()));
  ASSERT_NE(LoadedData::mansionBundle, nullptr);
  EXPECT_EQ(Names(LoadedData::FurnitureDataModels), (std::vector<std::string>{"SOFA", "LAMP"}));

  // Run again while it is open (another screen got there first): the open bundle is taken.
  engine::AssetBundle* stages = LoadedData::stageBundle;
  // Clears the member while the bundle itself stays open, so the routine has to find the open one
  // again; the address check below shows that it does.
  LoadedData::stageBundle = nullptr;
  ASSERT_TRUE(RunToEnd(LoadedData::LoadStageBundle()));
  EXPECT_EQ(LoadedData::stageBundle, stages);
  EXPECT_TRUE(boxes.boxes.empty());

  // The dispatch bundle is missing: the box names it and the member stays empty.
  ASSERT_TRUE(RunToEnd(LoadedData::LoadDispatchBundle()));
  EXPECT_EQ(LoadedData::dispatchBundle, nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].message.find("dispatchbundle"), std::string::npos);
}

}  // namespace
