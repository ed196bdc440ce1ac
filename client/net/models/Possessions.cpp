/*
 * Gives the possession records their reflected names, which are also their JSON member names. A
 * Maid carries its equipped chips as a list of MaidChip entries, and these point to chips by id
 * instead of containing them. The type names start with "Possessions.", which keeps this Chip
 * apart from the client's own Chip record.
 */
#include "client/net/models/Possessions.h"

namespace Vestrel::Client::Models::Possessions {

VESTREL_TYPE_NAMED(MaidChip, "Possessions.MaidChip") {
  type.Field("id", &MaidChip::id);
  type.Field("maidId", &MaidChip::maidId);
  type.Field("slot", &MaidChip::slot);
  // Links to the id of a chip record, while id above belongs to the link itself.
  type.Field("chipId", &MaidChip::chipId);
}

VESTREL_TYPE_NAMED(Maid, "Possessions.Maid") {
  type.Field("id", &Maid::id);
  type.Field("userId", &Maid::userId);
  type.Field("type", &Maid::type);
  // Holds a skin key, so it is matched against Skin::type and not against Skin::id.
  type.Field("skinType", &Maid::skinType);
  type.Field("exp", &Maid::exp);
  type.Field("passiveLevel", &Maid::passiveLevel);
  type.Field("activeLevel", &Maid::activeLevel);
  type.Field("ultimateLevel", &Maid::ultimateLevel);
  type.Field("upgradeCount", &Maid::upgradeCount);
  type.Field("intimacy", &Maid::intimacy);
  type.Field("maidChips", &Maid::maidChips);
  type.Field("createTime", &Maid::createTime);
}

VESTREL_TYPE_NAMED(Skin, "Possessions.Skin") {
  type.Field("id", &Skin::id);
  type.Field("userId", &Skin::userId);
  type.Field("type", &Skin::type);
}

VESTREL_TYPE_NAMED(Item, "Possessions.Item") {
  type.Field("id", &Item::id);
  type.Field("userId", &Item::userId);
  type.Field("type", &Item::type);
  // In replies this is the new total, so it replaces the held count: with 3 owned and 2 bought it
  // reads 5, and adding it would give 8.
  type.Field("count", &Item::count);
}

// Has no isEquipped, unlike Vestrel::Chip: whether a chip is in use shows in the maids' maidChips,
// where an entry's chipId equals its id.
VESTREL_TYPE_NAMED(Chip, "Possessions.Chip") {
  type.Field("id", &Chip::id);
  type.Field("userId", &Chip::userId);
  type.Field("type", &Chip::type);
  type.Field("exp", &Chip::exp);
  type.Field("isLocked", &Chip::isLocked);
  type.Field("upgradeCount", &Chip::upgradeCount);
  type.Field("createTime", &Chip::createTime);
}

VESTREL_TYPE_NAMED(TodaySilverItemPurchaseRecord, "Possessions.TodaySilverItemPurchaseRecord") {
  type.Field("id", &TodaySilverItemPurchaseRecord::id);
  type.Field("userId", &TodaySilverItemPurchaseRecord::userId);
  type.Field("purchaseType", &TodaySilverItemPurchaseRecord::purchaseType);
  type.Field("count", &TodaySilverItemPurchaseRecord::count);
}

// Has the same four members as the silver record but is a type of its own, so the daily counts of
// the two currencies stay apart.
VESTREL_TYPE_NAMED(TodayPaidGarnetItemPurchaseRecord,
                   "Possessions.TodayPaidGarnetItemPurchaseRecord") {
  type.Field("id", &TodayPaidGarnetItemPurchaseRecord::id);
  type.Field("userId", &TodayPaidGarnetItemPurchaseRecord::userId);
  type.Field("purchaseType", &TodayPaidGarnetItemPurchaseRecord::purchaseType);
  type.Field("count", &TodayPaidGarnetItemPurchaseRecord::count);
}

}  // namespace Vestrel::Client::Models::Possessions
