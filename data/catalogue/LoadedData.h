#pragma once
// LoadedData: the process-wide catalogue of the game's content. It opens the asset bundles once
// per run and keeps them open, builds the catalogues of units, items, chips, quests, catalogue
// entries, skins, sprites and voice packs from them, fills the battle-log checker's tables from
// the compiled-in static-data records, and answers lookups by key.
//
// Everything is static and lives for the whole run. The catalogue owns nothing: the bundles own
// their assets (they stay open until the process ends), the lists hold Refs to them. Frame loop
// only.
//
// The title screen runs Load behind its progress bar on every visit; a second Load opens no
// bundle again, rebuilds the lists over the same assets and refills the checker tables. Stages,
// dispatch missions and the mansion are opened on demand by the screens that lead there.
//
// Failures: a bundle file that is missing or cannot be read stops the load with an error box
// naming the file (the callback is not called and TitleLoadingFinished stays false). An asset
// inside an open bundle or a static-data record that cannot be read is reported in an error box
// and left out; the load goes on with the rest. A failed lookup shows its error box and returns
// null; the caller decides what to do.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/definitions/ChipDataModel.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/HumanoidCatalog.h"
#include "data/definitions/ItemDataModel.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/QuestDataModel.h"
#include "data/definitions/SkinPackDataModel.h"
#include "data/definitions/Unit.h"
#include "data/logics/TierCalculator.h"
#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AssetBundle;
class AudioMixer;
}  // namespace engine

namespace Vestrel {

class LoadedData {
 public:
  // Sets the progress bar of the load (values 0 to 100). The title screen passes one that writes
  // its slider; empty for no bar.
  using ProgressBar = std::function<void(float)>;

  // The file names of the bundles below bundlesPath.
  static constexpr const char* FONT_BUNDLE = "fontbundle";
  static constexpr const char* CARTOON_BUNDLE_PREFIX = "cartoonbundle-";  // + language code
  static constexpr const char* UNIT_BUNDLE = "unitbundle";
  static constexpr const char* UI_BUNDLE = "uibundle";
  static constexpr const char* IMAGE_BUNDLE = "imagebundle";
  static constexpr const char* ITEM_BUNDLE = "itembundle";
  static constexpr const char* CHIP_BUNDLE = "chipbundle";
  static constexpr const char* DAILY_QUEST_BUNDLE = "quest/dailybundle";
  static constexpr const char* WEEKLY_QUEST_BUNDLE = "quest/weeklybundle";
  static constexpr const char* NORMAL_QUEST_BUNDLE = "quest/normalbundle";
  static constexpr const char* GUIDE_QUEST_BUNDLE = "quest/guidebundle";
  static constexpr const char* MUSIC_BUNDLE = "musicbundle";
  static constexpr const char* MISC_BUNDLE = "miscbundle";
  static constexpr const char* STAGE_BUNDLE = "stagebundle";
  static constexpr const char* DISPATCH_BUNDLE = "dispatchbundle";
  static constexpr const char* MANSION_BUNDLE = "mansionbundle";

  // The compiled-in static-data records the checker tables are filled from.
  static constexpr const char* UNIT_RECORDS = "TextAssets/JSON ScriptableObjects/Units";
  static constexpr const char* STAGE_RECORDS = "TextAssets/JSON ScriptableObjects/Stages";
  static constexpr const char* CHIP_RECORDS = "TextAssets/JSON ScriptableObjects/Items/Chips/";
  static constexpr const char* OBELISK_RECORDS = "TextAssets/JSON ScriptableObjects/ObeliskFloors";

  // Assets of the bundles and the resources that the load reads by name.
  static constexpr const char* KOREAN_FONT = "Gyeonggi_Medium";        // font bundle
  static constexpr const char* OTHER_FONT = "NotoSansMonoCJKtc-Bold";  // resource
  static constexpr const char* AUDIO_MIXER = "AudioMixer";             // resource
  static constexpr uint32_t PROFILE_SPRITE_COUNT = 40;

  // The folder "AssetBundles" inside the streaming-assets folder. Tests and tools point it
  // elsewhere before loading.
  static std::string bundlesPath;

  // Opened by Load.
  static engine::AssetBundle* fontBundle;
  static engine::AssetBundle* cartoonBundle;
  static engine::AssetBundle* unitBundle;
  static engine::AssetBundle* uiBundle;
  static engine::AssetBundle* imageBundle;
  static engine::AssetBundle* itemBundle;
  static engine::AssetBundle* chipBundle;
  static engine::AssetBundle* musicBundle;
  static engine::AssetBundle* miscBundle;
  // Opened on demand.
  static engine::AssetBundle* stageBundle;
  static engine::AssetBundle* dispatchBundle;
  static engine::AssetBundle* mansionBundle;

  // False until the last step of Load; then true for the rest of the run.
  static bool TitleLoadingFinished;
  // Every item asset of the item bundle, followed by every chip asset.
  static std::vector<engine::Ref<ItemDataModel>> TotalItems;
  // The quest definitions of the four quest bundles.
  static std::vector<engine::Ref<QuestDataModel>> DailyQuests;
  static std::vector<engine::Ref<QuestDataModel>> WeeklyQuests;
  static std::vector<engine::Ref<QuestDataModel>> NormalQuests;
  static std::vector<engine::Ref<QuestDataModel>> GuideQuests;
  static std::vector<engine::Ref<HumanoidCatalog>> HumanoidCatalogs;
  // Every Unit asset of the unit bundle (maids, summons, enemies, bosses, towers).
  static std::vector<engine::Ref<Unit>> totalMaids;
  static std::vector<engine::Ref<ChipDataModel>> chipDataModels;
  // Every object template of the unit bundle.
  static std::vector<engine::Ref<engine::GameObject>> maidPrefabs;
  // Keyed by the maid's English name ("Rovezod").
  static std::unordered_map<std::string, engine::Ref<engine::Sprite>> Portraits;
  static std::unordered_map<std::string, engine::Ref<engine::Sprite>> DialogueSprites;
  // Every skeletal-animation data asset of the unit bundle.
  static std::vector<engine::Ref<engine::SkeletonDataAsset>> skeletonDataAssets;
  static std::vector<engine::Ref<MaidVoicePack>> maidVoicePacks;
  // Arena tier icons; unranked shows the iron icon.
  static std::unordered_map<VestrelServer::Common::Logics::Rating::Tier,
                            engine::Ref<engine::Sprite>>
      TierSprites;
  // The profile pictures, keys 0 to 39.
  static std::unordered_map<uint32_t, engine::Ref<engine::Sprite>> ProfileSprites;
  static std::vector<engine::Ref<SkinPackDataModel>> SkinPackDataModels;
  // Set by LoadMansionBundle.
  static std::vector<engine::Ref<FurnitureDataModel>> FurnitureDataModels;
  // The compiled-in resource "AudioMixer".
  static engine::Ref<engine::AudioMixer> audioMixer;
  // The text font of the chosen language.
  static engine::Ref<engine::Font> Font;

  // The full load, as a routine to run on a behaviour. Opens the bundles one at a time in a fixed
  // order (a bundle already open is skipped without waiting), then builds the catalogue one step
  // per frame, sets TitleLoadingFinished, fills the checker tables and calls `callback`. A missing
  // callback is reported in an error box; the load goes on.
  static engine::Routine Load(std::function<void()> callback, ProgressBar loadingProgressBar);

  // Clears the battle-log checker's tables and fills them from the compiled-in static-data records
  // (the last step of Load; the stand-in server's tool calls it alone). A record that cannot be
  // read is reported and left out.
  static void LoadBattleInspector();

  // Open "stagebundle", "dispatchbundle" or "mansionbundle" and store it in its member; the
  // mansion routine then sets FurnitureDataModels. The screens that lead there run them (on the
  // surviving loading overlay) while the member is empty and wait for it to be set. A bundle of
  // that name that is already open is taken as it is.
  static engine::Routine LoadStageBundle();
  static engine::Routine LoadDispatchBundle();
  static engine::Routine LoadMansionBundle();

  // Lookups. All compare texts ordinally and case-sensitively and walk their list in bundle order.
  // The first unit whose unitKey contains `maidName` ("MAID_ROVEZOD" + "_NAME", or "ROVEZOD").
  static Unit* FindUnitData(std::string_view maidName);
  // The first item (chips included) whose itemType equals the key.
  static ItemDataModel* FindItemData(std::string_view itemType);
  static ChipDataModel* FindChipData(std::string_view chipType);
  // The template named by the English name of the unit key ("MAID_ROVEZOD_NAME" -> "Rovezod").
  static engine::GameObject* FindMaidPrefab(std::string_view maidKey);
  // The first skeletal-animation data asset whose skeleton document (the text asset it was read
  // from) is named `name` + ".json"; null without a message.
  static engine::SkeletonDataAsset* FindSkeletonDataAsset(std::string_view name);
  // The ui bundle's template of that name; null without a message.
  static engine::GameObject* FindUIPrefab(std::string_view name);
  // The unit bundle's effect template of that name; null without a message.
  static engine::GameObject* FindCharacterComeout(std::string_view name);

  // The fields above belong to the engine (engine::EngineContext): the outermost engine's end
  // empties them, as before the first use, and closes the bundles.
};

}  // namespace Vestrel
