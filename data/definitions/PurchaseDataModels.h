#pragma once
// Shop offers for in-game currency: items for silver, items for paid garnets, and skins.

#include <cstdint>
#include <string>

#include "data/definitions/ItemDataModel.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class PurchaseSilverItemDataModel : public engine::DataAsset {
  VESTREL_OBJECT(PurchaseSilverItemDataModel, engine::DataAsset)
 public:
  std::string purchaseType;  // offer key sent to the server
  engine::Ref<ItemDataModel> itemDataModel;
  uint32_t itemCount = 0;
  uint32_t price = 0;
  uint32_t maxPurchaseCount = 0;  // purchase limit
};

class PurchasePaidGarnetItemDataModel : public engine::DataAsset {
  VESTREL_OBJECT(PurchasePaidGarnetItemDataModel, engine::DataAsset)
 public:
  std::string purchaseType;
  engine::Ref<ItemDataModel> itemDataModel;
  uint32_t itemCount = 0;
  uint32_t price = 0;
  uint32_t maxPurchaseCount = 0;
};

class PurchaseSkinDataModel : public engine::DataAsset {
  VESTREL_OBJECT(PurchaseSkinDataModel, engine::DataAsset)
 public:
  std::string skinType;
  std::string maidType;
  int64_t price = 0;
};

}  // namespace Vestrel
