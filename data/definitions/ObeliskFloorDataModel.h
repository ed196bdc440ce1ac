#pragma once
// ObeliskFloorDataModel: one floor of the tower mode, found by its asset name: its battlefield, its
// special rule, where its enemies stand, and its drops.

#include <cstdint>
#include <memory>
#include <string>

#include "data/SharedList.h"
#include "data/definitions/AssetRefs.h"
#include "data/definitions/MemberwiseCopy.h"
#include "data/definitions/StageItem.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

// One enemy of a floor: its template, a preview sprite, its level and its placement.
struct ObeliskSpawnStruct {
  VESTREL_RECORD(ObeliskSpawnStruct)

  TemplateRef enemyObject;
  SpriteRef ghostSprite;
  uint32_t level = 0;
  float x = 0;
  float y = 0;
};

class ObeliskFloorDataModel : public engine::DataAsset {
  VESTREL_OBJECT(ObeliskFloorDataModel, engine::DataAsset)
 public:
  static constexpr size_t MAX_STAGE_ITEMS = 5;

  TemplateRef map;
  uint32_t timeLimit = 0;
  std::string recommendedLevel;
  std::string mapEffectText;  // translation key of the floor's special rule
  SharedList<ObeliskSpawnStruct> obeliskSpawnStructs;
  // At most 5 drops; a new floor has 5 empty slots.
  SharedList<StageItem> stageItems{StageItem{}, StageItem{}, StageItem{}, StageItem{}, StageItem{}};

  // A member-wise copy for one battle: plain fields are the copy's own, the lists are shared.
  std::unique_ptr<ObeliskFloorDataModel> CreateObeliskFloorInstance() const {
    return MemberwiseCopy(*this);
  }

  // Authoring check on edit (not run by the game): more than 5 drop slots are cut to the first 5
  // with an error log line.
  void OnValidate();
};

}  // namespace Vestrel
