#pragma once
// What using an item or opening a package does to the player's caches once the server confirmed
// it (shared by the description popup and the quick-use popup).
//
// A used consumable's effect, by its key, the first that matches: "CONSUMABLE_CP_" command power
// and "CONSUMABLE_AT_" arena tickets (both by the definition's increasedCommandPower, no cap),
// "CONSUMABLE_GARNET" free garnets and "CONSUMABLE_SILVER" silver (by the definition's quantity);
// anything else, or a definition of the wrong kind, is the alert
// "USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX" and credits nothing. A package's rewards are credited by
// category: "Item", "Chip" (the reward's id is the new possession's), "Silver", "Garnet",
// "PaidGarnet"; another category is the error box "Reward category doesn't exist" and is skipped.

#include <string>
#include <string_view>

#include "client/net/controllers/ItemController.h"

namespace Vestrel {

class ItemDataModel;
class YouveGotBehaviour;

class ItemUse {
 public:
  static constexpr const char* UNKNOWN_CATEGORY_ALERT = "USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX";
  static constexpr const char* UNKNOWN_REWARD_CATEGORY = "Reward category doesn't exist";

  // Takes one piece of `itemType` off the inventory after the server used it. When the local
  // count is short (or the item is missing), the server's word holds: the count is clamped at 0
  // and a line is logged. False only without an inventory.
  static bool TakeOnePiece(std::string_view itemType);
  // Applies the effect of one used consumable and shows the gain notice (when there is one).
  // True when something was credited.
  static bool ApplyEffect(std::string_view itemType, const ItemDataModel* definition,
                          YouveGotBehaviour* notice);
  // Credits one package reward; false (after the error box) for an unknown category.
  static bool CreditReward(const Client::Controllers::ItemController::OpenPackageReward& reward);
};

}  // namespace Vestrel
