#pragma once
// Shop offers for in-game currency: items for silver, items for paid garnets, and skins.

#include <cstdint>
#include <string>

#include "data/definitions/DataAsset.h"
#include "data/definitions/ItemDataModel.h"

class PurchaseSilverItemDataModel : public DataAsset {
  VESTREL_OBJECT(PurchaseSilverItemDataModel, DataAsset)
 public:
  std::string purchaseType;  // offer key sent to the server
  engine::Ref<ItemDataModel> itemDataModel;
  uint32_t itemCount = 0;
  uint32_t price = 0;
  uint32_t maxPurchaseCount = 0;  // purchase limit
};

class PurchasePaidGarnetItemDataModel : public DataAsset {
  VESTREL_OBJECT(PurchasePaidGarnetItemDataModel, DataAsset)
 public:
  std::string purchaseType;
  engine::Ref<ItemDataModel> itemDataModel;
  uint32_t itemCount = 0;
  uint32_t price = 0;
  uint32_t maxPurchaseCount = 0;
};

class PurchaseSkinDataModel : public DataAsset {
  VESTREL_OBJECT(PurchaseSkinDataModel, DataAsset)
 public:
  std::string skinType;
  std::string maidType;
  int64_t price = 0;
};
