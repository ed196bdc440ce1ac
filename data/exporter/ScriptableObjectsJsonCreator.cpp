/*
 * Turns definition assets into static-data records and writes them as JSON files. Start launches
 * the Load coroutine, which waits for one bundle after another and then calls StartWhenReady; from
 * there on the work runs without suspending. ReadAll fills one typed list per asset kind, and
 * Export sends each list through a file-name function and a static converter. Problems along the
 * way collect in `problems_`, and Finish condenses them into `result_` as the last step, so a
 * caller can poll result(). The order is fixed: bundles must be open before assets are read, and
 * folders must be set before anything is exported.
 */
#include "data/exporter/ScriptableObjectsJsonCreator.h"

#include <filesystem>
#include <fstream>

#include "battle/framework/UnitBehaviour.h"
#include "client/ui/LanguageISOCodeGetter.h"
#include "client/ui/Localizer.h"
#include "data/StatMethods.h"
#include "data/catalogue/BundleOpener.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace Vestrel {

namespace fs = std::filesystem;
using Vestrel::Common::Logics::Utility;

// Load reads this path again for every bundle it opens, so a change made halfway through a run
// would mix bundles from two folders.
std::string ScriptableObjectsJsonCreator::bundlesPath =
    (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
std::vector<engine::Ref<QuestDataModel>> ScriptableObjectsJsonCreator::dailyQuests;
std::vector<engine::Ref<QuestDataModel>> ScriptableObjectsJsonCreator::weeklyQuests;
std::vector<engine::Ref<QuestDataModel>> ScriptableObjectsJsonCreator::normalQuests;
std::vector<engine::Ref<QuestDataModel>> ScriptableObjectsJsonCreator::guideQuests;
VESTREL_ENGINE_STATE(ScriptableObjectsJsonCreator::bundlesPath,
                     ScriptableObjectsJsonCreator::dailyQuests,
                     ScriptableObjectsJsonCreator::weeklyQuests,
                     ScriptableObjectsJsonCreator::normalQuests,
                     ScriptableObjectsJsonCreator::guideQuests);

VESTREL_TYPE(ScriptableObjectsJsonCreator) {
  type.Field("persistentDataPath", &ScriptableObjectsJsonCreator::persistentDataPath);
}

namespace {

using Self = ScriptableObjectsJsonCreator;

// The name of a rewardCategory value ("Item"); the number as text for a value without a name.
std::string RewardCategoryName(RewardCategory category) {
  // Indexed by the numeric enum value, so the order here must follow RewardCategory: Item is 3 and
  // NAMES[3] is "Item". A category added to the enum needs its name at the same position, or it is
  // exported as a number, such as "7".
  static constexpr const char* NAMES[] = {"Silver", "Garnet", "Maid",     "Item",
                                          "Chip",   "Skin",   "Furniture"};
  const auto value = static_cast<int32_t>(category);
  if (value >= 0 && value < static_cast<int32_t>(std::size(NAMES))) return NAMES[value];
  return std::to_string(value);
}

// The unit key carried by the UnitBehaviour of an enemy template.
engine::Result<std::string> UnitKeyOf(const TemplateRef& enemy) {
  // Follows template, unit component and unit in turn. Each broken link returns its own error, so
  // the log tells which reference to repair. The callers add the index of the phase or spawn
  // entry.
  const engine::GameObject* object = enemy.Get();
  if (!object) return engine::Fail("an enemy template is missing");
  const UnitBehaviour* behaviour = object->GetComponent<UnitBehaviour>();
  if (!behaviour)
    return engine::Fail(
        engine::Str("the enemy template ", object->name(), " has no unit component"));
  const Unit* unit = behaviour->character.Get();
  if (!unit)
    return engine::Fail(
        engine::Str("the unit component of the enemy template ", object->name(), " names no unit"));
  return unit->unitKey;
}

// The slots whose item is set, as records.
template <typename List>
std::vector<Self::StageItemData> SetSlots(const List& slots) {
  // Only the item decides whether a slot counts; one with quantity 0 or probability 0 is kept.
  // Positions close up: with items in slots 0 and 2, the result has entries 0 and 1.
  std::vector<Self::StageItemData> out;
  for (const StageItem& slot : slots)
    if (slot.item) out.push_back(Self::StageItemToJson(slot));
  return out;
}

// A key used as a file name must be one plain name inside its folder.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL character in the search set; built from the bare literal,
  // the view would end before it. Both slash kinds are refused on every platform. "A..B" passes,
  // since only the whole names "." and ".." are special.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Takes the common base class, so one function names the files of units, stages, chapters and the
// other kinds that go by asset name. The functions below are for kinds whose file is named by a
// key inside the asset instead.
constexpr auto AssetName = [](const engine::Object& asset) { return asset.name(); };
std::string DispatchFileName(const DispatchDataModel& d) { return d.titleKey; }
std::string SilverOfferFileName(const PurchaseSilverItemDataModel& o) { return o.purchaseType; }
std::string GarnetOfferFileName(const PurchasePaidGarnetItemDataModel& o) { return o.purchaseType; }
std::string FurnitureFileName(const FurnitureDataModel& f) { return f.type; }
std::string SkinOfferFileName(const PurchaseSkinDataModel& s) { return s.skinType; }

// Some converters return a plain record and others a Result. These two overloads let Export treat
// both alike: a plain value is wrapped, while a Result matches the more specialised second
// overload and passes through without being wrapped twice.
template <typename T>
engine::Result<T> AsResult(T value) {
  return value;
}
template <typename T>
engine::Result<T> AsResult(engine::Result<T> value) {
  return value;
}

// Every asset of type T in `bundle`, in bundle order; those that cannot be read are left out and
// passed to `fail`.
template <typename T, typename Fail>
void ReadAll(engine::AssetBundle* bundle, std::vector<engine::Ref<T>>& into, const Fail& fail) {
  // Cleared before the null check, so a repeated run does not double the list and a missing bundle
  // leaves it empty rather than stale.
  into.clear();
  if (!bundle) return;
  engine::Result<std::vector<T*>> all = bundle->LoadAllAssets<T>();
  if (!all) {
    // The bulk load reports once here. The single loads below only rescue what is readable; an
    // entry that fails there is skipped without another message.
    fail(all.errorMessage());
    // The assets that did load stay loaded; take them as well.
    engine::AssetStore& store = bundle->store();
    // The type filter comes before the load because one bundle can hold several kinds: the stage
    // bundle is read for stages, obelisk floors and chapters. The static_cast relies on that same
    // type having been passed to Load.
    for (const engine::AssetEntry& entry : store.archive().entries())
      if (store.IsOfType(entry, T::StaticType()))
        if (engine::Result<engine::Object*> one = store.Load(entry, T::StaticType()); one)
          into.emplace_back(static_cast<T*>(one.value()));
    return;
  }
  for (T* asset : all.value()) into.emplace_back(asset);
}

}  // namespace

ScriptableObjectsJsonCreator::ScriptableObjectsJsonCreator()
    : persistentDataPath(engine::Paths::PersistentDataFolder().string()) {}

void ScriptableObjectsJsonCreator::Start() { StartRoutine(Load()); }

engine::Routine ScriptableObjectsJsonCreator::Load() {
  // Both are reset before the first wait, so result() is empty while a run is under way and
  // problems of an earlier run cannot fail this one.
  problems_.clear();
  result_.reset();
  // The coroutine can outlive the component while it waits for a file. This reference is what
  // tells the two cases apart after each wait; `this` alone would give no sign of it.
  engine::Ref<ScriptableObjectsJsonCreator> self(this);
  const std::string language(LanguageISOCodeGetter::Get(Localizer::language()));
  // Exactly one of the two pointers is set in each row. It names both the place that receives the
  // result and the place tested to see whether the bundle still has to be opened.
  struct Step {
    engine::AssetBundle* Self::*member;                // null for a quest bundle
    std::vector<engine::Ref<QuestDataModel>>* quests;  // null for a member bundle
    std::string file;
  };
  // The font, cartoon, UI, image and music bundles are opened too, although StartWhenReady reads
  // no list from them; failing to open one still ends the run. Only the cartoon bundle depends on
  // the language.
  const Step steps[] = {
      {&Self::fontBundle, nullptr, "fontbundle"},
      {&Self::cartoonBundle, nullptr, "cartoonbundle-" + language},
      {&Self::unitBundle, nullptr, "unitbundle"},
      {&Self::uiBundle, nullptr, "uibundle"},
      {&Self::imageBundle, nullptr, "imagebundle"},
      {&Self::itemBundle, nullptr, "itembundle"},
      {&Self::chipBundle, nullptr, "chipbundle"},
      {&Self::musicBundle, nullptr, "musicbundle"},
      {&Self::miscBundle, nullptr, "miscbundle"},
      {&Self::dispatchBundle, nullptr, "dispatchbundle"},
      {&Self::stageBundle, nullptr, "stagebundle"},
      {nullptr, &dailyQuests, "quest/dailybundle"},
      {nullptr, &weeklyQuests, "quest/weeklybundle"},
      {nullptr, &normalQuests, "quest/normalbundle"},
      {nullptr, &guideQuests, "quest/guidebundle"},
      {&Self::mansionBundle, nullptr, "mansionbundle"},
  };
  for (const Step& step : steps) {
    // Skips what an earlier run already holds. After a failed run, a new Load therefore resumes at
    // the bundle that could not be opened. A quest bundle that yielded no quests counts as not
    // read and is opened again.
    if (step.member ? this->*step.member != nullptr : !step.quests->empty()) continue;
    engine::AssetBundle* bundle = nullptr;
    std::string error;
    // `bundle` and `error` live in the coroutine frame, so their addresses stay valid across the
    // wait. After it, `self` must be tested before any member is touched, including through Failed
    // or Finish.
    co_await BundleOpener::Open(bundlesPath, step.file, &bundle, &error);
    if (!self) co_return;  // the component went away while the file was read
    if (!bundle) {
      Failed(error);
      Finish(false);
      co_return;  // nothing is written from a partial set of bundles
    }
    if (step.member) {
      this->*step.member = bundle;
    } else {
      // Only the quests are kept, not the bundle pointer. An unreadable quest does not stop the
      // loop: the export goes on with the others, and the recorded problem makes the run end as
      // failed.
      ReadAll(bundle, *step.quests, [this](std::string m) { Failed(std::move(m)); });
    }
  }
  engine::Log::Info("로딩 완료");
  StartWhenReady();
}

void ScriptableObjectsJsonCreator::SetDirectories() {
  // Each folder text begins and ends with a slash, because Export appends the file name directly.
  // With "/data" as the base, a unit goes to "/data/JSON
  // ScriptableObjects/Units/MAID_ROVEZOD.json". Without the closing slash, the folder name would
  // become part of the file name.
  const std::pair<std::string*, const char*> folders[] = {
      {&jsonFilesUnitsPath, "/JSON ScriptableObjects/Units/"},
      {&jsonFilesStagesPath, "/JSON ScriptableObjects/Stages/"},
      {&jsonFilesObeliskFloorsPath, "/JSON ScriptableObjects/ObeliskFloors/"},
      {&jsonFilesChaptersPath, "/JSON ScriptableObjects/Chapters/"},
      {&jsonFilesChipsPath, "/JSON ScriptableObjects/Items/Chips/"},
      {&jsonFilesPackageIAPPath, "/JSON ScriptableObjects/Items/PackageIAPs/"},
      {&jsonFilesDispatchesPath, "/JSON ScriptableObjects/Dispatches/"},
      {&jsonFilesQuestsPath, "/JSON ScriptableObjects/Quests/"},
      {&jsonFilesDailyLoginRewardPath, "/JSON ScriptableObjects/DailyLoginRewards/"},
      {&jsonFilesPuchaseSilverItemsPath, "/JSON ScriptableObjects/PurchaseSilverItems/"},
      {&jsonFilesPurchasePaidGarnetItemsPath, "/JSON ScriptableObjects/PurchasePaidGarnetItems/"},
      {&jsonFilesFurniturePath, "/JSON ScriptableObjects/Furniture/"},
      {&jsonFilesPurchaseSkinsPath, "/JSON ScriptableObjects/PurchaseSkins/"},
  };
  for (const auto& [member, folder] : folders) {
    *member = persistentDataPath + folder;
    std::error_code ec;
    // The error-code overloads report through `ec` instead of throwing. Looking up a missing
    // folder may itself set `ec`, but create_directories then overwrites it, so the test below
    // sees the outcome of the last call. Missing parent folders are created as well.
    if (!fs::is_directory(*member, ec)) fs::create_directories(*member, ec);
    // A folder that cannot be made is noted and the loop goes on, so the other kinds are still
    // exported.
    if (ec) Failed(engine::Str("cannot create the folder \"", *member, "\": ", ec.message()));
  }
}

void ScriptableObjectsJsonCreator::StartWhenReady() {
  SetDirectories();

  // Shared by the reads below: an unreadable asset is recorded and the remaining kinds are still
  // processed.
  const auto fail = [this](std::string message) { Failed(std::move(message)); };
  ReadAll(unitBundle, units, fail);
  ReadAll(stageBundle, stages, fail);
  ReadAll(stageBundle, obeliskFloors, fail);
  ReadAll(stageBundle, chapters, fail);
  ReadAll(chipBundle, chips, fail);
  ReadAll(itemBundle, packageIAPItemDataModels, fail);
  ReadAll(dispatchBundle, dispatchDataModels, fail);
  // The quests were already read by Load, so they are only joined here. The insertions append,
  // hence the clear; without it a second run would list every quest twice.
  questDataModels.clear();
  for (const auto* list : {&dailyQuests, &weeklyQuests, &normalQuests, &guideQuests})
    questDataModels.insert(questDataModels.end(), list->begin(), list->end());
  ReadAll(miscBundle, dailyLoginRewardDataModels, fail);
  ReadAll(miscBundle, purchaseSilverItemDataModels, fail);
  ReadAll(miscBundle, purchasePaidGarnetItemDataModels, fail);
  ReadAll(mansionBundle, furnitureDataModels, fail);
  ReadAll(miscBundle, purchaseSkinDataModels, fail);

  // Two assets of one list that yield the same file name share one file, and the later in list
  // order replaces the earlier. This matters for the quests, where four bundles go into one
  // folder.
  Export(units, jsonFilesUnitsPath, AssetName, &UnitToJson);
  Export(stages, jsonFilesStagesPath, AssetName, &StageToJson);
  Export(obeliskFloors, jsonFilesObeliskFloorsPath, AssetName, &ObeliskToJson);
  Export(chapters, jsonFilesChaptersPath, AssetName, &ChapterToJson);
  Export(chips, jsonFilesChipsPath, AssetName, &ChipToJson);
  Export(packageIAPItemDataModels, jsonFilesPackageIAPPath, AssetName, &PackageIAPToJson);
  Export(dispatchDataModels, jsonFilesDispatchesPath, &DispatchFileName, &DispatchToJson);
  Export(questDataModels, jsonFilesQuestsPath, AssetName, &QuestToJson);
  Export(dailyLoginRewardDataModels, jsonFilesDailyLoginRewardPath, AssetName,
         &DailyLoginRewardToJson);
  Export(purchaseSilverItemDataModels, jsonFilesPuchaseSilverItemsPath, &SilverOfferFileName,
         &PurchaseSilverItemToStaticData);
  Export(purchasePaidGarnetItemDataModels, jsonFilesPurchasePaidGarnetItemsPath,
         &GarnetOfferFileName, &PurchasePaidGarnetItemToStaticData);
  Export(furnitureDataModels, jsonFilesFurniturePath, &FurnitureFileName,
         &FurnitureDataModelToStaticData);
  Export(purchaseSkinDataModels, jsonFilesPurchaseSkinsPath, &SkinOfferFileName,
         &PurchaseSkinDataModelToStaticData);

  engine::Log::Info("스크립터블오브젝트 제이슨 생성됨");
  // Anything recorded since Load began counts, including unreadable quests and folders that could
  // not be created, even though the remaining files have been written by now.
  Finish(problems_.empty());
}

template <typename Asset, typename FileName, typename Convert>
void ScriptableObjectsJsonCreator::Export(const std::vector<engine::Ref<Asset>>& assets,
                                          const std::string& folder, FileName fileName,
                                          Convert convert) {
  // Every failure in this loop concerns one asset: it is recorded and the next asset is tried. A
  // reference that is empty by now is passed over without being recorded.
  for (const engine::Ref<Asset>& ref : assets) {
    const Asset* asset = ref.Get();
    if (!asset) continue;
    const std::string name = fileName(*asset);
    // Must come before the path is built, since the name is joined to the folder as it stands. For
    // the kinds named by a key, this text comes from the content of the asset.
    if (!IsPlainFileName(name)) {
      Failed(engine::Str("the asset ", asset->name(), " would be written as \"", name,
                         ".json\", which is not a plain file name; it is left out"));
      continue;
    }
    auto record = AsResult(convert(*asset));
    if (!record) {
      Failed(
          engine::Str("the asset ", asset->name(), " cannot be exported: ", record.errorMessage()));
      continue;
    }
    const std::string path = folder + name + ".json";
    // Binary mode keeps the line end a single byte on every platform, so the files do not differ
    // by where they were made. Truncation removes the rest of an older, longer record.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << engine::ToJson(record.value()) << '\n';
    // Closed before the test because buffered text may reach the disk only now, and a full disk
    // would show up only then. A failed open also leaves the stream in a failed state, so the one
    // test covers opening, writing and flushing.
    out.close();
    if (!out) Failed(engine::Str("cannot write \"", path, "\""));
  }
}

void ScriptableObjectsJsonCreator::Failed(std::string message) {
  // Logged first, because the message is moved into the list on the next line. This only records;
  // whether to stop or go on is up to the caller.
  engine::Log::Error(engine::Str("static-data export: ", message));
  problems_.push_back(std::move(message));
}

void ScriptableObjectsJsonCreator::Finish(bool ok) {
  // Setting `result_` in either branch is what marks the run as ended, so this must be its last
  // step. On failure the problems are joined by line breaks with none in front: "a" and "b" give
  // "a\nb".
  if (ok) {
    result_ = engine::Ok();
    return;
  }
  std::string all;
  for (const std::string& problem : problems_) all += (all.empty() ? "" : "\n") + problem;
  result_ = engine::Result<void>(engine::Fail(all));
}

// --- conversions ---

engine::Result<Self::UnitStaticData> ScriptableObjectsJsonCreator::UnitToJson(const Unit& unit) {
  UnitStaticData record;
  // The record holds the full key while the file goes by the asset name: "MAID_ROVEZOD_NAME" is
  // stored in MAID_ROVEZOD.json.
  record.UnitType = unit.unitKey;
  record.BirthGrade = unit.birthGrade;
  record.Species = unit.species;
  engine::Result<StatMethods::StatStaticData> stat =
      StatMethods::StatToStatData(unit.initialStat.get());
  // A unit without a usable stat is refused as a whole rather than written with default values.
  if (!stat) return engine::Fail(engine::Str("its initial stat: ", stat.errorMessage()));
  record.InitialStat = stat.value();
  record.Speed = unit.speed;
  record.BaseNormalAttackCooldown = unit.baseNormalAttackCooldown;
  record.AttackType = unit.attackType;
  record.SplashRadius = unit.splashRadius;
  record.UseUltimate = unit.useUltimate;
  record.ActiveSkillType = unit.activeSkillType;
  record.ActiveSkillStartCooldownTime = unit.activeSkillStartCooldownTime;
  record.ActiveSkillCooldownTime = unit.activeSkillCooldownTime;
  record.MpGainOnAttack = unit.mpGainOnAttack;
  record.MpGainOnDamaged = unit.mpGainOnDamaged;
  record.MpGainOnSkill = unit.mpGainOnSkill;
  record.Job = unit.job;
  return record;  // RuntimeStat and FieldStat stay null: the checker sets them
}

engine::Result<Self::StageStaticData> ScriptableObjectsJsonCreator::StageToJson(
    const StageDataModel& stage) {
  // The stage's own name is not set in the record; the file name carries it, and ChapterToJson
  // refers to stages by that same asset name. Renaming a stage asset therefore changes both. Map,
  // texts, time limit and dialogues are not copied.
  StageStaticData record;
  record.IsBossStage = stage.isBossStage;
  record.RequiredCommandPower = stage.requiredCommandPower;
  record.PlayerExpEarned = stage.playerExpEarned;
  record.SilverEarned = stage.silverEarned;
  for (size_t i = 0; i < stage.phases.size(); ++i) {
    engine::Result<PhaseStaticData> phase = PhaseToJson(stage.phases[i]);
    // The index counts from 0, so a fault in the third wave reads "phase 2: an enemy template is
    // missing". One bad phase refuses the whole stage, which keeps a stage with a wave lacking
    // from being written.
    if (!phase) return engine::Fail(engine::Str("phase ", i, ": ", phase.errorMessage()));
    record.Phases.push_back(std::move(phase.value()));
  }
  record.StageItems = SetSlots(stage.stageItems);
  return record;
}

engine::Result<Self::PhaseStaticData> ScriptableObjectsJsonCreator::PhaseToJson(
    const Phase& phase) {
  PhaseStaticData record;
  record.StartTime = phase.startTime;
  record.UnitLevel = phase.unitLevel;
  // One key per entry, whatever its quantity.
  for (const UnitTypeAndQuantity& entry : phase.unitTypesAndQuantities) {
    engine::Result<std::string> key = UnitKeyOf(entry.enemyUnitType);
    if (!key) return key.error();
    record.UnitTypes.push_back(std::move(key.value()));
  }
  return record;
}

Self::StageItemData ScriptableObjectsJsonCreator::StageItemToJson(const StageItem& stageItem) {
  StageItemData record;
  // Without an item, the type keeps the record's default. SetSlots and the furniture conversion
  // test the item before they call this.
  if (const ItemDataModel* item = stageItem.item.Get()) record.itemType = item->itemType;
  record.quantity = stageItem.quantity;
  record.probability = stageItem.probability;
  return record;
}

engine::Result<Self::ObeliskFloorStaticData> ScriptableObjectsJsonCreator::ObeliskToJson(
    const ObeliskFloorDataModel& floor) {
  ObeliskFloorStaticData record;
  for (size_t i = 0; i < floor.obeliskSpawnStructs.size(); ++i) {
    // The level belongs to each spawn entry here, so key and level are stored as a pair; in a
    // stage, one level holds for the whole phase.
    const ObeliskSpawnStruct& spawn = floor.obeliskSpawnStructs[i];
    engine::Result<std::string> key = UnitKeyOf(spawn.enemyObject);
    if (!key) return engine::Fail(engine::Str("spawn entry ", i, ": ", key.errorMessage()));
    record.EnemyUnits.emplace_back(std::move(key.value()), spawn.level);
  }
  record.StageItems = SetSlots(floor.stageItems);
  return record;
}

engine::Result<Self::ChapterStaticData> ScriptableObjectsJsonCreator::ChapterToJson(
    const Chapter& chapter) {
  ChapterStaticData record;
  // The empty text, never null, for the first chapter.
  if (const Chapter* preceding = chapter.PrecedingChapter())
    record.PrecedingChapter = preceding->chapterName;
  record.ChapterName = chapter.chapterName;
  for (size_t i = 0; i < chapter.stages.size(); ++i) {
    const StageDataModel* stage = chapter.stages[i].Get();
    // Skipping a missing stage would move the later ones forward in the chapter's order, so the
    // chapter is refused instead.
    if (!stage) return engine::Fail(engine::Str("its stage ", i, " is missing"));
    record.Stages.push_back(stage->name());
  }
  return record;
}

Self::ChipStaticData ScriptableObjectsJsonCreator::ChipToJson(const ChipDataModel& chip) {
  ChipStaticData record;
  record.ItemType = chip.itemType;
  // The cast carries the number over unchanged, so the two category enums must give the same
  // number to the same category.
  record.ItemCategory =
      static_cast<Vestrel::Common::StaticData::ItemCategoryEnum>(chip.itemCategory);
  record.arcane = chip.arcane;
  record.Stars = chip.stars;
  record.AffectedStatType = chip.affectedStatType;
  record.Coefficient = chip.coefficient;
  record.Constant = chip.constant;
  return record;
}

Self::PackageIAPStaticData ScriptableObjectsJsonCreator::PackageIAPToJson(
    const PackageIAPItemDataModel& package) {
  PackageIAPStaticData record;
  record.ItemType = package.itemType;
  record.IncreasingItems = SetSlots(package.items);
  return record;
}

Self::DispatchStaticData ScriptableObjectsJsonCreator::DispatchToJson(
    const DispatchDataModel& dispatch) {
  DispatchStaticData record;
  // The title key is also the file name, so a key that is not a plain file name keeps the dispatch
  // from being written.
  record.TitleName = dispatch.titleKey;
  record.RequiredLevel = dispatch.requiredLevel;
  record.RequiredBirthGrade = dispatch.requiredBirthGrade;
  record.RequiredJob = dispatch.requiredJob;
  record.RequiredMaidCount = dispatch.requiredMaidCount;
  record.TimeLength = dispatch.timeLength;
  record.Rewards = SetSlots(dispatch.rewards);
  return record;
}

Self::QuestStaticData ScriptableObjectsJsonCreator::QuestToJson(const QuestDataModel& quest) {
  QuestStaticData record;
  record.QuestId = quest.questId;
  record.Category = quest.category;
  record.MaxProgress = quest.maxProgress;
  // The category goes out as text, so RewardCategory::Item becomes "Item". A guide quest arrives
  // here as its base type, and its priority is not exported; neither is the furniture thumbnail.
  record.Reward =
      Reward{RewardCategoryName(quest.rewardCategory), quest.rewardType, quest.rewardCount};
  return record;
}

Self::DailyLoginRewardStaticData ScriptableObjectsJsonCreator::DailyLoginRewardToJson(
    const DailyLoginRewardDataModel& reward) {
  DailyLoginRewardStaticData record;
  record.Day = reward.day;
  // A static function cannot reach `problems_`, so a missing item is only logged: the record is
  // still written and the run can still succeed.
  if (const ItemDataModel* item = reward.reward.Get())
    record.Reward = ItemDataModelToReward(*item, reward.rewardCount);
  else
    engine::Log::Error(engine::Str("static-data export: the daily login reward ", reward.name(),
                                   " names no item; its reward is null"));
  return record;
}

namespace {

// One body serves both currencies because the offer classes, and the records, use the same field
// names; renaming a field in only one of them breaks the build. The offer key is not copied: it
// survives as the file name.
template <typename Record, typename Offer>
engine::Result<Record> OfferToStaticData(const Offer& offer) {
  const ItemDataModel* item = offer.itemDataModel.Get();
  if (!item) return engine::Fail("the offer names no item");
  Record record;
  record.ItemType = item->itemType;
  record.ItemCount = offer.itemCount;
  record.Price = offer.price;
  record.MaxPurchaseCount = offer.maxPurchaseCount;
  return record;
}

}  // namespace

engine::Result<Self::PurchaseSilverItemStaticData>
ScriptableObjectsJsonCreator::PurchaseSilverItemToStaticData(
    const PurchaseSilverItemDataModel& offer) {
  return OfferToStaticData<PurchaseSilverItemStaticData>(offer);
}

engine::Result<Self::PurchasePaidGarentItemStaticData>
ScriptableObjectsJsonCreator::PurchasePaidGarnetItemToStaticData(
    const PurchasePaidGarnetItemDataModel& offer) {
  return OfferToStaticData<PurchasePaidGarentItemStaticData>(offer);
}

Self::FurnitureStaticData ScriptableObjectsJsonCreator::FurnitureDataModelToStaticData(
    const FurnitureDataModel& furniture) {
  FurnitureStaticData record;
  record.Type = furniture.type;
  record.Category = furniture.category;
  record.Currency = furniture.currency;
  record.Price = furniture.price;
  // Furniture without a reward item leaves the record's reward at its default instead of storing
  // an entry with no item type.
  if (furniture.reward.item) record.Reward = StageItemToJson(furniture.reward);
  record.RewardTimeLength = furniture.rewardTimeLength;
  return record;
}

PurchaseSkinStaticData ScriptableObjectsJsonCreator::PurchaseSkinDataModelToStaticData(
    const PurchaseSkinDataModel& skin) {
  PurchaseSkinStaticData record;
  // The skin key is both stored and used as the file name. The maid key of the offer is not
  // copied.
  record.SkinType = skin.skinType;
  record.Price = skin.price;
  return record;
}

Self::Reward ScriptableObjectsJsonCreator::ItemDataModelToReward(const ItemDataModel& itemDataModel,
                                                                 uint32_t count) {
  Reward reward;
  reward.Type = itemDataModel.itemType;
  reward.Count = count;
  const std::string& key = itemDataModel.itemType;
  // The money items are compared by whole key because both begin with "MONEYITEM", so the first
  // part could not tell silver from garnet.
  if (key == "MONEYITEM_SILVER") {
    reward.Category = "Silver";
  } else if (key == "MONEYITEM_GARNET") {
    reward.Category = "Garnet";
  } else {
    // A key such as "CHIP_A" gives "CHIP" and so the category "Chip". For an unknown first part,
    // type and count stay filled in and the reward is still returned; the log line is the only
    // sign.
    const std::string_view first = Utility::SplitKey(key).front();
    if (first == "CHIP")
      reward.Category = "Chip";
    else if (first == "CONSUMABLE" || first == "MATERIAL" || first == "MAIDCORE")
      reward.Category = "Item";
    else
      engine::Log::Error(key + "은 카테고리가 없음.");
  }
  return reward;
}

}  // namespace Vestrel
