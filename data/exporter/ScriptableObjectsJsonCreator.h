#pragma once
// ScriptableObjectsJsonCreator: the static-data exporter, an authoring tool. When the component
// starts it opens every asset bundle (its own references, apart from the catalogue's), turns each
// data-definition asset into its static-data record and writes one JSON file per record into a
// folder tree under `persistentDataPath`:
//
//   <persistentDataPath>/JSON ScriptableObjects/Units/MAID_ROVEZOD.json       (one line each)
//
// These are the records shared with the server, and the build packs them into the compiled-in
// resources under "TextAssets/JSON ScriptableObjects/...", so the records the client carries
// always match its bundles. The command-line tool app/tools/vestrel_export.cpp runs it headless.
//
// A second run overwrites every file; a file of an asset removed since is left in place. A file
// name taken from an asset's key must be a plain file name: a key holding a path separator or
// naming ".." is refused (the record is not written and the run fails), so content cannot write
// outside the folder tree. A bundle that cannot be opened stops the run before anything is
// written; an asset that cannot be read or converted is left out and fails the run. Either way
// the reasons go to the debug log and `result()` says so.
//
// Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Reward.h"
#include "data/definitions/Chapter.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/DailyLoginRewardDataModel.h"
#include "data/definitions/DispatchDataModel.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/definitions/PackageIAPItemDataModel.h"
#include "data/definitions/PurchaseDataModels.h"
#include "data/definitions/QuestDataModel.h"
#include "data/definitions/StageDataModel.h"
#include "data/definitions/Unit.h"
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
#include "engine/core/Behaviour.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"

namespace engine {
class AssetBundle;
}

namespace Vestrel {

class ScriptableObjectsJsonCreator : public engine::Behaviour {
  VESTREL_OBJECT(ScriptableObjectsJsonCreator, engine::Behaviour)
 public:
  using UnitStaticData = Vestrel::Common::StaticData::UnitStaticData;
  using StageStaticData = Vestrel::Common::StaticData::StageStaticData;
  using PhaseStaticData = Vestrel::Common::StaticData::PhaseStaticData;
  using StageItemData = Vestrel::Common::StaticData::StageItemData;
  using ObeliskFloorStaticData = Vestrel::Common::StaticData::ObeliskFloorStaticData;
  using ChapterStaticData = Vestrel::Common::StaticData::ChapterStaticData;
  using ChipStaticData = Vestrel::Common::StaticData::ChipStaticData;
  using PackageIAPStaticData = Vestrel::Common::StaticData::PackageIAPStaticData;
  using DispatchStaticData = Vestrel::Common::StaticData::DispatchStaticData;
  using QuestStaticData = Vestrel::Common::StaticData::QuestStaticData;
  using DailyLoginRewardStaticData = Vestrel::Common::StaticData::DailyLoginRewardStaticData;
  using PurchaseSilverItemStaticData = Vestrel::Common::StaticData::PurchaseSilverItemStaticData;
  using PurchasePaidGarentItemStaticData =
      Vestrel::Common::StaticData::PurchasePaidGarentItemStaticData;
  using FurnitureStaticData = Vestrel::Common::StaticData::FurnitureStaticData;
  using Reward = Vestrel::Common::Reward;

  ScriptableObjectsJsonCreator();

  // The folder "AssetBundles" inside the streaming-assets folder; tools point it elsewhere.
  static std::string bundlesPath;
  // The quest definitions of the four quest bundles; static, so a second run in the same process
  // reads them only once.
  static std::vector<engine::Ref<QuestDataModel>> dailyQuests;
  static std::vector<engine::Ref<QuestDataModel>> weeklyQuests;
  static std::vector<engine::Ref<QuestDataModel>> normalQuests;
  static std::vector<engine::Ref<QuestDataModel>> guideQuests;

  // Where the folder tree goes: the persistent data folder unless set before the component starts.
  std::string persistentDataPath;

  // The component's own bundle references, one per bundle file.
  engine::AssetBundle* fontBundle = nullptr;
  engine::AssetBundle* cartoonBundle = nullptr;
  engine::AssetBundle* unitBundle = nullptr;
  engine::AssetBundle* uiBundle = nullptr;
  engine::AssetBundle* stageBundle = nullptr;
  engine::AssetBundle* itemBundle = nullptr;
  engine::AssetBundle* chipBundle = nullptr;
  engine::AssetBundle* dispatchBundle = nullptr;
  engine::AssetBundle* imageBundle = nullptr;
  engine::AssetBundle* musicBundle = nullptr;
  engine::AssetBundle* miscBundle = nullptr;
  engine::AssetBundle* mansionBundle = nullptr;

  // The quests in export order: daily, weekly, normal, guide.
  std::vector<engine::Ref<QuestDataModel>> questDataModels;
  // The assets read for export, in bundle order (filled by StartWhenReady).
  std::vector<engine::Ref<Unit>> units;
  std::vector<engine::Ref<StageDataModel>> stages;
  std::vector<engine::Ref<ObeliskFloorDataModel>> obeliskFloors;
  std::vector<engine::Ref<Chapter>> chapters;
  std::vector<engine::Ref<ChipDataModel>> chips;
  std::vector<engine::Ref<PackageIAPItemDataModel>> packageIAPItemDataModels;
  std::vector<engine::Ref<DispatchDataModel>> dispatchDataModels;
  std::vector<engine::Ref<DailyLoginRewardDataModel>> dailyLoginRewardDataModels;
  std::vector<engine::Ref<PurchaseSilverItemDataModel>> purchaseSilverItemDataModels;
  std::vector<engine::Ref<PurchasePaidGarnetItemDataModel>> purchasePaidGarnetItemDataModels;
  std::vector<engine::Ref<FurnitureDataModel>> furnitureDataModels;
  std::vector<engine::Ref<PurchaseSkinDataModel>> purchaseSkinDataModels;

  // The thirteen output folders (set by SetDirectories).
  std::string jsonFilesUnitsPath;
  std::string jsonFilesStagesPath;
  std::string jsonFilesObeliskFloorsPath;
  std::string jsonFilesChaptersPath;
  std::string jsonFilesChipsPath;
  std::string jsonFilesPackageIAPPath;
  std::string jsonFilesDispatchesPath;
  std::string jsonFilesQuestsPath;
  std::string jsonFilesDailyLoginRewardPath;
  std::string jsonFilesPuchaseSilverItemsPath;
  std::string jsonFilesPurchasePaidGarnetItemsPath;
  std::string jsonFilesFurniturePath;
  std::string jsonFilesPurchaseSkinsPath;

  // Runs Load.
  void Start() override;
  // Opens the bundles one at a time, each only while its reference is empty (the quest bundles
  // only while their static list is empty), then calls StartWhenReady.
  engine::Routine Load();
  // Reads the assets of every kind and writes their records.
  void StartWhenReady();
  // Sets the thirteen folders and creates those that do not exist yet.
  void SetDirectories();

  // Nothing until the run has ended; then whether it wrote everything.
  const std::optional<engine::Result<void>>& result() const { return result_; }

  // The conversions: each makes a new record by the mapping of the static-data records. Lists
  // built from reward slots take only the slots whose item is set, in order. A unit key is read
  // from the UnitBehaviour on an enemy template; a template without one, or a slot reference
  // that is gone, is an error naming the asset.
  static engine::Result<UnitStaticData> UnitToJson(const Unit& unit);
  static engine::Result<StageStaticData> StageToJson(const StageDataModel& stage);
  static engine::Result<PhaseStaticData> PhaseToJson(const Phase& phase);
  static StageItemData StageItemToJson(const StageItem& stageItem);
  static engine::Result<ObeliskFloorStaticData> ObeliskToJson(const ObeliskFloorDataModel& floor);
  static engine::Result<ChapterStaticData> ChapterToJson(const Chapter& chapter);
  static ChipStaticData ChipToJson(const ChipDataModel& chip);
  static PackageIAPStaticData PackageIAPToJson(const PackageIAPItemDataModel& package);
  static DispatchStaticData DispatchToJson(const DispatchDataModel& dispatch);
  static QuestStaticData QuestToJson(const QuestDataModel& quest);
  static DailyLoginRewardStaticData DailyLoginRewardToJson(const DailyLoginRewardDataModel& reward);
  static engine::Result<PurchaseSilverItemStaticData> PurchaseSilverItemToStaticData(
      const PurchaseSilverItemDataModel& offer);
  static engine::Result<PurchasePaidGarentItemStaticData> PurchasePaidGarnetItemToStaticData(
      const PurchasePaidGarnetItemDataModel& offer);
  static FurnitureStaticData FurnitureDataModelToStaticData(const FurnitureDataModel& furniture);
  static PurchaseSkinStaticData PurchaseSkinDataModelToStaticData(
      const PurchaseSkinDataModel& skin);

  // The reward of `count` pieces of an item: Category "Silver" or "Garnet" for the two money
  // items, else by the key's first "_" part ("CHIP" -> "Chip"; "CONSUMABLE", "MATERIAL",
  // "MAIDCORE" -> "Item"); any other key gets no category and an error log line.
  static Reward ItemDataModelToReward(const ItemDataModel& itemDataModel, uint32_t count);

 private:
  template <typename Asset, typename FileName, typename Convert>
  void Export(const std::vector<engine::Ref<Asset>>& assets, const std::string& folder,
              FileName fileName, Convert convert);
  void Failed(std::string message);
  void Finish(bool ok);

  std::vector<std::string> problems_;
  std::optional<engine::Result<void>> result_;
};

}  // namespace Vestrel
