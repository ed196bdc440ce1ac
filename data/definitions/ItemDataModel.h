#pragma once
// ItemDataModel: the base of every item definition, found by its key `itemType`. The class of an
// item asset tells the screens how to treat it: chips are owned one by one (ChipDataModel), every
// other item is owned as a count (NonProperItem and below).

#include <cstdint>
#include <string>

#include "data/definitions/AssetRefs.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

enum class ItemCategory : int32_t { proper = 0, consumables = 1, material = 2 };

class ItemDataModel : public engine::DataAsset {
  VESTREL_OBJECT(ItemDataModel, engine::DataAsset)
 public:
  std::string itemType;     // item key
  std::string description;  // translation key
  SpriteRef thumbnail;
  ItemCategory itemCategory = ItemCategory::proper;
};

}  // namespace Vestrel
