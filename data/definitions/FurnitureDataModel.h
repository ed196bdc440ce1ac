#pragma once
// FurnitureDataModel: one furniture piece, found by its `type`: its price, the room-grid cells it
// covers and what it produces.

#include <cstdint>
#include <string>
#include <vector>

#include "data/definitions/AssetRefs.h"
#include "data/definitions/StageItem.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class FurnitureDataModel : public engine::DataAsset {
  VESTREL_OBJECT(FurnitureDataModel, engine::DataAsset)
 public:
  std::string type;  // furniture key
  SpriteRef sprite;
  std::string currency;  // which currency buys it
  uint32_t price = 0;
  std::vector<std::string> interactivities;
  std::vector<std::string> properties;
  std::string category;
  uint32_t occupyingGridsX = 0;
  uint32_t occupyingGridsY = 0;
  StageItem reward;            // what it produces; an empty item means none
  float rewardTimeLength = 0;  // seconds until the reward can be collected again
};

}  // namespace Vestrel
