#pragma once
// The chip record of the player-state caches (no namespace, as the caches use it).

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace Vestrel {

// The client's record of one owned chip; also the wire shape of chips in the game-start snapshot
// and the chip gacha reply. (The arena opponent's chips use Possessions::Chip.)
struct Chip {
  VESTREL_RECORD(Chip)

  int64_t id = 0;
  uint32_t upgradeCount = 0;  // star upgrades done
  bool isLocked = false;      // kept from material use and disassembly
  bool isEquipped = false;    // sits in a maid's slot
  std::string type;           // chip key
  uint32_t exp = 0;           // upgrade EXP collected

  bool operator==(const Chip&) const = default;
};

}  // namespace Vestrel
