#pragma once
// What the player owns, as the server sends it (the game-start snapshot, gacha and shop replies,
// the arena opponent). Plain records: JSON members are the field names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DateTime.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Client::Models::Possessions {

// A chip equipped in one of a maid's slots.
struct MaidChip {
  VESTREL_RECORD(MaidChip)

  int64_t id = 0;
  int64_t maidId = 0;
  uint32_t slot = 0;
  int64_t chipId = 0;

  bool operator==(const MaidChip&) const = default;
};

// A maid the player owns.
struct Maid {
  VESTREL_RECORD(Maid)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;                     // unit key
  std::optional<std::string> skinType;  // skin key; absent (or empty) for the default look
  int64_t exp = 0;
  int32_t passiveLevel = 0;
  int32_t activeLevel = 0;
  int32_t ultimateLevel = 0;
  int32_t upgradeCount = 0;  // overclocks
  uint32_t intimacy = 0;
  std::vector<MaidChip> maidChips;
  engine::DateTime createTime;

  bool operator==(const Maid&) const = default;
};

struct Skin {
  VESTREL_RECORD(Skin)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;  // skin key

  bool operator==(const Skin&) const = default;
};

// A counted item the player owns.
struct Item {
  VESTREL_RECORD(Item)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;    // item key
  uint32_t count = 0;  // in purchase and gacha replies: the new total

  bool operator==(const Item&) const = default;
};

// An owned chip as the server keeps it; carried inside an arena opponent's data. It shares the
// members id, type, exp, isLocked and upgradeCount with the client's Vestrel::Chip.
struct Chip {
  VESTREL_RECORD(Chip)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;  // chip key
  uint32_t exp = 0;
  bool isLocked = false;
  uint32_t upgradeCount = 0;
  engine::DateTime createTime;

  bool operator==(const Chip&) const = default;
};

struct TodaySilverItemPurchaseRecord {
  VESTREL_RECORD(TodaySilverItemPurchaseRecord)

  int64_t id = 0;
  int64_t userId = 0;
  std::string purchaseType;
  uint32_t count = 0;  // bought today

  bool operator==(const TodaySilverItemPurchaseRecord&) const = default;
};

struct TodayPaidGarnetItemPurchaseRecord {
  VESTREL_RECORD(TodayPaidGarnetItemPurchaseRecord)

  int64_t id = 0;
  int64_t userId = 0;
  std::string purchaseType;
  uint32_t count = 0;  // bought today

  bool operator==(const TodayPaidGarnetItemPurchaseRecord&) const = default;
};

}  // namespace Vestrel::Client::Models::Possessions
