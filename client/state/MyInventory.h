#pragma once
// MyInventory: the player's counted items, owned chips and today's purchases of the
// quantity-limited shop offers, built from the snapshot and changed by the screens after
// confirmed server calls. Failures are logged or answered with -1 or nothing; nothing here shows
// a box of its own. Frame loop only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Chip.h"
#include "client/net/models/Possessions.h"

namespace Vestrel::Client {

class MyInventory {
 public:
  using Item = Models::Possessions::Item;

  MyInventory(
      const std::vector<Item>& items, const std::vector<Vestrel::Chip>& chips,
      const std::vector<Models::Possessions::TodaySilverItemPurchaseRecord>& silverPurchases,
      const std::vector<Models::Possessions::TodayPaidGarnetItemPurchaseRecord>& garnetPurchases);

  std::vector<Item> items;  // at most one record per item key
  std::vector<Vestrel::Chip> chips;
  std::map<std::string, uint32_t, std::less<>> quantityLimitedItemsPurchaseHistory;

  std::vector<Item> GetItemList() const { return items; }
  const Item* GetItem(std::string_view itemType) const;
  uint32_t GetNonProperItemQuantity(std::string_view itemType) const;
  int64_t GetItemId(std::string_view itemType) const;  // -1 (and an error line) when not owned
  std::optional<std::string> GetItemType(int64_t itemId) const;
  // Adds to the owned stack, or appends a new record owned by the player.
  void AddNonProperItem(std::string_view itemType, int64_t id, uint32_t count);
  void SetItem(std::string_view itemType, int64_t id, uint32_t count);
  // The count left (0: the record is gone), or -1 when not owned or short (nothing changes).
  int32_t RemoveItem(std::string_view itemType, uint32_t amount);

  void AddChip(const Vestrel::Chip& chip) { chips.push_back(chip); }
  // A new chip of a key the chip catalogue knows; an unknown key adds nothing.
  void AddChip(std::string_view chipType, int64_t chipId);
  Vestrel::Chip* GetChipFromID(int64_t id);
  // The owned chips with these ids, in order; ids without a chip (0: an empty slot) are skipped.
  std::vector<Vestrel::Chip> GetChipsFromIDs(const std::vector<int64_t>& ids) const;
  template <size_t N>
  std::vector<Vestrel::Chip> GetChipsFromIDs(const std::array<int64_t, N>& ids) const {
    return GetChipsFromIDs(std::vector<int64_t>(ids.begin(), ids.end()));
  }
  void UseUpChip(int64_t id);
  // After the server confirmed a star upgrade of the chip with the selected material chips: the
  // chip takes the EXP and the count, the wallet pays each material's silver by the material's
  // own stars (the shared chip rule the server applies), the materials leave the inventory.
  void UpgradeChip(int64_t chipId, uint32_t addedEXP, uint32_t upgradeCount,
                   const std::vector<Vestrel::Chip>& selectedChips);

  void RecordQuantityLimitedItemsPurchaseHistory(std::string_view purchaseType);
  uint32_t GetQuantityLimitedItemPurchaseHistory(std::string_view purchaseType) const;

 private:
  Item* FindItem(std::string_view itemType);
  void AppendItem(std::string_view itemType, int64_t id, uint32_t count);
};

}  // namespace Vestrel::Client
