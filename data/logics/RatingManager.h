#pragma once
// The arena rating table by mark level (the same scale as Tier: 0 is the top, 10 unranked).

#include <array>
#include <cstdint>

namespace VestrelServer::Logics::Rating {

struct RatingInfo {
  uint32_t WeeklyReward = 0;
  uint32_t WinRating = 0;
  uint32_t LoseRating = 0;
  uint32_t EnemyLoseRating = 0;
  uint32_t Penalty = 0;

  bool operator==(const RatingInfo&) const = default;
};

class RatingManager {
 public:
  // Indexed by mark level.
  static const std::array<RatingInfo, 11> infos;

  // 10 when unranked; otherwise 9 - rating / 300 while that is above 4 (rating below 1500), and
  // from 1500 on by rank: 1 -> 0, up to 10 (zero and negative ranks included) -> 1, up to 100 -> 2,
  // up to 1000 -> 3, above -> 4. For a ranked player it equals the number of the player's Tier.
  static int32_t GetMarkLevel(uint32_t rating, int64_t rank, bool unranked);
  static const RatingInfo& GetInfo(uint32_t rating, int64_t rank, bool unranked);
};

}  // namespace VestrelServer::Logics::Rating
