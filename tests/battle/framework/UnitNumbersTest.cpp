// The battle's numbers: hit rate, damage after defense, criticals and the attack cooldown, as
// tables; and the death check on the numbers' edges.

#include <gtest/gtest.h>

#include <limits>

#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

constexpr BattleNumber MAX = std::numeric_limits<BattleNumber>::max();

// Each row is checked twice: exactly, against the same float operations in the same order, and
// loosely, against the rounded rate in the table.
TEST(UnitNumbers, HitRateFollowsTheGapBetweenAgilityAndDexterity) {
  struct Case {
    BattleNumber dexterity, agility;
    float rate;
  };
  const Case cases[] = {
      {100, 100, 1.0f},   // equal: always hits
      {500, 100, 1.0f},   // dexterity above
      {0, 200, 0.5f},     // 200 above: one half
      {100, 300, 0.5f},   //
      {0, 600, 0.25f},    // 200 / (200 + 600)
      {-100, 100, 0.5f},  // negative dexterity widens the gap
  };
  for (const Case& c : cases) {
    // The documented order of single-precision operations.
    float expected = c.rate;
    if (c.dexterity < c.agility) {
      const float d = static_cast<float>(c.agility - c.dexterity);
      // This equals 200 / (200 + d) on paper but may round differently. For d = 600 the bracket is
      // 1.3333 and the result 1 - 0.75 = 0.25. Rearranging it could break the exact comparison.
      expected = 1.0f - 1.0f / (200.0f / d + 1.0f);
    }
    EXPECT_EQ(UnitBehaviour::HitRateOf(c.dexterity, c.agility), expected)
        << c.dexterity << " vs " << c.agility;
    EXPECT_FLOAT_EQ(UnitBehaviour::HitRateOf(c.dexterity, c.agility), c.rate);
  }
}

// For a defense of 0 or more the rows fit power * 100 / (100 + defense): 1000 against 25 gives
// 100000 / 125 = 800, and 5 against 100 gives 500 / 200, cut to 2.
TEST(UnitNumbers, DamageAfterDefense) {
  struct Case {
    BattleNumber power, defense, damage;
  };
  const Case cases[] = {
      {1000, 0, 1000},                     // defense 0 passes the power
      {1000, 25, 800},                     //
      {5, 100, 2},                         // integer division truncates
      {1000, 100, 500},                    //
      {1000, -1, 2000},                    // any negative defense doubles exactly
      {1000, -30, 2000},                   //
      {1000, -1000, 2000}, {0, -30, 0},    // nothing to double
      {-50, 0, 0},                         // a negative power deals nothing (never heals)
      {-50, -30, 0},       {MAX, 0, MAX},  // saturates instead of overflowing
      {MAX, -1, MAX},      {1000, std::numeric_limits<BattleNumber>::min(), 2000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnitBehaviour::DamageAfterDefense(c.power, c.defense), c.damage)
        << c.power << " against " << c.defense;
}

// The rows fit 1 / (1000 / dexterity + 1) with an integer division: 100 gives 1 / 11, and 1001
// gives 1000 / 1001 = 0, hence a certain critical. Values below 1 count as 1, which also avoids
// dividing by zero.
TEST(UnitNumbers, CriticalRateByDexterity) {
  struct Case {
    BattleNumber dexterity;
    float chance;
  };
  const Case cases[] = {
      {-5, 1.0f / 1001}, {0, 1.0f / 1001}, {1, 1.0f / 1001}, {100, 1.0f / 11},
      {500, 1.0f / 3},   {1000, 1.0f / 2}, {1001, 1.0f},     {MAX, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AttackingUnitBehaviour::CriticalRate(c.dexterity), c.chance) << c.dexterity;
}

class UnitNumbersInBattle : public BattleTestWorld {};

// The two parts are reduced separately, then added, then doubled. Here 1000 against 25 gives 800
// and magic 100 against -30 gives 200, so 1000 in all and 2000 as a critical. Negative parts each
// count as 0, and the sum and the doubling stop at MAX.
TEST_F(UnitNumbersInBattle, CalculateDamageAddsBothPartsAndDoublesACritical) {
  auto* unit = SpawnUnit<TestFighter>("TestNurse", false, 5, 0);
  ASSERT_NE(unit, nullptr);
  unit->fieldStat.defense = 25;
  unit->fieldStat.magicDefense = -30;
  EXPECT_EQ(unit->CalculateDamage(1000, 0, false), 800);  // magic 0 whatever the defense
  EXPECT_EQ(unit->CalculateDamage(1000, 100, false), 1000);
  EXPECT_EQ(unit->CalculateDamage(1000, 100, true), 2000);
  EXPECT_EQ(unit->CalculateDamage(-1000, -100, true), 0);
  EXPECT_EQ(unit->CalculateDamage(MAX, MAX, true), MAX);
}

// Agility is scaled by 1000 and shifted by 1 to form the divisor: 250 divides the base by 1.25,
// while -500 divides it by 0.5 and so doubles it.
TEST_F(UnitNumbersInBattle, NormalAttackCooldownFollowsAgility) {
  auto* unit = SpawnUnit<TestFighter>("TestNurse", false, 5, 0);
  ASSERT_NE(unit, nullptr);
  const float base = unit->character->baseNormalAttackCooldown;
  struct Case {
    BattleNumber agility;
    float cooldown;
  };
  const Case cases[] = {{0, base}, {1000, base / 2}, {-500, base * 2}, {250, base / 1.25f}};
  for (const Case& c : cases) {
    // The cooldown is read right after the field changes, so it has to be worked out from the
    // current agility on every call.
    unit->fieldStat.agility = c.agility;
    EXPECT_EQ(unit->NormalAttackCooldown(),
              base / (static_cast<float>(c.agility) / 1000.0f + 1.0f));
    EXPECT_FLOAT_EQ(unit->NormalAttackCooldown(), c.cooldown) << c.agility;
  }
}

// Addition and subtraction must saturate. Taking MAX off twice would wrap round to a positive
// number in plain arithmetic, and adding the minimum to a negative hp has to stay at the minimum.
TEST_F(UnitNumbersInBattle, HealsAndHitsStayWithinTheLimits) {
  auto* unit = SpawnUnit<TestFighter>("TestNurse", false, 5, 0);
  ASSERT_NE(unit, nullptr);
  unit->fieldStat.hp = 10;
  unit->IncreaseHP(MAX);
  EXPECT_EQ(unit->fieldStat.hp, unit->runtimeStat.hp);
  unit->ReduceHP(MAX);
  unit->ReduceHP(MAX);
  EXPECT_LT(unit->fieldStat.hp, 0);
  unit->IncreaseHP(std::numeric_limits<BattleNumber>::min());
  EXPECT_EQ(unit->fieldStat.hp, std::numeric_limits<BattleNumber>::min());
}

}  // namespace
