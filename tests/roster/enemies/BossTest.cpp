// The six bosses of the sample content: their numbers, shortened crowd controls, summons, N4's
// clones, the auras and the field-wide skills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/effects/BossEffects.h"
#include "roster/effects/CrowdControls.h"
#include "roster/enemies/Bosses.h"
#include "roster/enemies/SpecialEnemies.h"
#include "roster/enemies/Strikers.h"
#include "roster/enemies/Zombies.h"
#include "tests/roster/enemies/EnemyWorld.h"

using namespace Vestrel;

namespace {

// Drives each boss by hand: a test spawns it stopped, sets its stats and calls one animation
// handler as the animation would, then stops the routines that the call started, so that only the
// immediate effect is measured. Maids have no defense and a large health pool, so lost health
// equals raw damage. Summons are read from the boss's summoner, whose summonerDeadEvents is keyed
// by the units it called. Tests that loop over bosses kill everything at the end of a round and
// let frames pass, because the next round uses the same field.
class Bosses : public EnemyWorld<> {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    fixed = FixRandom(0.999f);  // every hit lands (agility 0), no critical
  }
  // Entered and registered, then stopped (its skills are called by hand); every hit on it lands.
  template <typename T>
  T* Still(const std::string& name, float x, float y) {
    // The base version spawns and stops the unit; the stats are overwritten only afterwards, so
    // its own numbers do not come back. A unit that could not be made is passed on as null.
    T* unit = EnemyWorld::Still<T>(name, x, y);
    if (!unit) return nullptr;
    unit->fieldStat.agility = 0;
    unit->fieldStat.dexterity = 1000;
    return unit;
  }
  // With both defenses at 0 a hit of n costs n health, so tests can compare lost health with the
  // attack numbers directly. Current and maximum health are both raised, which keeps their
  // difference equal to the damage taken.
  TestFighter* Maid(float x, float y) {
    auto* unit = SpawnUnit<TestFighter>("TestNurse", true, x, y);
    unit->StopAllRoutines();
    unit->fieldStat.agility = 0;
    unit->fieldStat.defense = 0;
    unit->fieldStat.magicDefense = 0;
    unit->fieldStat.hp = unit->runtimeStat.hp = 100000;
    return unit;
  }
  // Strictly below half for even and odd maxima: 1001 / 2 − 1 gives 499.
  static void BelowHalf(UnitBehaviour* unit) { unit->fieldStat.hp = unit->runtimeStat.hp / 2 - 1; }
  // The units a boss has summoned, by class.
  template <typename T>
  static int SummonedOf(BossBehaviour* boss) {
    int n = 0;
    // The cast counts a derived class as its base too, and an empty Ref casts to null and is
    // skipped.
    for (const engine::Ref<UnitBehaviour>& ref : boss->summoner->summonerDeadEvents)
      if (dynamic_cast<T*>(ref.Get())) ++n;
    return n;
  }
  FixedRandom* fixed = nullptr;
};

// Percentages are cut to whole numbers: 30 % of 7 is 2.1, so defense falls by 2 to 5, and 90 % of
// 25 is 22.5, so attack falls by 22 to 3. Each buff must give back exactly what it took, which is
// why values that do not divide evenly are used.
TEST_F(Bosses, TheirBuffsTakeAndGiveBackTheRightAmounts) {
  auto* n3 = Still<N3Behaviour>("BossN3", 8, 0);
  auto* n6 = Still<N6Behaviour>("BossN6", 9, 3);
  TestFighter* maid = Maid(-2, 0);
  // N3's debuff reached the late joiner: 30 % of 7 is 2.
  maid->buffs.clear();
  maid->fieldStat.defense = 7;
  maid->AddBuff(std::make_shared<N3Debuff>(engine::Ref<UnitBehaviour>(n3)));
  EXPECT_EQ(maid->fieldStat.defense, 5);
  // N6's: 90 % of 25 is 22, for 4 s.
  maid->fieldStat.attackPower = 25;
  maid->fieldStat.magicAttackPower = 10;
  maid->AddBuff(n6->n6Debuff);
  EXPECT_EQ(maid->fieldStat.attackPower, 3);
  EXPECT_EQ(maid->fieldStat.magicAttackPower, 1);
  // 3.9 s and then 0.2 s straddle the 4 s limit: still weakened before it, restored after it.
  harness->RunFor(3.9f);
  EXPECT_EQ(maid->fieldStat.attackPower, 3);
  harness->RunFor(0.2f);
  EXPECT_EQ(maid->fieldStat.attackPower, 25);
  EXPECT_EQ(maid->fieldStat.magicAttackPower, 10);
  // N3's lasts until N3 dies.
  harness->RunFor(5);
  EXPECT_EQ(maid->fieldStat.defense, 5);
  // The defense is back right after the kill, with no frame run, so the debuff ends inside N3's
  // death.
  Kill(n3);
  EXPECT_EQ(maid->fieldStat.defense, 7);
}

// One maid stands there before N3 arrives and one enters after it, so both ways of receiving the
// debuff are covered. Its death frees the first, yet a maid who spawns later still gets the
// debuff.
TEST_F(Bosses, NThreeWeakensEveryMaidPresentAndLaterForItsWholeLife) {
  TestFighter* early = Maid(-2, 0);
  auto* n3 = Still<N3Behaviour>("BossN3", 8, 0);
  TestFighter* late = SpawnUnit<TestFighter>("TestNurse", true, -4, 0);
  const auto holds = [](UnitBehaviour* unit) {
    return std::any_of(unit->buffs.begin(), unit->buffs.end(),
                       [](const auto& b) { return b->buffName == "N3Debuff"; });
  };
  EXPECT_TRUE(holds(early));
  EXPECT_TRUE(holds(late));
  Kill(n3);
  EXPECT_FALSE(holds(early));
  TestFighter* after = SpawnUnit<TestFighter>("TestNurse", true, -6, 0);
  EXPECT_TRUE(holds(after));  // the side keeps the registration
}

// Below half the blow is half as strong again: 101 becomes 151.5 and is cut to 151. The odd attack
// value makes the cut visible. The two maids stand far apart and must lose the same amount, since
// the skill has no reach limit between them.
TEST_F(Bosses, FieldWideBlowsGrowBelowHalf) {
  struct Case {
    const char* boss;
    bool belowHalf;
    BattleNumber lost;
  };
  for (const Case& c : {Case{"BossN3", false, 101}, Case{"BossN3", true, 151},
                        Case{"BossN6", false, 101}, Case{"BossN6", true, 151}}) {
    SCOPED_TRACE(std::string(c.boss) + (c.belowHalf ? " below half" : ""));
    auto* boss = Still<BossBehaviour>(c.boss, 8, 0);
    TestFighter* near = Maid(-2, 0);
    TestFighter* far = Maid(-13, 5);
    // Both attacks get the same number, so the table need not say which of them a boss strikes
    // with.
    boss->fieldStat.attackPower = boss->fieldStat.magicAttackPower = 101;
    // Has to come before the skill, which looks at the boss's health when it fires.
    if (c.belowHalf) BelowHalf(boss);
    boss->OnAnimationSkill2();
    boss->StopAllRoutines();
    EXPECT_EQ(near->runtimeStat.hp - near->fieldStat.hp, c.lost);
    EXPECT_EQ(far->runtimeStat.hp - far->fieldStat.hp, c.lost);
    Kill(boss);
    Kill(near);
    Kill(far);
    harness->StepFrames(2);
  }
}

TEST_F(Bosses, NSixDebuffsOnlyTheUnitsItsBlastReached) {
  auto* n6 = Still<N6Behaviour>("BossN6", 8, 0);
  TestFighter* hit = Maid(-2, 0);
  TestFighter* dodger = Maid(-4, 0);
  // Enough agility to dodge even a boss with dexterity 1000 at the fixed roll.
  dodger->fieldStat.agility = 1000000;
  hit->fieldStat.attackPower = dodger->fieldStat.attackPower = 50;
  n6->OnAnimationSkill2();
  n6->StopAllRoutines();
  // 90 % of 50 is 45, which leaves 5. The dodger keeps 50, so the debuff follows a landed blow and
  // not mere presence on the field.
  EXPECT_EQ(hit->fieldStat.attackPower, 5);
  EXPECT_EQ(dodger->fieldStat.attackPower, 50);
  EXPECT_EQ(dodger->fieldStat.hp, dodger->runtimeStat.hp);
  ASSERT_TRUE(n6->skill2EffectInstance);
  EXPECT_TRUE(n6->skill2EffectInstance->activeSelf());
}

// The same Faint is given to each boss, and only the time it lasts differs: 0.5 s on BossN1, 2 s
// on BossN6. The check looks 0.05 s before and 0.05 s after that moment, and the last log line
// must name the timeout as the reason.
TEST_F(Bosses, CrowdControlLastsTheBossShareOfItsDuration) {
  struct Case {
    const char* boss;
    float seconds;
  };
  for (const Case& c :
       {Case{"BossN1", 0.5f}, Case{"BossN2", 1.0f}, Case{"BossN4", 1.0f}, Case{"BossN6", 2.0f}}) {
    SCOPED_TRACE(c.boss);
    auto* boss = Still<BossBehaviour>(c.boss, 8, 0);
    Faint faint(nullptr);
    boss->CCEvent.Invoke(faint);
    ASSERT_TRUE(boss->IsCrowdControlled());
    harness->RunFor(c.seconds - 0.05f);
    EXPECT_TRUE(boss->IsCrowdControlled());
    harness->RunFor(0.1f);
    EXPECT_FALSE(boss->IsCrowdControlled());
    EXPECT_EQ(LinesOf(boss->InstanceID()).back(), "CC Removed By timeout");
    Kill(boss);
    harness->StepFrames(2);
  }
}

TEST_F(Bosses, SummonsGrowBelowHalfAndDieAFrameAfterTheirBoss) {
  struct Case {
    const char* boss;
    int skill;
    bool belowHalf;
    std::function<int(BossBehaviour*)> first;
    std::function<int(BossBehaviour*)> second;
    int firstCount;
    int secondCount;
  };
  // The two counters of a row name the classes to look for. BossN1's skill 3 calls four E2 while
  // healthy and adds four U2 below half; BossN5's skill 1 calls more of the same class, 4 and then
  // 6. A count of 0 states that the other class must stay away.
  const std::vector<Case> cases = {
      {"BossN1", 3, false, SummonedOf<E2Behaviour>, SummonedOf<U2Behaviour>, 4, 0},
      {"BossN1", 3, true, SummonedOf<E2Behaviour>, SummonedOf<U2Behaviour>, 4, 4},
      {"BossN2", 3, true, SummonedOf<E2Behaviour>, SummonedOf<U4Behaviour>, 2, 2},
      {"BossN3", 3, true, SummonedOf<Ranger2Behaviour>, SummonedOf<BombNurseBehaviour>, 2, 0},
      {"BossN3", 4, false, SummonedOf<Ranger2Behaviour>, SummonedOf<BombNurseBehaviour>, 0, 1},
      {"BossN5", 1, false, SummonedOf<ZombieE1Behaviour>, SummonedOf<ZombieS1Behaviour>, 4, 0},
      {"BossN5", 1, true, SummonedOf<ZombieE1Behaviour>, SummonedOf<ZombieS1Behaviour>, 6, 0},
      {"BossN5", 2, true, SummonedOf<ZombieR1Behaviour>, SummonedOf<ZombieS1Behaviour>, 0, 6},
      {"BossN5", 3, false, SummonedOf<ZombieR1Behaviour>, SummonedOf<ZombieS1Behaviour>, 4, 0},
      {"BossN6", 3, false, SummonedOf<AngelSEBehaviour>, SummonedOf<AngelRUBehaviour>, 2, 0},
      {"BossN6", 3, true, SummonedOf<AngelSEBehaviour>, SummonedOf<AngelRUBehaviour>, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.boss) + " skill " + std::to_string(c.skill) +
                 (c.belowHalf ? " below half" : ""));
    TestFighter* maid = Maid(-2, 0);
    auto* boss = Still<BossBehaviour>(c.boss, 8, 0);
    if (c.belowHalf) BelowHalf(boss);
    // Taken before the skill, to tell afterwards whether the boss has moved.
    const engine::Vector3 before = boss->transform()->position();
    switch (c.skill) {
      case 1: boss->OnAnimationSkill(); break;
      case 2: boss->OnAnimationSkill2(); break;
      case 3: boss->OnAnimationSkill3(); break;
      case 4: boss->OnAnimationSkill4(); break;
    }
    boss->StopAllRoutines();
    EXPECT_EQ(c.first(boss), c.firstCount);
    EXPECT_EQ(c.second(boss), c.secondCount);
    // N5 is left out, and so are skills 1 and 2. The others must land at another x and inside the
    // battle ground.
    if (c.skill >= 3 && std::string(c.boss) != "BossN5") {  // then a teleport
      const engine::Vector3 at = boss->transform()->position();
      EXPECT_NE(at.x, before.x);
      EXPECT_TRUE(StageManager::InsideBattleGround(at));
    }
    std::vector<UnitBehaviour*> summoned;
    // Copied out before the boss dies, so the check below does not depend on what its death does
    // to the summoner's list.
    for (const auto& ref : boss->summoner->summonerDeadEvents) summoned.push_back(ref.Get());
    Kill(boss);
    // The summons need not fall in the same call as the boss; they get three frames and must then
    // all be dead.
    harness->StepFrames(3);
    for (UnitBehaviour* unit : summoned) {
      ASSERT_NE(unit, nullptr);
      EXPECT_FALSE(unit->isAlive);
    }
    Kill(maid);
    harness->StepFrames(2);
  }
}

// The three skills are called in the order 2, 3, 1 and bring four units each. Entries 0 to 3
// therefore belong to the target at (-3, 2), 4 to 7 to N5 at (6, -1) and 8 to 11 to the origin.
// This relies on the summoner keeping its units in the order they were called.
TEST_F(Bosses, NFiveCallsItsZombiesWhereItsSkillsSay) {
  TestFighter* maid = Maid(-3, 2);
  auto* n5 = Still<N5Behaviour>("BossN5", 6, -1);
  n5->target = maid;
  n5->OnAnimationSkill2();  // tough ones at the target
  n5->OnAnimationSkill3();  // runners within ±4 of N5
  n5->OnAnimationSkill();   // runners at the origin
  n5->StopAllRoutines();
  const auto& summoned = n5->summoner->summonerDeadEvents;
  ASSERT_EQ(summoned.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const engine::Vector3 at = summoned[i]->transform()->position();
    if (i < 4) {
      EXPECT_NEAR(at.x, -3, 0.5f);
      EXPECT_NEAR(at.y, 2, 0.5f);
    } else if (i < 8) {
      // 4.5 is the ±4 spread plus the same 0.5 tolerance the other groups get; y + 1 is the
      // distance from N5's y of -1.
      EXPECT_LE(std::abs(at.x - 6), 4.5f);
      EXPECT_LE(std::abs(at.y + 1), 4.5f);
    } else {
      EXPECT_NEAR(at.x, 0, 0.5f);
      EXPECT_NEAR(at.y, 0, 0.5f);
    }
  }
  // Skill 4: four doctors at the origin and every maid in a 2 s cocoon.
  TestFighter* other = Maid(-6, -2);
  n5->OnAnimationSkill4();
  n5->StopAllRoutines();
  EXPECT_EQ(SummonedOf<DoctorBehaviour>(n5), 4);
  // The second maid is not N5's target and must be caught as well. Each check asserts the control
  // first, because its duration is read through the pointer next.
  for (TestFighter* unit : {maid, other}) {
    ASSERT_TRUE(unit->IsCrowdControlled());
    EXPECT_FLOAT_EQ(unit->crowdControl->duration, 2.0f);
  }
}

// No maid is on the field, so there is no target to read. The skill falls back to
// originalTargetPosition, which the test sets to a point that is neither the origin nor N5's own
// place.
TEST_F(Bosses, NFiveWithNobodyLeftCallsAtItsFirstAim) {
  auto* n5 = Still<N5Behaviour>("BossN5", 6, -1);
  n5->originalTargetPosition = {1, 2, 0};
  n5->OnAnimationSkill2();
  n5->StopAllRoutines();
  ASSERT_EQ(n5->summoner->summonerDeadEvents.size(), 4u);
  const engine::Vector3 at = n5->summoner->summonerDeadEvents[0]->transform()->position();
  EXPECT_NEAR(at.x, 1, 0.5f);
  EXPECT_NEAR(at.y, 2, 0.5f);
}

// The maid starts 1 away from the boss, goes to 9 away and returns. Her defense goes 10, 20, 10
// and then stays 10: the boss remembers whom it has touched and does not hand out the aura twice.
TEST_F(Bosses, TheAuraReachesEachMaidOnce) {
  for (const char* name : {"BossN2", "BossN5"}) {
    SCOPED_TRACE(name);
    TestFighter* maid = Maid(2, 0);
    maid->fieldStat.defense = 10;
    auto* boss = Still<BossBehaviour>(name, 3, 0);
    auto* n2 = dynamic_cast<N2Behaviour*>(boss);
    auto* n5 = dynamic_cast<N5Behaviour*>(boss);
    // N2 and N5 each declare their own contact record and buff, so the test has to find the
    // concrete class first; for these two names exactly one cast succeeds.
    auto& contacted = n2 ? n2->contactedFriendlyUnits : n5->contactedFriendlyUnits;
    const std::shared_ptr<Buff> aura = n2 ? n2->n2Buff : n5->n2Buff;
    // Started by hand, because Still has stopped the routines that the boss would run itself.
    boss->StartRoutine(BossKit::DefenseAura(*boss, contacted, aura, 4.0f));
    harness->StepFrames(2);
    EXPECT_EQ(maid->fieldStat.defense, 20);
    maid->transform()->SetPosition({-6, 0, 0});  // out: the buff ends
    harness->StepFrames(2);
    EXPECT_EQ(maid->fieldStat.defense, 10);
    maid->transform()->SetPosition({2, 0, 0});  // back: never again from this boss
    harness->StepFrames(3);
    EXPECT_EQ(maid->fieldStat.defense, 10);
    Kill(boss);
    Kill(maid);
    harness->StepFrames(2);
  }
}

// The injection strikes for 21 and its first tick of 10 falls at once, 31 in all. The ninth tick
// falls within the next 8.5 s, which gives 21 + 90 = 111, and two more seconds add nothing.
TEST_F(Bosses, ToxicInjectionTicksNineTimesAndStopsWithItsCaster) {
  auto* n1 = Still<N1Behaviour>("BossN1", 3, 0);
  TestFighter* maid = Maid(1, 0);
  n1->fieldStat.attackPower = 21;  // the ticks: trunc(10.5)
  n1->target = maid;
  n1->OnAnimationSkill2();
  n1->StopAllRoutines();
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 21 + 10);
  harness->RunFor(8.5f);
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 21 + 9 * 10);
  harness->RunFor(2);
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 21 + 9 * 10);
  EXPECT_TRUE(maid->buffs.empty());
  // Its caster's death ends it.
  maid->fieldStat.hp = maid->runtimeStat.hp;
  // The same buff object is used a second time and must start afresh. Without the opening strike,
  // three ticks in 2.5 s cost 30.
  maid->AddBuff(n1->toxicMaterialInjection);
  harness->RunFor(2.5f);
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 30);
  Kill(n1);
  EXPECT_TRUE(maid->buffs.empty());
  harness->RunFor(3);
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 30);
}

// The maid ahead is 16 away and within the sweep; she loses 10 · 30 = 300. One maid stands 3
// behind N1 and one 5 to the side, and neither may be touched.
TEST_F(Bosses, NOneSweepsTwentyAheadWithTenTimesItsAttack) {
  auto* n1 = Still<N1Behaviour>("BossN1", 8, 0);
  // The sweep follows the facing, so N1 is turned toward x = 0 before the skill is called.
  n1->LookAt(0);  // facing the maids' side
  TestFighter* ahead = Maid(-8, 0);
  TestFighter* behind = Maid(11, 0);
  TestFighter* aside = Maid(0, 5);
  n1->fieldStat.attackPower = 30;
  n1->OnAnimationSkill4();
  n1->StopAllRoutines();
  EXPECT_EQ(ahead->runtimeStat.hp - ahead->fieldStat.hp, 300);
  EXPECT_EQ(behind->fieldStat.hp, behind->runtimeStat.hp);
  EXPECT_EQ(aside->fieldStat.hp, aside->runtimeStat.hp);
}

// N3 comes from x = 8 to a maid at x = -3 and must stop at -1, on the side it came from and at her
// height. The blow is twice attack 40, and the stun holds 3 s.
TEST_F(Bosses, NThreeBlinksBesideItsTargetAndStunsIt) {
  auto* n3 = Still<N3Behaviour>("BossN3", 8, 0);
  TestFighter* maid = Maid(-3, 1);
  n3->target = maid;
  n3->fieldStat.attackPower = 40;
  const engine::Vector3 at = maid->transform()->position();
  n3->OnAnimationSkill();
  n3->StopAllRoutines();
  EXPECT_FLOAT_EQ(n3->transform()->position().x, at.x + 2.0f);  // came from the right
  EXPECT_FLOAT_EQ(n3->transform()->position().y, at.y);
  EXPECT_EQ(maid->runtimeStat.hp - maid->fieldStat.hp, 80);
  ASSERT_TRUE(maid->IsCrowdControlled());
  EXPECT_FLOAT_EQ(maid->crowdControl->duration, 3.0f);
}

TEST_F(Bosses, NFourTakesNothingWhileACloneLives) {
  auto* n4 = Still<N4Behaviour>("BossN4", 8, 0);
  TestFighter* maid = Maid(-3, 0);
  n4->OnAnimationSkill3();
  n4->StopAllRoutines();
  ASSERT_EQ(n4->replicas.size(), 1u);
  SummonedN4Behaviour* clone = n4->replicas[0].Get();
  // A clone counts only once it has entered the battle, so the test waits for its registration, up
  // to 120 frames, before it strikes N4.
  ASSERT_TRUE(harness->RunUntil([&] { return clone->isRegistered; }, 120));
  const BattleNumber full = n4->fieldStat.hp;
  // Starts at -1, so that the 0 expected below must have been written by the call. The attack
  // still counts as landed and returns true; only its damage is taken away.
  BattleNumber dealt = -1;
  n4->fieldStat.defense = 0;
  EXPECT_TRUE(n4->Attacked(500, 0, maid, false, dealt));
  EXPECT_EQ(dealt, 0);
  EXPECT_EQ(n4->fieldStat.hp, full);
  n4->GetTrueDamage(maid, 7);  // true damage passes
  EXPECT_EQ(n4->fieldStat.hp, full - 7);
  Kill(clone);
  // The clone leaves the list within its own death, so the next attack already costs N4 the full
  // 500.
  EXPECT_TRUE(n4->replicas.empty());
  n4->Attacked(500, 0, maid, false);
  EXPECT_EQ(n4->fieldStat.hp, full - 7 - 500);
  // Below half, two clones; skill 4 blasts from each and from N4.
  BelowHalf(n4);
  n4->OnAnimationSkill3();
  n4->StopAllRoutines();
  ASSERT_EQ(n4->replicas.size(), 2u);
  for (const auto& ref : n4->replicas) {
    // Stopped and placed by hand, so that both clones and N4 stand 1 away from the maid and each
    // blast reaches her.
    ref->StopAllRoutines();
    ref->transform()->SetPosition({-3, 1, 0});
  }
  n4->transform()->SetPosition({-2, 0, 0});
  n4->fieldStat.attackPower = 100;
  const BattleNumber before = maid->fieldStat.hp;
  harness->StepFrames(2);
  n4->OnAnimationSkill4();
  n4->StopAllRoutines();
  // Three blasts, one from N4 and one from each clone, at 1.5 times N4's attack of 100: 450 in
  // all.
  EXPECT_EQ(before - maid->fieldStat.hp, 3 * 150);
}

// The heal fills the nurse's health but leaves N6 at 10, so the caster is not among those healed.
TEST_F(Bosses, NSixHealsItsSideAndFiresAtWhomItReaches) {
  auto* n6 = Still<N6Behaviour>("BossN6", 8, 0);
  auto* nurse = Still<NurseWithSkillBehaviour>("NurseE2", 10, 2);
  nurse->fieldStat.hp = 1;
  n6->fieldStat.hp = 10;
  n6->OnAnimationSkill4();
  n6->StopAllRoutines();
  EXPECT_EQ(nurse->fieldStat.hp, nurse->runtimeStat.hp);
  EXPECT_EQ(n6->fieldStat.hp, 10);
  // The log states the whole maximum as the amount, although the nurse lacked one point less than
  // that.
  EXPECT_EQ(LinesOf(nurse->InstanceID()).back(), "Heal " + std::to_string(nurse->runtimeStat.hp));
  ASSERT_EQ(SummonedOf<NunBehaviour>(n6), 1);
  const engine::Vector3 nun = n6->summoner->summonerDeadEvents[0]->transform()->position();
  // The nun may appear on either side of N6, at x = 5 or x = 11, hence the absolute distance.
  EXPECT_NEAR(std::abs(nun.x - 8), 3.0f, 0.01f);
  // Skill 1: one unit in reach gets the missile; one out of reach does not.
  TestFighter* inReach = Maid(4, 0);
  TestFighter* outOfReach = Maid(-12, 0);
  n6->fieldStat.magicAttackPower = 40;
  n6->OnAnimationSkill();
  n6->StopAllRoutines();
  // The missile needs time to fly, so the damage is looked for only after 4 s. The maid 4 away
  // must have been hit, the one 20 away must be whole.
  harness->RunFor(4);
  EXPECT_LT(inReach->fieldStat.hp, inReach->runtimeStat.hp);
  EXPECT_EQ(outOfReach->fieldStat.hp, outOfReach->runtimeStat.hp);
}

}  // namespace
