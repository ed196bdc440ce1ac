/*
 * Fills the static catalogue of game assets and answers lookups in it. Load opens the bundles in
 * table order, collects typed lists from them over several frames, then fills the battle checker's
 * tables and runs the callback. The stage, dispatch and mansion bundles have routines of their
 * own. All results live in LoadedData's static members, and later steps build on earlier ones. A
 * bundle that does not open ends the load, while a single unreadable asset is left out and named
 * in a box at the end of its step.
 */
#include "data/catalogue/LoadedData.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "client/ui/LanguageISOCodeGetter.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/BundleOpener.h"
#include "data/logics/Utility.h"
#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Paths.h"

namespace Vestrel {

using Vestrel::Common::Logics::Utility;
using Vestrel::Common::Logics::Battle::BattleInspector;
using Vestrel::Common::Logics::Battle::ObeliskInspector;
using VestrelServer::Common::Logics::Rating::Tier;

namespace {

std::string DefaultBundlesPath() {
  return (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
}

}  // namespace

// Set this before Load: the reads started ahead are kept by full path, so a change between
// ReadAhead and the opening of a bundle would leave them unmatched.
std::string LoadedData::bundlesPath = DefaultBundlesPath();
// Null means not opened yet. Load opens just those of its bundles whose member is still null, and
// AllOf gives an empty list for a null bundle.
engine::AssetBundle* LoadedData::fontBundle = nullptr;
engine::AssetBundle* LoadedData::cartoonBundle = nullptr;
engine::AssetBundle* LoadedData::unitBundle = nullptr;
engine::AssetBundle* LoadedData::uiBundle = nullptr;
engine::AssetBundle* LoadedData::imageBundle = nullptr;
engine::AssetBundle* LoadedData::itemBundle = nullptr;
engine::AssetBundle* LoadedData::chipBundle = nullptr;
engine::AssetBundle* LoadedData::musicBundle = nullptr;
engine::AssetBundle* LoadedData::miscBundle = nullptr;
engine::AssetBundle* LoadedData::stageBundle = nullptr;
engine::AssetBundle* LoadedData::dispatchBundle = nullptr;
engine::AssetBundle* LoadedData::mansionBundle = nullptr;
bool LoadedData::TitleLoadingFinished = false;
std::vector<engine::Ref<ItemDataModel>> LoadedData::TotalItems;
std::vector<engine::Ref<QuestDataModel>> LoadedData::DailyQuests;
std::vector<engine::Ref<QuestDataModel>> LoadedData::WeeklyQuests;
std::vector<engine::Ref<QuestDataModel>> LoadedData::NormalQuests;
std::vector<engine::Ref<QuestDataModel>> LoadedData::GuideQuests;
std::vector<engine::Ref<HumanoidCatalog>> LoadedData::HumanoidCatalogs;
std::vector<engine::Ref<Unit>> LoadedData::totalMaids;
std::vector<engine::Ref<ChipDataModel>> LoadedData::chipDataModels;
std::vector<engine::Ref<engine::GameObject>> LoadedData::maidPrefabs;
std::unordered_map<std::string, engine::Ref<engine::Sprite>> LoadedData::Portraits;
std::unordered_map<std::string, engine::Ref<engine::Sprite>> LoadedData::DialogueSprites;
std::vector<engine::Ref<engine::SkeletonDataAsset>> LoadedData::skeletonDataAssets;
std::vector<engine::Ref<MaidVoicePack>> LoadedData::maidVoicePacks;
std::unordered_map<Tier, engine::Ref<engine::Sprite>> LoadedData::TierSprites;
std::unordered_map<uint32_t, engine::Ref<engine::Sprite>> LoadedData::ProfileSprites;
std::vector<engine::Ref<SkinPackDataModel>> LoadedData::SkinPackDataModels;
std::vector<engine::Ref<FurnitureDataModel>> LoadedData::FurnitureDataModels;
engine::Ref<engine::AudioMixer> LoadedData::audioMixer;
engine::Ref<engine::Font> LoadedData::Font;
// The catalogue belongs to the engine: its teardown empties it.
VESTREL_ENGINE_STATE(LoadedData::bundlesPath, LoadedData::fontBundle, LoadedData::cartoonBundle,
                     LoadedData::unitBundle, LoadedData::uiBundle, LoadedData::imageBundle,
                     LoadedData::itemBundle, LoadedData::chipBundle, LoadedData::musicBundle,
                     LoadedData::miscBundle, LoadedData::stageBundle, LoadedData::dispatchBundle,
                     LoadedData::mansionBundle, LoadedData::TitleLoadingFinished,
                     LoadedData::TotalItems, LoadedData::DailyQuests, LoadedData::WeeklyQuests,
                     LoadedData::NormalQuests, LoadedData::GuideQuests,
                     LoadedData::HumanoidCatalogs, LoadedData::totalMaids,
                     LoadedData::chipDataModels, LoadedData::maidPrefabs, LoadedData::Portraits,
                     LoadedData::DialogueSprites, LoadedData::skeletonDataAssets,
                     LoadedData::maidVoicePacks, LoadedData::TierSprites,
                     LoadedData::ProfileSprites, LoadedData::SkinPackDataModels,
                     LoadedData::FurnitureDataModels, LoadedData::audioMixer, LoadedData::Font);

namespace {

constexpr const char* ERROR_CODE = "LoadedData";
// The messages of the boxes are shown as they are (they are not translation keys).
constexpr std::string_view CALLBACK_IS_NULL = "Callback is null.";
// Ends in a space because ReportMissing appends the key directly, as in "Unable to find the maid
// of ROVEZOD". The three messages below do the same.
constexpr std::string_view MAID_NOT_FOUND = "Unable to find the maid of ";
constexpr std::string_view ITEM_NOT_FOUND = "Unable to find the item of ";
constexpr std::string_view CHIP_NOT_FOUND = "Unable to find the chip of ";
constexpr std::string_view PREFAB_NOT_FOUND = "Unable to find the maid prefab of ";

// Reports a failure of the load: the debug log and an error box with the catalogue's code.
void ReportLoadProblem(const std::string& message) {
  engine::Log::Error(message);
  AlertBoxCreator::CreateErrorAlertBox(ERROR_CODE, message);
}

// A lookup that found nothing: the box with an empty code and the message followed by the key.
void ReportMissing(std::string_view message, std::string_view key) {
  const std::string text = std::string(message) + std::string(key);
  AlertBoxCreator::CreateErrorAlertBox("", text);
}

// The problems of one catalogue step, reported together in one box when the step ends.
class Problems {
 public:
  explicit Problems(std::string step) : step_(std::move(step)) {}
  void Add(std::string problem) { problems_.push_back(std::move(problem)); }
  // Must be called explicitly, as nothing is reported on destruction. It does not empty the list,
  // so each step makes its own collector and reports once.
  void Report() const {
    if (problems_.empty()) return;
    std::string text = engine::Str("The catalogue left out what it could not read (", step_, "):");
    for (const std::string& problem : problems_) text += "\n" + problem;
    ReportLoadProblem(text);
  }

 private:
  std::string step_;
  std::vector<std::string> problems_;
};

// Every asset of type T in `bundle`, in bundle order. Assets that fail to load are left out and
// named in `problems`; the others are kept.
template <typename T>
std::vector<engine::Ref<T>> AllOf(engine::AssetBundle* bundle, Problems& problems) {
  std::vector<engine::Ref<T>> out;
  // A null bundle yields an empty list and adds no problem of its own.
  if (!bundle) return out;
  engine::AssetStore& store = bundle->store();
  for (const engine::AssetEntry& entry : store.archive().entries()) {
    // Entries of other types are passed over before Load and do not count as problems. Load is
    // asked for the same type T, on which the static_cast below relies.
    if (!store.IsOfType(entry, T::StaticType())) continue;
    engine::Result<engine::Object*> asset = store.Load(entry, T::StaticType());
    if (asset)
      out.emplace_back(static_cast<T*>(asset.value()));
    else
      problems.Add(asset.errorMessage());
  }
  return out;
}

// The first match in list order, or null. Empty references are skipped, so `matches` is called
// with a real object only. The returned pointer is borrowed from the list.
template <typename T>
T* FirstWhere(const std::vector<engine::Ref<T>>& list, const auto& matches) {
  for (const engine::Ref<T>& ref : list)
    if (T* item = ref.Get(); item && matches(*item)) return item;
  return nullptr;
}

// Every occurrence of `part` removed from `text`.
std::string Without(std::string text, std::string_view part) {
  // The search goes on at the index of the erasure because the rest of the text has moved up to
  // it, which also catches adjacent copies. `part` must not be empty, or find would match at the
  // same index without end.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

std::string TrimEnd(std::string text) {
  const size_t end = text.find_last_not_of(" \t\r\n\f\v");
  // Text made up of white space alone has no last character to keep and becomes empty; for "AB  "
  // the last kept index is 1 and the erasure starts at 2.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Opens `file` below bundlesPath into `*member`; a failure is reported and leaves it null.
engine::Routine OpenBundle(std::string file, engine::AssetBundle** member) {
  // Kept in this routine's frame, so it outlives the wait as BundleOpener::Open requires. `member`
  // has to outlive it as well.
  std::string error;
  co_await BundleOpener::Open(LoadedData::bundlesPath, file, member, &error);
  if (!*member) ReportLoadProblem(error);
}

// The step of the full load that opens one bundle: a member bundle, or a quest bundle whose
// assets only the quest list keeps.
struct BundleStep {
  // Exactly one of `member` and `quests` is set. Load chooses by `member` alone and follows
  // `quests` without a test when `member` is null.
  engine::AssetBundle** member;                      // null for a quest bundle
  std::vector<engine::Ref<QuestDataModel>>* quests;  // null for a member bundle
  std::string file;
  float progress;  // the bar after the step
};

// Reads each text asset below `folder` as one Record and stores it under the key that `keyOf`
// makes. The table is cleared first, so a folder that cannot be read leaves it empty rather than
// stale. A record that does not parse is noted and skipped, and the others are still read.
template <typename Record>
void FillTable(const char* folder, std::unordered_map<std::string, Record>& table,
               Problems& problems, std::string (*keyOf)(const engine::TextAsset&, const Record&)) {
  table.clear();
  engine::Result<std::vector<engine::TextAsset*>> texts =
      engine::Resources::LoadAll<engine::TextAsset>(folder);
  if (!texts) {
    problems.Add(texts.errorMessage());
    return;
  }
  for (const engine::TextAsset* text : texts.value()) {
    engine::Result<Record> record =
        engine::FromJson<Record>(text->text(), engine::Str(folder, "/", text->name()));
    if (!record) {
      problems.Add(record.errorMessage());
      continue;
    }
    std::string key = keyOf(*text, record.value());
    // When two records give the same key, the later one replaces the earlier.
    table.insert_or_assign(std::move(key), std::move(record.value()));
  }
}

// The record goes unused; the parameter is there so that the function fits FillTable's `keyOf`.
template <typename Record>
std::string ResourceName(const engine::TextAsset& text, const Record&) {
  return text.name();
}

// Chips are keyed by the item type inside the record, not by resource name as the other tables
// are. White space at its end is cut, or a lookup by the bare type would miss the entry.
std::string ChipKey(const engine::TextAsset&, const BattleInspector::ChipStaticData& chip) {
  return TrimEnd(chip.ItemType);
}

// The checker's tables, cleared and filled from the compiled-in records.
void FillCheckerTables() {
  // One collector serves all four tables, so bad records from several folders end up in a single
  // box.
  Problems problems("static-data records");
  FillTable(LoadedData::UNIT_RECORDS, BattleInspector::units, problems,
            &ResourceName<BattleInspector::UnitStaticData>);
  FillTable(LoadedData::STAGE_RECORDS, BattleInspector::stages, problems,
            &ResourceName<BattleInspector::StageStaticData>);
  FillTable(LoadedData::CHIP_RECORDS, BattleInspector::chips, problems, &ChipKey);
  FillTable(LoadedData::OBELISK_RECORDS, ObeliskInspector::obelisks, problems,
            &ResourceName<ObeliskInspector::ObeliskFloorStaticData>);
  // Sends the checker's text to the engine log. It is set on every fill, whether or not the
  // records could be read.
  BattleInspector::log = [](std::string_view text) { engine::Log::Info(text); };
  problems.Report();
}

// The sprite `name` of the image bundle, or null with the problem noted.
engine::Ref<engine::Sprite> ImageSprite(std::string_view name, Problems& problems) {
  // Without the image bundle each sprite comes back null and no problem is noted, so the steps
  // that use this report nothing for it.
  if (!LoadedData::imageBundle) return {};
  engine::Result<engine::Sprite*> sprite = LoadedData::imageBundle->LoadAsset<engine::Sprite>(name);
  if (!sprite) {
    problems.Add(sprite.errorMessage());
    return {};
  }
  return engine::Ref<engine::Sprite>(sprite.value());
}

// Portraits and dialogue sprites by the maid's English name; the first one wins.
void CollectPortraits() {
  Problems problems("portraits and dialogue sprites");
  engine::AssetBundle* bundle = LoadedData::imageBundle;
  if (!bundle) return;
  engine::AssetStore& store = bundle->store();
  for (const engine::AssetEntry& entry : store.archive().entries()) {
    const bool portrait = entry.key.find("portrait") != std::string::npos;
    // The key is filtered before the type test and the load, so unrelated sprites are not loaded
    // by this step. The match is on lower-case text, while the part removed from the sprite's name
    // below is capitalised. A key that holds both words counts as a portrait.
    if (!portrait && entry.key.find("dialogue") == std::string::npos) continue;
    if (!store.IsOfType(entry, engine::Sprite::StaticType())) continue;
    engine::Result<engine::Object*> loaded = store.Load(entry, engine::Sprite::StaticType());
    if (!loaded) {
      problems.Add(loaded.errorMessage());
      continue;
    }
    auto* sprite = static_cast<engine::Sprite*>(loaded.value());
    // A sprite named "RovezodPortrait" is filed under "Rovezod". The two maps are not cleared
    // first, so entries from an earlier load stay and win over new ones.
    if (portrait)
      LoadedData::Portraits.try_emplace(Without(sprite->name(), "Portrait"), sprite);
    else
      LoadedData::DialogueSprites.try_emplace(Without(sprite->name(), "Dialogue"), sprite);
  }
  problems.Report();
}

// Each tier's icon; unranked shares the iron icon.
void CollectTierSprites() {
  static constexpr std::pair<Tier, const char*> TIER_ICONS[] = {
      {Tier::vestrel, "tier 10"},  {Tier::maidOfficer, "tier 9"}, {Tier::maidManager, "tier 8"},
      {Tier::maidStaff, "tier 7"}, {Tier::diamond, "tier 6"},     {Tier::platinum, "tier 5"},
      {Tier::gold, "tier 4"},      {Tier::silver, "tier 3"},      {Tier::bronze, "tier 2"},
      {Tier::iron, "tier 1"},      {Tier::unranked, "tier 1"},
  };
  Problems problems("tier icons");
  LoadedData::TierSprites.clear();
  for (const auto& [tier, name] : TIER_ICONS) {
    // A tier whose icon fails to load gets no entry at all, so readers should look it up with
    // find; operator[] would insert an empty reference.
    if (engine::Ref<engine::Sprite> sprite = ImageSprite(name, problems))
      LoadedData::TierSprites[tier] = sprite;
  }
  problems.Report();
}

// The profile pictures, once per run.
void CollectProfileSprites() {
  // Picture 0 stands for the whole set: when it is present a later load reads none again, and when
  // it is absent all of them are tried anew.
  if (LoadedData::ProfileSprites.contains(0)) return;
  Problems problems("profile pictures");
  for (uint32_t key = 0; key < LoadedData::PROFILE_SPRITE_COUNT; ++key) {
    if (engine::Ref<engine::Sprite> sprite = ImageSprite(engine::Str("profile ", key), problems))
      LoadedData::ProfileSprites[key] = sprite;
  }
  problems.Report();
}

// The mixer and the font of the language.
void CollectMixerAndFont() {
  Problems problems("mixer and font");
  engine::Result<engine::AudioMixer*> mixer =
      engine::Resources::Load<engine::AudioMixer>(LoadedData::AUDIO_MIXER);
  // A failed load is noted and leaves the previous mixer in place; the font below is treated the
  // same way.
  if (mixer)
    LoadedData::audioMixer = engine::Ref<engine::AudioMixer>(mixer.value());
  else
    problems.Add(mixer.errorMessage());

  // Korean: the font bundle's; English and Japanese: the one compiled into the program.
  engine::Result<engine::Font*> font = engine::Fail("no font bundle");
  // With Korean and no font bundle neither branch runs, and the failure that `font` started with
  // is what gets reported.
  if (Localizer::language() != Language::Korean)
    font = engine::Resources::Load<engine::Font>(LoadedData::OTHER_FONT);
  else if (LoadedData::fontBundle)
    font = LoadedData::fontBundle->LoadAsset<engine::Font>(LoadedData::KOREAN_FONT);
  if (font)
    LoadedData::Font = engine::Ref<engine::Font>(font.value());
  else
    problems.Add(font.errorMessage());
  problems.Report();
}

// The maids, from the unit bundle.
void CollectMaids() {
  Problems problems(LoadedData::UNIT_BUNDLE);
  LoadedData::totalMaids = AllOf<Unit>(LoadedData::unitBundle, problems);
  problems.Report();
}

// The items; the list is rebuilt, never appended to, so a second load repeats nothing.
void CollectItems() {
  Problems problems(LoadedData::ITEM_BUNDLE);
  // The assignment also drops the chips that an earlier load appended, so CollectChips has to run
  // after this step.
  LoadedData::TotalItems = AllOf<ItemDataModel>(LoadedData::itemBundle, problems);
  problems.Report();
}

// The chips, which are items too.
void CollectChips() {
  Problems problems(LoadedData::CHIP_BUNDLE);
  LoadedData::chipDataModels = AllOf<ChipDataModel>(LoadedData::chipBundle, problems);
  // The chips are in both lists, which lets FindItemData find them as items and FindChipData
  // return them with their own type. Running this twice without CollectItems in between would list
  // each chip twice.
  LoadedData::TotalItems.insert(LoadedData::TotalItems.end(), LoadedData::chipDataModels.begin(),
                                LoadedData::chipDataModels.end());
  problems.Report();
}

// The maids' templates.
void CollectMaidPrefabs() {
  Problems problems(LoadedData::UNIT_BUNDLE);
  LoadedData::maidPrefabs = AllOf<engine::GameObject>(LoadedData::unitBundle, problems);
  problems.Report();
}

// The figures' skeleton data, when the skeleton type is registered.
void CollectSkeletonData() {
  Problems problems(LoadedData::UNIT_BUNDLE);
  // Replaced as a whole like the other lists, so a second load adds no duplicates.
  LoadedData::skeletonDataAssets =
      AllOf<engine::SkeletonDataAsset>(LoadedData::unitBundle, problems);
  problems.Report();
}

// The maids' voice packs.
void CollectVoicePacks() {
  Problems problems(LoadedData::UNIT_BUNDLE);
  LoadedData::maidVoicePacks = AllOf<MaidVoicePack>(LoadedData::unitBundle, problems);
  problems.Report();
}

// The humanoid catalogues and the skin packs.
void CollectCataloguesAndSkins() {
  Problems problems(LoadedData::UNIT_BUNDLE);
  LoadedData::HumanoidCatalogs = AllOf<HumanoidCatalog>(LoadedData::unitBundle, problems);
  LoadedData::SkinPackDataModels = AllOf<SkinPackDataModel>(LoadedData::unitBundle, problems);
  problems.Report();
}

}  // namespace

// Runs as a routine across many frames; both parameters are taken by value because the caller's
// own may be gone by the time they are used. After a failed bundle it can be run again: the bundle
// members and quest lists already filled are skipped, while the collecting steps are done in full.
engine::Routine LoadedData::Load(std::function<void()> callback, ProgressBar loadingProgressBar) {
  // Refers to the parameter in the routine's frame, which stays valid across the waits. An empty
  // progress bar is allowed.
  const auto progress = [&loadingProgressBar](float value) {
    if (loadingProgressBar) loadingProgressBar(value);
  };
  // A missing callback is reported but does not stop the load; it is tested again before the call
  // at the end.
  if (!callback) AlertBoxCreator::CreateErrorAlertBox(ERROR_CODE, CALLBACK_IS_NULL);

  const std::string language(LanguageISOCodeGetter::Get(Localizer::language()));
  // The table gives the order of opening and the progress after each step. The values rise from 10
  // to 82 and the collecting steps go on from 83 to 100, so a step inserted here needs a value
  // between its neighbours for the bar not to run back.
  const BundleStep bundleSteps[] = {
      {&fontBundle, nullptr, FONT_BUNDLE, 10},
      {&cartoonBundle, nullptr, CARTOON_BUNDLE_PREFIX + language, 20},
      {&unitBundle, nullptr, UNIT_BUNDLE, 40},
      {&uiBundle, nullptr, UI_BUNDLE, 45},
      {&imageBundle, nullptr, IMAGE_BUNDLE, 50},
      {&itemBundle, nullptr, ITEM_BUNDLE, 55},
      {&chipBundle, nullptr, CHIP_BUNDLE, 70},
      {nullptr, &DailyQuests, DAILY_QUEST_BUNDLE, 73},
      {nullptr, &WeeklyQuests, WEEKLY_QUEST_BUNDLE, 75},
      {nullptr, &NormalQuests, NORMAL_QUEST_BUNDLE, 76},
      {nullptr, &GuideQuests, GUIDE_QUEST_BUNDLE, 77},
      {&musicBundle, nullptr, MUSIC_BUNDLE, 80},
      {&miscBundle, nullptr, MISC_BUNDLE, 82},
  };
  // Only files that the loop below will want are read ahead, by the same test it uses. The reads
  // all start before the first wait and so overlap.
  std::vector<std::string> readAhead;
  for (const BundleStep& step : bundleSteps)
    if (step.member ? *step.member == nullptr : step.quests->empty())
      readAhead.push_back(step.file);
  BundleOpener::ReadAhead(bundlesPath, readAhead);
  for (const BundleStep& step : bundleSteps) {
    // Tested afresh, since frames may have passed in earlier steps and the target may have been
    // filled meanwhile. An empty quest list counts as not loaded.
    const bool needed = step.member ? *step.member == nullptr : step.quests->empty();
    if (needed) {
      // Opened into a local, so the member is written only once the bundle is there.
      engine::AssetBundle* bundle = nullptr;
      co_await OpenBundle(step.file, &bundle);
      // Ending here means that the callback does not run, the bar stops at the last finished step
      // and TitleLoadingFinished is not set by this run.
      if (!bundle) co_return;  // reported; nothing later may work on a missing bundle
      if (step.member) {
        *step.member = bundle;
      } else {
        Problems problems(step.file);
        *step.quests = AllOf<QuestDataModel>(bundle, problems);
        // Unreadable quests are reported without ending the load; the readable ones are already in
        // the list.
        problems.Report();
      }
    }
    // Reported for skipped steps too, so a repeated load still moves the bar through the same
    // values.
    progress(step.progress);
  }
  // The bundles are open; each collection below takes a frame of its own.
  co_await engine::NextFrame{};
  CollectMaids();
  co_await engine::NextFrame{};
  CollectItems();
  co_await engine::NextFrame{};
  progress(83);
  co_await engine::NextFrame{};
  // Has to follow CollectItems, which rebuilds the list that the chips are appended to.
  CollectChips();
  co_await engine::NextFrame{};
  progress(84);
  CollectMaidPrefabs();
  co_await engine::NextFrame{};
  progress(86);
  CollectPortraits();
  co_await engine::NextFrame{};
  progress(92);
  CollectSkeletonData();
  co_await engine::NextFrame{};
  progress(94);
  CollectVoicePacks();
  co_await engine::NextFrame{};
  progress(98);
  CollectCataloguesAndSkins();
  co_await engine::NextFrame{};
  CollectTierSprites();
  co_await engine::NextFrame{};
  CollectProfileSprites();
  co_await engine::NextFrame{};

  // Set before the last steps, but no wait follows, so other routines on the frame loop first see
  // it true when the mixer, the font and the checker's tables have been dealt with. The progress
  // bar's call with 100 is the exception: it runs before them.
  TitleLoadingFinished = true;
  progress(100);
  CollectMixerAndFont();
  LoadBattleInspector();
  // Last on purpose: the callback may use the whole catalogue and the battle checker.
  if (callback) callback();
}

// Needs no open bundle, because the records come from Resources. It can therefore be called
// without Load, and each call rebuilds the tables from the start.
void LoadedData::LoadBattleInspector() { FillCheckerTables(); }

namespace {

// The local leaves the member unchanged during the wait; afterwards it gets the result, which is
// null when the open failed and was reported. `file` is a bare pointer held across that wait, so
// it must point to text that lasts, such as the bundle name constants.
engine::Routine OpenOnDemand(const char* file, engine::AssetBundle** member) {
  engine::AssetBundle* bundle = nullptr;
  co_await OpenBundle(file, &bundle);
  *member = bundle;
}

}  // namespace

// Not a routine itself: it hands on the one OpenOnDemand makes, whose arguments are a constant and
// a static member and so outlive it.
engine::Routine LoadedData::LoadStageBundle() { return OpenOnDemand(STAGE_BUNDLE, &stageBundle); }

engine::Routine LoadedData::LoadDispatchBundle() {
  return OpenOnDemand(DISPATCH_BUNDLE, &dispatchBundle);
}

engine::Routine LoadedData::LoadMansionBundle() {
  engine::AssetBundle* bundle = nullptr;
  co_await OpenBundle(MANSION_BUNDLE, &bundle);
  // A failed open leaves the furniture list and the member as they were, unlike OpenOnDemand,
  // which stores the null.
  if (!bundle) co_return;
  Problems problems(MANSION_BUNDLE);
  FurnitureDataModels = AllOf<FurnitureDataModel>(bundle, problems);
  problems.Report();
  // Stored last, so once this routine has set the bundle the furniture list has been filled from
  // it.
  mansionBundle = bundle;
}

// Matches a part of the key, so "ROVEZOD" finds "MAID_ROVEZOD_NAME". When several keys contain the
// text, the first in bundle order wins; Supply::ExactUnit compares the whole key instead. A miss
// shows an error box, which makes this unsuitable for merely asking whether a maid exists.
Unit* LoadedData::FindUnitData(std::string_view maidName) {
  Unit* unit = FirstWhere(
      totalMaids, [&](const Unit& u) { return u.unitKey.find(maidName) != std::string::npos; });
  if (!unit) ReportMissing(MAID_NOT_FOUND, maidName);
  return unit;
}

// Compares the whole type, with case. Chips are found here as well once CollectChips has appended
// them.
ItemDataModel* LoadedData::FindItemData(std::string_view itemType) {
  ItemDataModel* item =
      FirstWhere(TotalItems, [&](const ItemDataModel& i) { return i.itemType == itemType; });
  if (!item) ReportMissing(ITEM_NOT_FOUND, itemType);
  return item;
}

// Searches the chips alone, so an item that is not a chip counts as a miss and shows the box.
ChipDataModel* LoadedData::FindChipData(std::string_view chipType) {
  ChipDataModel* chip =
      FirstWhere(chipDataModels, [&](const ChipDataModel& c) { return c.itemType == chipType; });
  if (!chip) ReportMissing(CHIP_NOT_FOUND, chipType);
  return chip;
}

engine::GameObject* LoadedData::FindMaidPrefab(std::string_view maidKey) {
  // The prefab's name must equal the extracted name exactly, while a miss is reported with the key
  // as it was passed in.
  const std::string name = Utility::ExtractMaidEnglishName(maidKey);
  engine::GameObject* prefab =
      FirstWhere(maidPrefabs, [&](const engine::GameObject& g) { return g.name() == name; });
  if (!prefab) ReportMissing(PREFAB_NOT_FOUND, maidKey);
  return prefab;
}

// Goes by the name of the JSON document that the asset refers to, not by the asset's own name:
// "rovezod" looks for a document called "rovezod.json". Assets without a document are skipped, and
// a miss gives null with no box.
engine::SkeletonDataAsset* LoadedData::FindSkeletonDataAsset(std::string_view name) {
  const std::string file = std::string(name) + ".json";
  return FirstWhere(skeletonDataAssets, [&](const engine::SkeletonDataAsset& data) {
    const engine::TextAsset* document = data.skeletonJSON.Get();
    return document && document->name() == file;
  });
}

namespace {

// The template of exactly that name: the bundle's own lookup ignores case, these do not.
engine::GameObject* TemplateOf(engine::AssetBundle* bundle, std::string_view name) {
  if (!bundle) return nullptr;
  const engine::AssetEntry* entry = bundle->store().archive().Find(name);
  // Turns away a name that differs only in its capitals before anything is loaded: asking for
  // "shopbox" when the entry is "ShopBox" gives null.
  if (!entry || entry->name != name) return nullptr;
  engine::Result<engine::GameObject*> found = bundle->LoadAsset<engine::GameObject>(name);
  // A template that fails to load looks the same to the caller as one that does not exist; the
  // error text is dropped.
  return found ? found.value() : nullptr;
}

}  // namespace

// Null covers an unopened bundle, an unknown name and a failed load alike, and no box is shown, so
// the caller has to handle it.
engine::GameObject* LoadedData::FindUIPrefab(std::string_view name) {
  return TemplateOf(uiBundle, name);
}

// Searches the unit bundle by the template's exact name and is silent on a miss, whereas
// FindMaidPrefab takes a maid key, searches the collected list and reports.
engine::GameObject* LoadedData::FindCharacterComeout(std::string_view name) {
  return TemplateOf(unitBundle, name);
}

}  // namespace Vestrel
