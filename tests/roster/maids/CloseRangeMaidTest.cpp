// The close-range maids' numbers and sequences: Bardiche's bleeds (the copy each landed hit gives,
// the burst of every bleed of hers by her ultimate, with or without a target).

#include "roster/effects/DamageOverTime.h"
#include "roster/maids/BardicheBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

class CloseRangeMaids : public RosterWorld {
 protected:
  size_t CountOf(int32_t who, const std::string& line) const {
    size_t count = 0;
    for (const std::string& text : LinesOf(who))
      if (text.rfind(line, 0) == 0) ++count;
    return count;
  }
};

TEST_F(CloseRangeMaids, BardichesNumbersAtTheirLevels) {
  auto* bardiche = SpawnSample<BardicheBehaviour>(
      "Bardiche", true, -4, 0, {.level = 5, .passive = 5, .active = 0, .ultimate = 1});
  ASSERT_NE(bardiche, nullptr);
  ASSERT_TRUE(bardiche->bleed);
  // A bleed of 30 of ATK 100 a second at PL 5, a burst of 3.3 × ATK at UL 1.
  EXPECT_EQ(MaidKit::Amount(bardiche->bleed->passiveConst, 100), 30);
  EXPECT_EQ(bardiche->ultimateConst, 3.3f);
  EXPECT_EQ(MaidKit::Amount(bardiche->ultimateConst, 100), 330);
  EXPECT_EQ(bardiche->activeConst, 1.0f);
}

TEST_F(CloseRangeMaids, BardichesUltimateBurstsEveryBleedOfHersWithOrWithoutATarget) {
  auto* bardiche = SpawnSample<BardicheBehaviour>("Bardiche", true, -4, 0,
                                                  {.level = 5, .passive = 3, .ultimate = 1});
  ASSERT_NE(bardiche, nullptr);
  TestFighter* first = SpawnNurse(0, 0);
  TestFighter* second = SpawnNurse(0, 3);
  TestFighter* clean = SpawnNurse(0, -3);
  for (TestFighter* unit : {first, second, clean}) unit->startFight = false;
  for (TestFighter* unit : {first, second}) unit->AddBuff(bardiche->bleed);
  harness->RunFor(0.5f);

  // Without a living target: no new bleed, both bleeds burst, the clean unit takes nothing.
  bardiche->target = nullptr;
  bardiche->OnAnimationUltimate();
  for (TestFighter* unit : {first, second}) {
    EXPECT_EQ(CountOf(unit->InstanceID(), "Buff On Bleed"), 1u);
    EXPECT_EQ(CountOf(unit->InstanceID(), "Hit "), 2u);  // the first tick and the burst
  }
  EXPECT_EQ(CountOf(clean->InstanceID(), "Hit "), 0u);

  // With the clean unit as target: it bleeds first and bursts with the others.
  bardiche->target = clean;
  bardiche->OnAnimationUltimate();
  EXPECT_EQ(CountOf(clean->InstanceID(), "Buff On Bleed"), 1u);
  EXPECT_EQ(CountOf(clean->InstanceID(), "Hit "), 2u);  // its first tick and the burst
  EXPECT_EQ(CountOf(first->InstanceID(), "Hit "), 3u);
}

}  // namespace
