#pragma once
// StageDataModel: one story stage, found by its asset name: its battlefield, costs and rewards, its
// enemy waves and its story.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/SharedList.h"
#include "data/definitions/AssetRefs.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "data/definitions/MemberwiseCopy.h"
#include "data/definitions/StageItem.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

// One entry of a wave: an enemy template (whose unit component carries the enemy's Unit), how many
// of it, and at which spawn point of the map (authored 0 to 16).
struct UnitTypeAndQuantity {
  VESTREL_RECORD(UnitTypeAndQuantity)

  TemplateRef enemyUnitType;
  int32_t quantity = 0;
  int32_t spawnBeaconNumber = 0;
};

// One enemy wave: when it spawns (seconds after the battle start), the level of all its enemies,
// what spawns, and its story (may be empty).
struct Phase {
  VESTREL_RECORD(Phase)

  float startTime = 0;
  uint32_t unitLevel = 0;
  std::vector<UnitTypeAndQuantity> unitTypesAndQuantities;
  engine::Ref<MainScenarioDialogue> dialogue;
};

class StageDataModel : public engine::DataAsset {
  VESTREL_OBJECT(StageDataModel, engine::DataAsset)
 public:
  static constexpr size_t MAX_STAGE_ITEMS = 5;

  TemplateRef map;              // the battlefield
  std::string missionBriefing;  // translation key
  bool isBossStage = false;
  uint32_t requiredCommandPower = 0;
  uint32_t playerExpEarned = 0;
  uint32_t silverEarned = 0;
  uint32_t timeLimit = 0;                           // seconds for the time star
  std::string recommendedLevel;                     // display text
  engine::Ref<MainScenarioDialogue> startDialogue;  // may be empty
  engine::Ref<MainScenarioDialogue> clearDialogue;  // may be empty
  SharedList<Phase> phases;                         // the waves in order
  // Possible drops, at most 5; a slot whose item is empty holds no drop. A new stage has 5 empty
  // slots.
  SharedList<StageItem> stageItems{StageItem{}, StageItem{}, StageItem{}, StageItem{}, StageItem{}};

  // A member-wise copy for one battle: changing a plain field of the copy leaves this asset alone;
  // the phase and drop lists are shared, so a phase changed through the copy changes here too.
  std::unique_ptr<StageDataModel> CreateStageInstance() const { return MemberwiseCopy(*this); }

  // Authoring: every wave after the first gets the first wave's enemy level. Nothing happens for a
  // stage without waves.
  void EqualizeLevels();

  // Authoring check on edit (not run by the game): more than 5 drop slots are cut to the first 5
  // with an error log line.
  void OnValidate();
};

}  // namespace Vestrel
