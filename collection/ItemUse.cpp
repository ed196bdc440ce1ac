/*
 * Brings the cached inventory and wallet in line with a use or opening; nothing here sends a
 * request. A used item needs two separate calls, TakeOnePiece for the stack and ApplyEffect for
 * the gain, while CreditReward handles one reward, so a package takes one call per reward. Both
 * caches are fetched anew in each call and may be null.
 */
#include "collection/ItemUse.h"

#include "client/state/MyInfo.h"
#include "client/ui/YouveGotBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/ItemDataModel.h"
#include "engine/core/Log.h"

namespace Vestrel {

bool ItemUse::TakeOnePiece(std::string_view itemType) {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!inventory) return false;
  // A negative result means that the stack could not cover the piece; whatever is left is then
  // cleared and the use still counts as done.
  if (inventory->RemoveItem(itemType, 1) >= 0) return true;
  uint32_t owned = inventory->GetNonProperItemQuantity(itemType);
  engine::Log::Warning(engine::Str("item use: the server used one \"", itemType,
                                   "\" but the inventory holds ", owned, "; counted as 0"));
  if (owned > 0) inventory->RemoveItem(itemType, owned);
  return true;
}

bool ItemUse::ApplyEffect(std::string_view itemType, const ItemDataModel* definition,
                          YouveGotBehaviour* notice) {
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  auto unknown = [] {
    AlertBoxCreator::CreateAlertBox(UNKNOWN_CATEGORY_ALERT);
    return false;
  };
  // Without a wallet this returns before the key is looked at, so not even the alert appears.
  if (!wallet) return false;
  auto show = [&](std::string_view kind, int64_t amount) {
    if (notice) notice->Set(kind, static_cast<int32_t>(amount));
  };
  // The tests look for the text anywhere in the key, not just at its start, and their order
  // decides when a key contains more than one.
  if (itemType.find("CONSUMABLE_CP_") != std::string_view::npos) {
    auto* item = dynamic_cast<const ConsumableItem*>(definition);
    if (!item) return unknown();
    // The wallet call runs while the arguments are evaluated, so the gain is credited even when
    // there is no notice to show it.
    show("commandPower", wallet->ConsumeCPItem(item));
    return true;
  }
  if (itemType.find("CONSUMABLE_AT_") != std::string_view::npos) {
    auto* item = dynamic_cast<const ConsumableItem*>(definition);
    if (!item) return unknown();
    show("attackPower", wallet->ConsumeATItem(item));
    return true;
  }
  if (itemType.find("CONSUMABLE_GARNET") != std::string_view::npos) {
    // Key and definition must agree: a null definition or one of another class ends in the alert
    // before the wallet is touched.
    auto* item = dynamic_cast<const GarnetItem*>(definition);
    if (!item) return unknown();
    wallet->EarnGarnet(item->quantity);
    show("garnet", item->quantity);
    return true;
  }
  if (itemType.find("CONSUMABLE_SILVER") != std::string_view::npos) {
    auto* item = dynamic_cast<const SilverItem*>(definition);
    if (!item) return unknown();
    wallet->EarnSilver(item->quantity);
    show("silver", item->quantity);
    return true;
  }
  return unknown();
}

bool ItemUse::CreditReward(const Client::Controllers::ItemController::OpenPackageReward& reward) {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  const std::string category = reward.Category.value_or("");
  // The cache check is part of each condition, so a known category whose cache is null also ends
  // in the error box.
  if (category == "Item" && inventory) {
    inventory->AddNonProperItem(reward.Type, reward.rewardId, reward.Count);
  } else if (category == "Chip" && inventory) {
    // The count plays no part here: one reward adds one chip under its own id.
    inventory->AddChip(reward.Type, reward.rewardId);
  } else if (category == "Silver" && wallet) {
    wallet->EarnSilver(reward.Count);
  } else if (category == "Garnet" && wallet) {
    wallet->EarnGarnet(reward.Count);
  } else if (category == "PaidGarnet" && wallet) {
    wallet->GarnetPurchased(reward.Count);
  } else {
    AlertBoxCreator::CreateErrorAlertBox("", UNKNOWN_REWARD_CATEGORY);
    return false;
  }
  return true;
}

}  // namespace Vestrel
