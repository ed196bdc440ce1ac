#pragma once
// DispatchDataModel: one dispatch mission, found by its `titleKey`: what the dispatched maids must
// meet, how long it takes and what it gives.

#include <cstdint>
#include <string>
#include <vector>

#include "data/CommonTypes.h"
#include "data/definitions/AssetRefs.h"
#include "data/definitions/StageItem.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class DispatchDataModel : public engine::DataAsset {
  VESTREL_OBJECT(DispatchDataModel, engine::DataAsset)
 public:
  static constexpr size_t rewardMaxSize = 5;

  std::string titleKey;
  std::string descriptionKey;
  SpriteRef thumbnail;
  uint32_t requiredLevel = 0;
  uint32_t requiredBirthGrade = 0;
  Vestrel::Common::JobEnum requiredJob = Vestrel::Common::JobEnum::defender;
  uint32_t requiredMaidCount = 0;
  float timeLength = 0;            // seconds
  std::vector<StageItem> rewards;  // at most rewardMaxSize

  // Authoring check on edit (not run by the game): more than 5 rewards are cut to the first 5 with
  // an error log line.
  void OnValidate();
};

}  // namespace Vestrel
