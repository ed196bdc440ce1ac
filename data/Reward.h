#pragma once
// Reward: what the server gives, as every reward of a server reply carries it (the wire records
// extend it). `Category` is one of "Silver", "Garnet", "Item", "Chip" and, for quest rewards, also
// "Maid", "Skin", "Furniture" (the value names of RewardCategory); `Type` is the key of what is
// given, or "MONEYITEM_SILVER" / "MONEYITEM_GARNET". A reward whose item has no category (the
// static-data export meets a few) has none: it is written as null.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace Vestrel::Common {

struct Reward {
  VESTREL_RECORD(Reward)

  std::optional<std::string> Category;
  std::string Type;
  uint32_t Count = 0;

  bool operator==(const Reward&) const = default;
};

}  // namespace Vestrel::Common
