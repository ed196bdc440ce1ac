#pragma once
// The arena tier of a player: arena points decide below 1500, the rank from 1500 on.

#include <cstdint>

namespace VestrelServer::Common::Logics::Rating {

// Values travel as numbers; 0 is the top tier. `unranked` is never computed, only stored.
enum class Tier : int32_t {
  vestrel = 0,
  maidOfficer = 1,
  maidManager = 2,
  maidStaff = 3,
  diamond = 4,
  platinum = 5,
  gold = 6,
  silver = 7,
  bronze = 8,
  iron = 9,
  unranked = 10,
};

class TierCalculator {
 public:
  // 0-299 iron, 300-599 bronze, 600-899 silver, 900-1199 gold, 1200-1499 platinum; from 1500:
  // rank 1 vestrel, 0 or 2-10 maidOfficer, 11-100 maidManager, 101-1000 maidStaff, above diamond.
  static Tier CalculateTier(uint32_t rank, uint32_t arenaPoint);
};

}  // namespace VestrelServer::Common::Logics::Rating
