/*
 * Keeps the player's items and chips in plain lists that are scanned from the front by key or id,
 * and today's limited purchases in a map from offer key to count. Item changes look for an
 * existing record first and append one only on a miss, which is what keeps one record per key. A
 * chip upgrade also reaches outside the inventory: it charges the wallet held by MyInfo and then
 * removes the chips it consumed.
 */
#include "client/state/MyInventory.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/ChipUpgradeCalculator.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

MyInventory::MyInventory(
    const std::vector<Item>& ownedItems, const std::vector<Vestrel::Chip>& ownedChips,
    const std::vector<Models::Possessions::TodaySilverItemPurchaseRecord>& silverPurchases,
    const std::vector<Models::Possessions::TodayPaidGarnetItemPurchaseRecord>& garnetPurchases)
    : items(ownedItems), chips(ownedChips) {
  // A repeated offer key overwrites instead of summing: counts 2 and then 3 leave 3.
  for (const auto& record : silverPurchases)
    quantityLimitedItemsPurchaseHistory.insert_or_assign(record.purchaseType, record.count);
  // Both currencies share one map, so for a key found in both lists the garnet count, written
  // last, wins.
  for (const auto& record : garnetPurchases)
    quantityLimitedItemsPurchaseHistory.insert_or_assign(record.purchaseType, record.count);
}

// The pointer leads into the vector, so an append or erase can leave it dangling; use it before
// either.
MyInventory::Item* MyInventory::FindItem(std::string_view itemType) {
  for (Item& item : items) {
    if (item.type == itemType) return &item;
  }
  return nullptr;
}

// FindItem writes nothing itself, so dropping const to share its scan changes no record, and the
// result is const again.
const MyInventory::Item* MyInventory::GetItem(std::string_view itemType) const {
  return const_cast<MyInventory*>(this)->FindItem(itemType);
}

uint32_t MyInventory::GetNonProperItemQuantity(std::string_view itemType) const {
  const Item* item = GetItem(itemType);
  return item ? item->count : 0;
}

// A miss is logged as an error here, while GetNonProperItemQuantity quietly answers 0 for the same
// case.
int64_t MyInventory::GetItemId(std::string_view itemType) const {
  if (const Item* item = GetItem(itemType)) return item->id;
  engine::Log::Error(engine::Str(itemType, "에 해당하는 아이템ID가 없습니다."));
  return -1;
}

std::optional<std::string> MyInventory::GetItemType(int64_t itemId) const {
  for (const Item& item : items) {
    if (item.id == itemId) return item.type;
  }
  engine::Log::Error(engine::Str(itemId, "아이디에 해당하는 아이템이 없습니다."));
  return std::nullopt;
}

// Call only after FindItem has missed: a second record with the same key would never be reached by
// the lookups. The owner id is 0 while no player is set.
void MyInventory::AppendItem(std::string_view itemType, int64_t id, uint32_t count) {
  Item item;
  item.type = std::string(itemType);
  item.count = count;
  item.id = id;
  item.userId = MyInfo::Player ? MyInfo::Player->ID : 0;
  items.push_back(std::move(item));
}

void MyInventory::AddNonProperItem(std::string_view itemType, int64_t id, uint32_t count) {
  if (Item* item = FindItem(itemType)) {
    // The stack keeps the id it already has; the id passed in counts only for a new record.
    item->count += count;
    return;
  }
  engine::Log::Debug(engine::Str("없는 아이템이다.", itemType, " ", id, " ", count));
  AppendItem(itemType, id, count);
}

// Replaces the count where AddNonProperItem adds to it. A count of 0 leaves a record with zero
// items, whereas RemoveItem erases a stack it empties.
void MyInventory::SetItem(std::string_view itemType, int64_t id, uint32_t count) {
  if (Item* item = FindItem(itemType)) {
    item->count = count;
    return;
  }
  AppendItem(itemType, id, count);
}

// With 5 owned, removing 2 returns 3, removing 5 erases the record and returns 0, and removing 6
// logs an error and returns -1.
int32_t MyInventory::RemoveItem(std::string_view itemType, uint32_t amount) {
  auto item =
      std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.type == itemType; });
  if (item == items.end()) return -1;
  if (amount < item->count) {
    item->count -= amount;
    // A count above INT32_MAX could come out negative and be taken for the -1 failure, so the
    // answer is capped; the stored count is not.
    return static_cast<int32_t>(std::min<uint32_t>(item->count, INT32_MAX));
  }
  if (amount == item->count) {
    items.erase(item);
    return 0;
  }
  engine::Log::Error("사용할 아이템 수량이 해당 아이템의 전체 수량보다 많음");
  return -1;
}

void MyInventory::AddChip(std::string_view chipType, int64_t chipId) {
  if (!LoadedData::FindChipData(chipType)) {
    engine::Log::Error(engine::Str(chipType, "은 존재하지 않는 칩입니다"));
    return;
  }
  Vestrel::Chip chip;
  chip.id = chipId;
  chip.type = std::string(chipType);
  chips.push_back(std::move(chip));
}

Vestrel::Chip* MyInventory::GetChipFromID(int64_t id) {
  for (Vestrel::Chip& chip : chips) {
    if (chip.id == id) return &chip;
  }
  return nullptr;
}

// Returns copies, so they outlive later changes to the list. Ids 7, 0, 9 with chips 7 and 9 owned
// give chips 7 and 9; an id given twice gives its chip twice.
std::vector<Vestrel::Chip> MyInventory::GetChipsFromIDs(const std::vector<int64_t>& ids) const {
  std::vector<Vestrel::Chip> found;
  for (int64_t id : ids) {
    for (const Vestrel::Chip& chip : chips) {
      if (chip.id == id) {
        found.push_back(chip);
        break;
      }
    }
  }
  return found;
}

void MyInventory::UseUpChip(int64_t id) {
  auto chip =
      std::find_if(chips.begin(), chips.end(), [&](const Vestrel::Chip& c) { return c.id == id; });
  if (chip != chips.end()) chips.erase(chip);
}

// selectedChips must not be the inventory's own chip list, because the last loop erases from that
// list while walking selectedChips; the copies from GetChipsFromIDs fit.
void MyInventory::UpgradeChip(int64_t chipId, uint32_t addedEXP, uint32_t upgradeCount,
                              const std::vector<Vestrel::Chip>& selectedChips) {
  Vestrel::Chip* chip = GetChipFromID(chipId);
  if (!chip) {
    engine::Log::Error(engine::Str("chip ", chipId, " is not owned; the upgrade is not recorded"));
    return;
  }
  // The EXP is an increment, but the upgrade count is the new total. Both are written before the
  // materials go, since erasing from the list can invalidate this pointer.
  chip->exp += addedEXP;
  chip->upgradeCount = upgradeCount;
  // Each material costs the silver of its own stars, as the shared rule and the server count it.
  Common::Logics::ChipUpgradeCalculator::Materials materials;
  for (const Vestrel::Chip& material : selectedChips) {
    const ChipDataModel* definition = LoadedData::FindChipData(material.type);
    // A material whose key the catalogue lacks is entered with 0 stars, so the upgrade still goes
    // through.
    materials.emplace(std::to_string(material.id), definition ? definition->stars : 0u);
  }
  // Without a wallet the charge is skipped, but the materials are still used up.
  if (MyInfo::Wallet)
    MyInfo::Wallet->DeductSilver(Common::Logics::ChipUpgradeCalculator::GetSilver(materials));
  for (const Vestrel::Chip& material : selectedChips) UseUpChip(material.id);
}

// The first purchase of an offer creates its entry at 1. The map's transparent comparison lets
// find take the view directly, so a string is built only for a new entry.
void MyInventory::RecordQuantityLimitedItemsPurchaseHistory(std::string_view purchaseType) {
  auto entry = quantityLimitedItemsPurchaseHistory.find(purchaseType);
  if (entry == quantityLimitedItemsPurchaseHistory.end()) {
    quantityLimitedItemsPurchaseHistory.emplace(std::string(purchaseType), 1u);
  } else {
    entry->second += 1;
  }
}

uint32_t MyInventory::GetQuantityLimitedItemPurchaseHistory(std::string_view purchaseType) const {
  auto entry = quantityLimitedItemsPurchaseHistory.find(purchaseType);
  return entry == quantityLimitedItemsPurchaseHistory.end() ? 0u : entry->second;
}

}  // namespace Vestrel::Client
