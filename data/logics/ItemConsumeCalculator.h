#pragma once
// The server's effect of using consumable items, read from the item key's "_" parts
// ("CONSUMABLE_CP_BOXOFDONUTS", "CONSUMABLE_SILVER_1000", "PACKAGEIAP_..."). Parts compare
// ordinally and case-sensitively; arithmetic is unsigned 32-bit.

#include <cstdint>
#include <string_view>

namespace Vestrel::Common::Logics {

class ItemConsumeCalculator {
 public:
  static constexpr std::string_view COMMAND_POWER = "CommandPower";
  static constexpr std::string_view ARENA_TICKET = "ArenaTicket";
  static constexpr std::string_view SILVER = "Silver";
  static constexpr std::string_view FREE_GARNET = "FreeGarnet";
  static constexpr std::string_view PACKAGE_IAP = "PackageIAP";

  // Which of the five kinds using the item is; empty for anything else.
  static std::string_view GetCosumingType(std::string_view itemType);
  // "CONSUMABLE_CP_BOXOFDONUTS": count x 50; "CONSUMABLE_CP_CHOCOLATEBAR": count x 30; else 0.
  static uint32_t GetIncreasingCommandPower(std::string_view itemType, uint32_t count);
  // "CONSUMABLE_AT_BUNDLE": count x 5; "CONSUMABLE_AT_PACKAGE": count x 10; else 0.
  static uint32_t GetIncreasingArenaTicket(std::string_view itemType, uint32_t count);
  // "CONSUMABLE_SILVER_<n>": count x n. A third part that is not an unsigned 32-bit decimal
  // number is a data fault: it is logged and gives 0.
  static uint32_t GetIncreasingSilver(std::string_view itemType, uint32_t count);
  // "CONSUMABLE_GARNET_<n>": the same as silver.
  static uint32_t GetIncreasingFreeGarnet(std::string_view itemType, uint32_t count);
};

}  // namespace Vestrel::Common::Logics
