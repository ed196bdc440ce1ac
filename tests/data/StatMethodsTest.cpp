#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data/BattleNumber.h"
#include "data/StatMethods.h"
#include "tests/data/RecordingAlertBoxCreator.h"

using namespace Vestrel;

namespace {

using engine::Result;
using Vestrel::Common::StaticData::StatStaticData;

Stat SampleStat() {
  Stat s;
  s.hp = 1000;
  s.attackRange = 2.5f;
  s.attackPower = 95;
  s.magicAttackPower = 40;
  s.defense = -3;
  s.magicDefense = 7;
  s.dexterity = 12;
  s.agility = 30;
  s.incrementalHP = 12.5f;
  s.incrementalAttackPower = 1.75f;
  s.incrementalMagicAttackPower = 0.3f;
  s.incrementalDefense = -2.5f;
  s.incrementalMagicDefense = 0.5f;
  s.incrementalDexterity = 0.1f;
  s.incrementalAgility = 3.0f;
  return s;
}

TEST(StatScaling, LevelsOfTheSampleStat) {
  const Stat base = SampleStat();
  struct Case {
    uint32_t level;
    int64_t hp, attackPower, magicAttackPower, defense, magicDefense, dexterity, agility;
  };
  const Case cases[] = {
      {0, 1000, 95, 40, -3, 7, 12, 30},  // level 0 counts as level 1
      {1, 1000, 95, 40, -3, 7, 12, 30},
      {2, 1012, 96, 40, -5, 7, 12, 33},  // 12.5 and -2.5 truncated toward zero
      {3, 1025, 98, 40, -8, 8, 12, 36},  // the fraction is dropped once, not per level
      {11, 1125, 112, 43, -28, 12, 13, 60},
      {100, 2237, 268, 69, -250, 56, 21, 327},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Result<Stat> r = StatMethods::CalculateRunTimeStat(&base, c.level);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->hp, c.hp);
    EXPECT_EQ(r->attackPower, c.attackPower);
    EXPECT_EQ(r->magicAttackPower, c.magicAttackPower);
    EXPECT_EQ(r->defense, c.defense);
    EXPECT_EQ(r->magicDefense, c.magicDefense);
    EXPECT_EQ(r->dexterity, c.dexterity);
    EXPECT_EQ(r->agility, c.agility);
    // The range and the increments stay as they were.
    EXPECT_EQ(r->attackRange, base.attackRange);
    EXPECT_EQ(r->incrementalHP, base.incrementalHP);
    EXPECT_EQ(r->incrementalDefense, base.incrementalDefense);
    EXPECT_EQ(r->incrementalAgility, base.incrementalAgility);
  }
}

// A straightforward reading of the rule: the product of two floats is exact in double, and
// rounding that exact product to float gives the float product; then drop the fraction.
int64_t ReferenceGrow(int64_t initial, float increment, uint32_t level) {
  const double m = level == 0 ? 0.0 : static_cast<double>(static_cast<float>(level - 1));
  const double exact = static_cast<double>(increment) * m;
  const float product = static_cast<float>(exact);
  return initial + static_cast<int64_t>(std::trunc(static_cast<double>(product)));
}

TEST(StatScaling, MatchesAStraightforwardReferenceOverRandomIncrementsAndLevels) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int64_t> base(-1000000, 1000000);
  std::uniform_real_distribution<float> small(-50.0f, 50.0f);
  std::uniform_real_distribution<float> large(-1.0e6f, 1.0e6f);
  std::uniform_int_distribution<uint32_t> levels(0, 100);
  for (int i = 0; i < 20000; ++i) {
    Stat s;
    s.hp = base(rng);
    s.attackPower = base(rng);
    s.magicAttackPower = base(rng);
    s.defense = base(rng);
    s.magicDefense = base(rng);
    s.dexterity = base(rng);
    s.agility = base(rng);
    s.attackRange = small(rng);
    auto inc = [&] { return (i % 2 == 0) ? small(rng) : large(rng); };
    s.incrementalHP = inc();
    s.incrementalAttackPower = inc();
    s.incrementalMagicAttackPower = inc();
    s.incrementalDefense = inc();
    s.incrementalMagicDefense = inc();
    s.incrementalDexterity = inc();
    s.incrementalAgility = inc();
    const uint32_t level = levels(rng);

    const Stat r = StatMethods::CalculateRunTimeStat(&s, level).value();
    ASSERT_EQ(r.hp, ReferenceGrow(s.hp, s.incrementalHP, level)) << i;
    ASSERT_EQ(r.attackPower, ReferenceGrow(s.attackPower, s.incrementalAttackPower, level)) << i;
    ASSERT_EQ(r.magicAttackPower,
              ReferenceGrow(s.magicAttackPower, s.incrementalMagicAttackPower, level))
        << i;
    ASSERT_EQ(r.defense, ReferenceGrow(s.defense, s.incrementalDefense, level)) << i;
    ASSERT_EQ(r.magicDefense, ReferenceGrow(s.magicDefense, s.incrementalMagicDefense, level)) << i;
    ASSERT_EQ(r.dexterity, ReferenceGrow(s.dexterity, s.incrementalDexterity, level)) << i;
    ASSERT_EQ(r.agility, ReferenceGrow(s.agility, s.incrementalAgility, level)) << i;
    ASSERT_EQ(r.attackRange, s.attackRange) << i;
  }
}

TEST(StatScaling, TheStaticDataFormScalesAlike) {
  const Stat base = SampleStat();
  StatStaticData data = StatMethods::StatToStatData(&base).value();
  for (uint32_t level : {0u, 1u, 2u, 57u, 100u}) {
    Result<StatStaticData> scaled = StatMethods::CalculateRunTimeStat(&data, level);
    ASSERT_TRUE(scaled.ok());
    Stat expected = StatMethods::CalculateRunTimeStat(&base, level).value();
    EXPECT_EQ(StatMethods::StatDataToStat(&*scaled).value(), expected) << level;
  }
  EXPECT_EQ(data.Hp, 1000);  // the argument is left alone
}

TEST(StatScaling, NonFiniteAndHugeProductsSaturateInsteadOfOverflowing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  Stat s;
  s.hp = 10;
  s.incrementalHP = inf;
  s.attackPower = 10;
  s.incrementalAttackPower = -inf;
  s.magicAttackPower = 10;
  s.incrementalMagicAttackPower = nan;
  s.defense = max - 5;
  s.incrementalDefense = 1.0e30f;
  s.magicDefense = min + 5;
  s.incrementalMagicDefense = -1.0e30f;
  s.dexterity = max;
  s.incrementalDexterity = 1.0f;
  const Stat r = StatMethods::CalculateRunTimeStat(&s, 3).value();
  EXPECT_EQ(r.hp, max);
  EXPECT_EQ(r.attackPower, min + 10);
  EXPECT_EQ(r.magicAttackPower, 10);
  EXPECT_EQ(r.defense, max);
  EXPECT_EQ(r.magicDefense, min);
  EXPECT_EQ(r.dexterity, max);
  // At level 1 an infinite increment adds nothing: infinity x 0 is NaN, which counts as 0.
  EXPECT_EQ(StatMethods::CalculateRunTimeStat(&s, 1)->hp, 10);
}

TEST(BattleNumbers, FloatsBecomeBattleNumbersByTruncationAndSaturation) {
  const float inf = std::numeric_limits<float>::infinity();
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  const std::pair<float, int64_t> cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {1.9f, 1},
      {-1.9f, -1},
      {-2.5f, -2},
      {123456.78f, 123456},
      {9.2233715e18f, 9223371487098961920},
      {9.223372e18f, max},   // 2^63: the first float outside the range
      {-9.223372e18f, min},  // -2^63 is inside the range
      {-1.0e19f, min},
      {inf, max},
      {-inf, min},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [value, number] : cases) EXPECT_EQ(ToBattleNumber(value), number) << value;
  EXPECT_EQ(AddBattleNumbers(max, 1), max);
  EXPECT_EQ(AddBattleNumbers(min, -1), min);
  EXPECT_EQ(AddBattleNumbers(-7, 3), -4);
}

TEST(StatCopies, AreIndependentOfTheirSource) {
  const Stat base = SampleStat();
  Stat copy = StatMethods::Copy(&base).value();
  Stat scaled = StatMethods::CalculateRunTimeStat(&base, 5).value();
  copy.hp = 1;
  scaled.hp = 2;
  EXPECT_EQ(base.hp, 1000);
  EXPECT_EQ(copy.incrementalMagicDefense, base.incrementalMagicDefense);
  EXPECT_EQ(scaled.incrementalDexterity, base.incrementalDexterity);
}

TEST(StatConversion, StatDataRoundTripKeepsEveryValue) {
  const Stat base = SampleStat();
  const StatStaticData data = StatMethods::StatToStatData(&base).value();
  EXPECT_EQ(data.Hp, base.hp);
  EXPECT_EQ(data.AttackRange, base.attackRange);
  EXPECT_EQ(data.Defense, base.defense);
  EXPECT_EQ(data.IncrementalMagicAttackPower, base.incrementalMagicAttackPower);
  EXPECT_EQ(data.IncrementalAgility, base.incrementalAgility);
  EXPECT_EQ(StatMethods::StatDataToStat(&data).value(), base);
  // Every field distinct, so a swapped pair in either direction shows.
  Stat distinct;
  distinct.hp = 1, distinct.attackRange = 2, distinct.attackPower = 3;
  distinct.magicAttackPower = 4, distinct.defense = 5, distinct.magicDefense = 6;
  distinct.dexterity = 7, distinct.agility = 8, distinct.incrementalHP = 9;
  distinct.incrementalAttackPower = 10, distinct.incrementalMagicAttackPower = 11;
  distinct.incrementalDefense = 12, distinct.incrementalMagicDefense = 13;
  distinct.incrementalDexterity = 14, distinct.incrementalAgility = 15;
  const StatStaticData d = StatMethods::StatToStatData(&distinct).value();
  const StatStaticData expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(d, expected);
  EXPECT_EQ(StatMethods::StatDataToStat(&d).value(), distinct);
}

TEST(StatMissingRecord, ShowsTheErrorBoxAndReturnsNoStat) {
  using Box = RecordingAlertBoxCreator::Box;
  struct Case {
    const char* operation;
    std::function<bool()> call;  // true when the call returned a record
  };
  const Case cases[] = {
      {"CalculateRuntimeStat",
       [] { return StatMethods::CalculateRunTimeStat(static_cast<const Stat*>(nullptr), 5).ok(); }},
      {"CalculateRuntimeStat",
       [] { return StatMethods::CalculateRunTimeStat(std::optional<StatStaticData>(), 5).ok(); }},
      {"StatDataToStat", [] { return StatMethods::StatDataToStat(nullptr).ok(); }},
      {"StatToStatData", [] { return StatMethods::StatToStatData(nullptr).ok(); }},
  };
  for (const Case& c : cases) {
    RecordingAlertBoxCreator boxes;
    EXPECT_FALSE(c.call()) << c.operation;
    EXPECT_EQ(boxes.boxes, (std::vector<Box>{{"initialStat is null", c.operation}}));
  }
  RecordingAlertBoxCreator boxes;
  Result<Stat> copy = StatMethods::Copy(nullptr);
  EXPECT_FALSE(copy.ok());
  EXPECT_TRUE(boxes.boxes.empty());  // a missing copy source shows no box
}

TEST(StatMissingRecord, WithoutABoxCreatorTheBoxGoesToTheLog) {
  engine::LogCapture log;
  EXPECT_FALSE(StatMethods::StatToStatData(nullptr).ok());
  EXPECT_TRUE(log.Contains("initialStat is null"));
  EXPECT_TRUE(log.Contains("StatToStatData"));
}

}  // namespace
