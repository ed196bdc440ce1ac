#pragma once
// Consumable items and the two currencies as items.

#include <cstdint>

#include "data/definitions/NonProperItem.h"

namespace Vestrel {

class ConsumableItem : public NonProperItem {
  VESTREL_OBJECT(ConsumableItem, NonProperItem)
 public:
  // What one piece gives when used: command power for "CONSUMABLE_CP_" items, arena tickets for
  // "CONSUMABLE_AT_" items.
  uint32_t increasedCommandPower = 0;
};

class MoneyItem : public ConsumableItem {
  VESTREL_OBJECT(MoneyItem, ConsumableItem)
 public:
  uint32_t quantity = 0;
};

class SilverItem : public MoneyItem {
  VESTREL_OBJECT(SilverItem, MoneyItem)
};

class GarnetItem : public MoneyItem {
  VESTREL_OBJECT(GarnetItem, MoneyItem)
};

}  // namespace Vestrel
