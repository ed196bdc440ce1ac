/*
 * Turns rating, rank and the unranked flag into a mark level, which then serves as the row index
 * into a fixed table.
 */
#include "data/logics/RatingManager.h"

#include <cstddef>

namespace VestrelServer::Logics::Rating {

const std::array<RatingInfo, 11> RatingManager::infos = {{
    {600, 1, 10, 4, 100},
    {300, 5, 9, 3, 90},
    {200, 10, 8, 2, 80},
    {150, 15, 7, 1, 70},
    {100, 20, 6, 0, 60},
    {60, 25, 5, 0, 50},
    {40, 30, 4, 0, 40},
    {20, 35, 3, 0, 30},
    {10, 40, 2, 0, 20},
    {6, 50, 1, 0, 10},
    {0, 50, 0, 0, 0},
}};

int32_t RatingManager::GetMarkLevel(uint32_t rating, int64_t rank, bool unranked) {
  if (unranked) return 10;
  // Signed, so a high rating gives a small (or negative) m rather than a wrapped large one.
  const int64_t m = 9 - static_cast<int64_t>(rating / 300);
  // Rating 700 gives 9 - 2 = 7 and returns here, with rank ignored.
  if (m > 4) return static_cast<int32_t>(m);
  if (rank == 1) return 0;
  if (rank <= 10) return 1;
  if (rank <= 100) return 2;
  if (rank <= 1000) return 3;
  return 4;
}

const RatingInfo& RatingManager::GetInfo(uint32_t rating, int64_t rank, bool unranked) {
  // The level is always 0 to 10, so it stays inside the eleven rows.
  return infos[static_cast<size_t>(GetMarkLevel(rating, rank, unranked))];
}

}  // namespace VestrelServer::Logics::Rating
