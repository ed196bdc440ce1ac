/*
 * Picks a tier from two inputs: integer division steps through the lower five, and rank cutoffs
 * tested in rising order settle the rest.
 */
#include "data/logics/TierCalculator.h"

namespace VestrelServer::Common::Logics::Rating {

Tier TierCalculator::CalculateTier(uint32_t rank, uint32_t arenaPoint) {
  // 1499 / 300 is 4, so the subtraction ends at 5.
  if (arenaPoint < 1500) {
    // Every 300 points one tier up, from iron (9) to platinum (5).
    return static_cast<Tier>(static_cast<int32_t>(Tier::iron) -
                             static_cast<int32_t>(arenaPoint / 300));
  }
  if (rank == 1) return Tier::vestrel;
  if (rank <= 10) return Tier::maidOfficer;
  if (rank <= 100) return Tier::maidManager;
  if (rank <= 1000) return Tier::maidStaff;
  return Tier::diamond;
}

}  // namespace VestrelServer::Common::Logics::Rating
