// The roster: target queries, side-wide buffs and crowd control, sums, the victory line-up and
// the end of the battle on a manual clock.

#include <gtest/gtest.h>

#include <limits>

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

using Vestrel::Common::Targetability;

// Fills the roster with units that stand still and checks whom it picks, what it hands out to a
// side and how it ends a battle. The attacker at the origin is the point of view of the queries;
// tests overwrite the current stats in fieldStat and compare the unit found. PartyEnd builds on
// the same fixture, kills units and steps the clock, then reads the counts of phase clears, wins
// and losses and the time scale. The last phase has to be announced before the final kill for that
// kill to slow time.
class PartyQueries : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    attacker = Still("TestMaid", true, 0, 0);
  }
  TestFighter* Still(const std::string& name, bool mySide, float x, float y) {
    auto* unit = SpawnUnit<TestFighter>(name, mySide, x, y);
    unit->StopAllRoutines();
    return unit;
  }
  // Searches from the attacker's place and side. Descending asks for the largest value, otherwise
  // the smallest wins.
  UnitBehaviour* Find(Criteria criterion, bool descending = false) {
    return party->FindTarget(attacker, criterion, descending);
  }
  TestFighter* attacker = nullptr;
};

TEST_F(PartyQueries, EachCriterionPicksByTheCurrentStat) {
  TestFighter* a = Still("TestNurse", false, 5, 0);
  TestFighter* b = Still("TestNurse", false, 3, 0);
  TestFighter* c = Still("TestNurse", false, 8, 0);
  // The values are spread so that no unit leads in everything: c has the most attack power, b the
  // most magic attack power, and b is also the nearest with 3 against 5 and 8.
  a->fieldStat.attackPower = 50;
  b->fieldStat.attackPower = 10;
  c->fieldStat.attackPower = 90;
  a->fieldStat.magicAttackPower = 7;
  b->fieldStat.magicAttackPower = 9;
  c->fieldStat.magicAttackPower = 1;
  a->fieldStat.hp = 30;
  b->fieldStat.hp = 20;
  c->fieldStat.hp = 40;
  a->fieldStat.attackRange = 2;
  b->fieldStat.attackRange = 1;
  c->fieldStat.attackRange = 3;
  struct Case {
    Criteria criterion;
    bool descending;
    UnitBehaviour* expected;
  };
  // The first two criteria go by distance and pick b. The caster criterion and a number outside
  // the enum find nobody and give null, not some default unit.
  const Case cases[] = {
      {Criteria::normalAttack, false, b},
      {Criteria::selfDestruct, false, b},
      {Criteria::attackPower, true, c},
      {Criteria::attackPower, false, b},
      {Criteria::magicAttackPower, true, b},
      {Criteria::magicAttackPower, false, c},
      {Criteria::hp, true, c},
      {Criteria::hp, false, b},
      {Criteria::attackRange, true, c},
      {Criteria::attackRange, false, b},
      {Criteria::caster, false, nullptr},
      {static_cast<Criteria>(99), false, nullptr},
  };
  for (const Case& t : cases)
    EXPECT_EQ(Find(t.criterion, t.descending), t.expected)
        << static_cast<int>(t.criterion) << " " << t.descending;
}

TEST_F(PartyQueries, TiesKeepTheEarlierEntryAndUnitsComeBeforeTowers) {
  // Spawned before both units and equally far away, yet it loses the tie: units are looked through
  // before towers, whatever the order of arrival.
  auto* tower = SpawnUnit<TestTower>("TestTower", false, 4, 0);
  TestFighter* first = Still("TestNurse", false, -4, 0);
  TestFighter* second = Still("TestNurse", false, 0, 4);
  first->fieldStat.hp = second->fieldStat.hp = 10;
  EXPECT_EQ(Find(Criteria::normalAttack), first);  // all three at distance 4
  EXPECT_EQ(Find(Criteria::hp), first);
  // 11 against 10 breaks the tie, so the later entry wins only by a truly smaller value.
  first->fieldStat.hp = 11;
  EXPECT_EQ(Find(Criteria::hp), second);
  // Dead entries are passed over; the tower remains.
  first->GetTrueDamage(nullptr, 1000000);
  second->GetTrueDamage(nullptr, 1000000);
  EXPECT_EQ(Find(Criteria::normalAttack), tower);
}

TEST_F(PartyQueries, AggroFirstCloakedAndNeverTargetedOut) {
  TestFighter* nearest = Still("TestNurse", false, 1, 0);
  TestFighter* aggro = Still("TestNurse", false, 9, 0);
  TestFighter* aggro2 = Still("TestNurse", false, 8, 0);
  aggro->targetability = Targetability::aggro;
  aggro2->targetability = Targetability::aggro;
  // At distance 9 the first aggro unit beats both the nearest at 1 and the second aggro unit at 8,
  // so list order decides among them. This goes before the criterion, even for caster, which
  // otherwise finds nobody.
  for (Criteria c : {Criteria::normalAttack, Criteria::hp, Criteria::random, Criteria::caster})
    EXPECT_EQ(Find(c), aggro) << static_cast<int>(c);
  aggro->targetability = aggro2->targetability = Targetability::normal;

  nearest->targetability = Targetability::cloacked;
  // With the unit at 1 cloaked, the choice is between 8 and 9.
  EXPECT_EQ(Find(Criteria::normalAttack), aggro2);
  // The flag lets this query see cloaked units, so the one at distance 1 is found again.
  EXPECT_EQ(party->FindAndDetectNearestTarget(attacker, true), nearest);
  nearest->targetability = Targetability::neverTargeted;
  EXPECT_EQ(Find(Criteria::normalAttack), aggro2);
  EXPECT_EQ(party->FindAndDetectNearestTarget(attacker, false), aggro2);
}

TEST_F(PartyQueries, RandomPicksFromTheFixedSeedAndNeedsNoLivingEntry) {
  EXPECT_EQ(Find(Criteria::random), nullptr);
  std::vector<TestFighter*> enemies;
  for (int i = 0; i < 4; ++i) enemies.push_back(Still("TestNurse", false, 2.0f + i, 0));
  // Repeats the query's own draw: a generator with seed 42 and one index below the number of
  // candidates, counted in the order they were spawned. Another draw before it, or another order
  // of the list, would change the unit picked.
  engine::RandomGenerator expected(42);
  UnitBehaviour* picked = Find(Criteria::random);
  EXPECT_EQ(picked, enemies[static_cast<size_t>(expected.Next(4))]);
  EXPECT_EQ(Find(Criteria::random), picked);  // a fresh generator per query
}

TEST_F(PartyQueries, SideWideBuffsReachLaterUnitsAndCrowdControlDoesNot) {
  auto buff = std::make_shared<NamedBuff>(attacker, "Aura");
  // The roster keeps the buff for the side, so the enemy spawned below receives it on joining.
  party->RegisterBuff(false, buff);  // no enemy yet
  CC stun;
  stun.caster = attacker;
  stun.duration = 5;
  party->RegisterCC(attacker, false, stun);  // nobody to stun

  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  ASSERT_EQ(enemy->buffs.size(), 1u);
  // A different pointer: each unit holds its own buff object, so one unit's buff can change
  // without touching another's.
  EXPECT_NE(enemy->buffs[0], buff);  // its own copy
  EXPECT_FALSE(enemy->IsCrowdControlled());
  party->RegisterCC(attacker, false, stun);
  EXPECT_TRUE(enemy->IsCrowdControlled());
  // A single crowd control line: the first call found nobody and was not kept for later.
  EXPECT_EQ(LinesOf(enemy->InstanceID()),
            (std::vector<std::string>{"Buff On Aura",
                                      "CC By " + std::to_string(attacker->InstanceID())}));
}

TEST_F(PartyQueries, HpSumsSkipSummonsAndSaturate) {
  TestFighter* maid2 = Still("TestMaid", true, 1, 0);
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, 2, 0);
  attacker->fieldStat.hp = 100;
  maid2->fieldStat.hp = 50;
  summon->fieldStat.hp = 1000;
  // 100 + 50; the summon's 1000 is left out.
  EXPECT_EQ(party->MyFieldHPSum(), 150);
  EXPECT_EQ(party->MyRuntimeHPSum(), attacker->runtimeStat.hp + maid2->runtimeStat.hp);
  attacker->fieldStat.hp = std::numeric_limits<BattleNumber>::max();
  // The second maid's 50 would push the sum past the largest value; it stays at the maximum and
  // does not wrap to a negative number.
  EXPECT_EQ(party->MyFieldHPSum(), std::numeric_limits<BattleNumber>::max());
}

TEST_F(PartyQueries, VictoryLineUp) {
  struct Case {
    int maids;
    std::vector<float> xs;
  };
  // Places are 5 apart and the first lies at -5 times half the number of maids, rounded down: five
  // and four both start at -10, three at -5. An even number therefore stands off centre, with four
  // ending at 5.
  const Case cases[] = {{5, {-10, -5, 0, 5, 10}}, {4, {-10, -5, 0, 5}}, {3, {-5, 0, 5}}};
  for (const Case& c : cases) {
    // Takes out the attacker and the maids of the case before, since both the place in the list
    // and its length decide the position.
    party->myUnits.clear();
    std::vector<TestFighter*> maids;
    for (int i = 0; i < c.maids; ++i) {
      maids.push_back(Still("TestMaid", true, 0, 0));
    }
    for (int i = 0; i < c.maids; ++i)
      EXPECT_EQ(party->GetMaidWinPosition(maids[static_cast<size_t>(i)]).x,
                c.xs[static_cast<size_t>(i)])
          << c.maids << " maids, #" << i;
  }
  EXPECT_EQ(party->GetMaidWinPosition(attacker).x, 0);  // no longer listed
}

// The end of the battle, on a manual clock of 60 frames a second.
class PartyEnd : public PartyQueries {
 protected:
  void Kill(UnitBehaviour* unit) { unit->GetTrueDamage(nullptr, 100000000); }
  // Seconds of the harness clock, before the time scale: at 0.5, two seconds here move game time
  // on by one.
  void RunGameSeconds(float seconds) { harness->RunFor(seconds); }
};

TEST_F(PartyEnd, AClearedWaveRaisesPhaseClearOnly) {
  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  Kill(enemy);
  EXPECT_EQ(phaseClears, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunGameSeconds(2);
  EXPECT_EQ(wins, 0);
}

TEST_F(PartyEnd, TheLastKillOfTheLastWaveSlowsTimeAndWinsTwoRealSecondsLater) {
  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  TestFighter* walking = Still("TestNurse", false, 30, 0);
  // Index 1 is the walking unit, as the list follows the order of spawning. Its death must still
  // reach the roster's count of living enemies although the list no longer holds it.
  party->enemyUnits.erase(party->enemyUnits.begin() + 1);  // still walking in: counted only
  StageManager::LastPhase.Invoke();
  Kill(enemy);
  EXPECT_EQ(engine::Time::timeScale(), 1);  // the walker blocks the end
  Kill(walking);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // At half speed this is 0.95 s of game time, just short of the one-second delay; the next 0.2 s
  // makes it 1.05.
  RunGameSeconds(1.9f);
  EXPECT_EQ(wins, 0);
  RunGameSeconds(0.2f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(StageManager::result, StageManager::Result::win);
}

TEST_F(PartyEnd, AStandingEnemyTowerBlocksTheWinAndTimeReturnsToOne) {
  auto* tower = SpawnUnit<TestTower>("TestTower", false, 10, 0);
  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  party->OnLastPhase();
  Kill(enemy);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // 1.05 s of game time: the final check has run, found the tower standing and put time back
  // without a win.
  RunGameSeconds(2.1f);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The last tower falls: a win one second later, whatever else stands.
  Still("TestNurse", false, 4, 0);
  Kill(tower);
  // Time runs at 1 again, and the fall of the tower does not slow it, so 0.9 s and 1.1 s lie on
  // either side of the one-second delay.
  RunGameSeconds(0.9f);
  EXPECT_EQ(wins, 0);
  RunGameSeconds(0.2f);
  EXPECT_EQ(wins, 1);
}

TEST_F(PartyEnd, AnUndecidedFinalCheckReturnsToTheChosenSpeedAndKeepsAPause) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused as the check ends" : "at double speed");
    MyTimeScale::battleSpeed = 2;
    // Also undoes the pause or the slow-down of the pass before; the chosen speed is held
    // separately in battleSpeed, and that is what the check returns to.
    engine::Time::SetTimeScale(2);
    SpawnUnit<TestTower>("TestTower", false, 10, 0);
    TestFighter* enemy = Still("TestNurse", false, 3, 0);
    party->OnLastPhase();
    Kill(enemy);
    ASSERT_EQ(engine::Time::timeScale(), 0.5f);
    // Frames until the check's second of game time is over; it ends on the next frame.
    const float killed = engine::Time::time();
    while (engine::Time::time() - killed < Party::RESULT_DELAY) harness->Step();
    // Set between the last waiting frame and the one that ends the check, the moment at which
    // restoring the speed could undo the pause.
    if (paused) BattlePause::SetPauseOn(true);
    harness->Step();
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(engine::Time::timeScale(), paused ? 0.0f : 2.0f);
    // The flag is static and would otherwise carry over into the next pass or test.
    BattlePause::pauseOn = false;
  }
}

TEST_F(PartyEnd, TheLossWaitsForTheSummonsAndThenTheySufferTheSummonerDead) {
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, 1, 0);
  summon->StopAllRoutines();
  Kill(attacker);
  // Longer than the one-second delay, so a loss started by the maid's death would have come by
  // now. The delay counts from the summon's death, and 1.1 s after that is enough.
  RunGameSeconds(1.5f);
  EXPECT_EQ(losses, 0);  // the summon still stands
  Kill(summon);
  RunGameSeconds(1.1f);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(StageManager::result, StageManager::Result::lose);
}

TEST_F(PartyEnd, AfterAResultDeathsRaiseNeitherPhaseClearNorTheSlowDown) {
  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  TestFighter* other = Still("TestNurse", false, 4, 0);
  party->OnLastPhase();
  // Decided before the first death, so both kills, the last one included, meet a finished battle.
  StageManager::result = StageManager::Result::lose;
  Kill(enemy);
  Kill(other);
  EXPECT_EQ(phaseClears, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PartyEnd, TheWinTakesTheSummonsOffAndEndsTheRemainingEnemies) {
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, 1, 0);
  summon->StopAllRoutines();
  auto* tower = SpawnUnit<TestTower>("TestTower", false, 10, 0);
  TestFighter* enemy = Still("TestNurse", false, 3, 0);
  // The tower's fall alone brings the win while the enemy still stands, which leaves that enemy
  // for the win to end.
  Kill(tower);
  RunGameSeconds(1.1f);
  ASSERT_EQ(wins, 1);
  // Only the attacker is left in the list; the summon was taken off by the win.
  EXPECT_EQ(party->myUnits.size(), 1u);
  EXPECT_FALSE(enemy->isAlive);  // the roster's Win listener: summoner dead, one frame later
  const std::vector<std::string> lines = LinesOf(enemy->InstanceID());
  // Stops the test on a shorter log, where size() - 2 would wrap round and index outside the
  // vector.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "SummonerDead");
  EXPECT_EQ(lines.back(), "Dead");
}

}  // namespace
