#pragma once
// StageItem: one reward entry of a stage, obelisk floor, dispatch mission, package or furniture
// piece: an item (empty = no entry), how many, and the drop chance (authored from 0 to 1).

#include <cstdint>

#include "data/definitions/ItemDataModel.h"
#include "engine/core/Reflection.h"

namespace Vestrel {

struct StageItem {
  VESTREL_RECORD(StageItem)

  engine::Ref<ItemDataModel> item;
  int32_t quantity = 0;
  float probability = 0;
};

}  // namespace Vestrel
