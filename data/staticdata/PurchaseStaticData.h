#pragma once
// The shop offers for in-game currency. The paid-garnet record's name is spelled as the server
// spells it. The skin offer record has no namespace.

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct PurchaseSilverItemStaticData {
  VESTREL_RECORD(PurchaseSilverItemStaticData)

  std::string ItemType;
  uint32_t ItemCount = 0;
  uint32_t Price = 0;
  uint32_t MaxPurchaseCount = 0;

  bool operator==(const PurchaseSilverItemStaticData&) const = default;
};

struct PurchasePaidGarentItemStaticData {
  VESTREL_RECORD(PurchasePaidGarentItemStaticData)

  std::string ItemType;
  uint32_t ItemCount = 0;
  uint32_t Price = 0;
  uint32_t MaxPurchaseCount = 0;

  bool operator==(const PurchasePaidGarentItemStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData

struct PurchaseSkinStaticData {
  VESTREL_RECORD(PurchaseSkinStaticData)

  std::string SkinType;
  int64_t Price = 0;

  bool operator==(const PurchaseSkinStaticData&) const = default;
};
