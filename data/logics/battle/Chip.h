#pragma once
// Chip: the battle-log checker's record of one owned chip, read from JSON by its member names. The
// logger builds the checker's chip list by writing each of the client's chip records to JSON and
// reading it back; the server reads the same shape from its own records.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::Logics::Battle {

struct Chip {
  VESTREL_RECORD(Chip)

  int64_t id = 0;
  uint32_t upgradeCount = 0;
  bool isLocked = false;
  bool isEquipped = false;
  std::string type;  // the chip key, parts separated by "_" ("CHIP_SWORDS_Q")
  uint32_t exp = 0;

  // Splits `type` at "_": `localizerKey` = "<part 0>_<part 1>_LABEL", `number` = part 2, or
  // nothing when the key has fewer than three parts (the label rule is ChipUtility's).
  void GetChipLocalizerKey(std::string& localizerKey, std::optional<std::string>& number) const;

  bool operator==(const Chip&) const = default;
};

}  // namespace Vestrel::Common::Logics::Battle
