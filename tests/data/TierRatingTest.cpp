/*
 * Checks the two ways a player's standing is computed and that they agree. TierCalculator turns
 * rank and points into a tier, RatingManager turns rating, rank and an unranked flag into a mark
 * level that selects a row of its table. Both go by points in steps of 300 below 1500 and by rank
 * from there on, so the cases sit on either side of each border.
 */
#include <gtest/gtest.h>

#include "data/logics/RatingManager.h"
#include "data/logics/TierCalculator.h"

namespace {

using VestrelServer::Common::Logics::Rating::Tier;
using VestrelServer::Common::Logics::Rating::TierCalculator;
using VestrelServer::Logics::Rating::RatingManager;

TEST(Tiers, PointsBelow1500AndRankFrom1500) {
  struct Case {
    uint32_t rank, points;
    Tier tier;
  };
  // All rows below 1500 points have rank 1, the best one, and still get the low tiers: rank counts
  // only from 1500. There only rank 1 is vestrel; rank 0 falls in with ranks 2 to 10.
  const Case cases[] = {
      {1, 0, Tier::iron},
      {1, 299, Tier::iron},
      {1, 300, Tier::bronze},
      {1, 599, Tier::bronze},
      {1, 600, Tier::silver},
      {1, 899, Tier::silver},
      {1, 900, Tier::gold},
      {1, 1199, Tier::gold},
      {1, 1200, Tier::platinum},
      {1, 1499, Tier::platinum},
      {1, 1500, Tier::vestrel},
      {0, 1500, Tier::maidOfficer},
      {2, 1500, Tier::maidOfficer},
      {10, 9000, Tier::maidOfficer},
      {11, 1500, Tier::maidManager},
      {100, 1500, Tier::maidManager},
      {101, 1500, Tier::maidStaff},
      {1000, 1500, Tier::maidStaff},
      {1001, 5000, Tier::diamond},
      {4294967295u, 4294967295u, Tier::diamond},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TierCalculator::CalculateTier(c.rank, c.points), c.tier)
        << "rank " << c.rank << ", points " << c.points;
}

TEST(MarkLevels, RatingBelow1500AndRankFrom1500) {
  struct Case {
    uint32_t rating;
    int64_t rank;
    bool unranked;
    int32_t mark;
  };
  // The unranked flag wins over the rating: 2000 still gives 10. Rank is signed here, and 0 and -5
  // are treated like ranks 2 to 10, giving 1.
  const Case cases[] = {
      {2000, 0, true, 10},        {0, 1, true, 10},       {0, 1, false, 9},
      {299, 1, false, 9},         {300, 1, false, 8},     {1199, 1, false, 6},
      {1200, 1, false, 5},        {1499, 1, false, 5},    {1500, 1, false, 0},
      {1500, 2, false, 1},        {1500, 10, false, 1},   {1500, 0, false, 1},
      {1500, -5, false, 1},       {1500, 11, false, 2},   {1500, 100, false, 2},
      {1500, 101, false, 3},      {1500, 1000, false, 3}, {1500, 1001, false, 4},
      {4294967295u, 1, false, 0},  // a rating far above 1500 still goes by rank
  };
  for (const Case& c : cases)
    EXPECT_EQ(RatingManager::GetMarkLevel(c.rating, c.rank, c.unranked), c.mark)
        << "rating " << c.rating << ", rank " << c.rank << ", unranked " << c.unranked;
}

TEST(MarkLevels, ARankedPlayersMarkLevelIsTheNumberOfTheirTier) {
  const uint32_t ranks[] = {0, 1, 2, 10, 11, 100, 101, 1000, 1001, 50000};
  // Steps of 50 land on each border from 300 to 1500. The cast ties the order of the Tier
  // enumerators to the mark levels, vestrel being 0 and iron 9, so reordering them breaks this
  // test.
  for (uint32_t rating = 0; rating <= 3000; rating += 50)
    for (uint32_t rank : ranks)
      EXPECT_EQ(RatingManager::GetMarkLevel(rating, rank, false),
                static_cast<int32_t>(TierCalculator::CalculateTier(rank, rating)))
          << "rating " << rating << ", rank " << rank;
}

TEST(MarkLevels, InfoIsTheRowOfTheMarkLevel) {
  // Rating 1500 with rank 1 selects row 0, rank 5 selects row 1, and rating 0 selects row 9.
  EXPECT_EQ(RatingManager::GetInfo(1500, 1, false).WeeklyReward, 600u);
  EXPECT_EQ(RatingManager::GetInfo(1500, 1, false).Penalty, 100u);
  EXPECT_EQ(RatingManager::GetInfo(1500, 5, false).EnemyLoseRating, 3u);
  EXPECT_EQ(RatingManager::GetInfo(0, 1, false).WinRating, 50u);
  EXPECT_EQ(RatingManager::GetInfo(0, 1, false).LoseRating, 1u);
  const auto& unranked = RatingManager::GetInfo(0, 1, true);
  // Row 10 belongs to unranked players: it wins as much as row 9 but earns no weekly reward.
  EXPECT_EQ(unranked, RatingManager::infos[10]);
  EXPECT_EQ(unranked.WinRating, 50u);
  EXPECT_EQ(unranked.WeeklyReward, 0u);
}

}  // namespace
