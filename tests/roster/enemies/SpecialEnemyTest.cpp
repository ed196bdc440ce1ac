// The special enemies of the sample content: the bombers' blast, the guard's doubling, the nun's
// heals, the doctor's debuff and the stingers' thorns.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/effects/DoctorDebuff.h"
#include "roster/enemies/SpecialEnemies.h"
#include "tests/roster/enemies/EnemyWorld.h"

using namespace Vestrel;

namespace {

// Base of the tests with exact numbers and, through SpecialFights, of the golden fights. SetUp
// leaves a random source that answers 0.999 to every roll, so a test that wants varied rolls has
// to set another source before it spawns anything, as the fights do.
class SpecialEnemies : public EnemyWorld<> {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    fixed = FixRandom(0.999f);  // every hit lands (agility 0), no critical
  }
  // Her routines are stopped so that she neither walks nor strikes between the calls of a test.
  // Agility 0 goes with the fixed roll: together they keep her from dodging, so damage can be
  // compared exactly.
  TestFighter* Maid(const std::string& name, float x, float y) {
    auto* unit = SpawnUnit<TestFighter>(name, true, x, y);
    unit->StopAllRoutines();
    unit->fieldStat.agility = 0;
    return unit;
  }
  FixedRandom* fixed = nullptr;
};

// Eight significant digits let float drift show: the nun's second multiplier prints as 4.0999999,
// where "%g" would give 4.1.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

TEST_F(SpecialEnemies, TheNumbersOfTheSpecialEnemies) {
  struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
  };
  // The cases run in order in one world and nothing clears it between them, so a case has to read
  // units it made itself, or the log from its own mark on.
  const Case cases[] = {
      {"U3 with attack 100: three maids within 3 hit, then SelfDestruct and Dead; 3.5 away "
       "untouched",
       [&] {
         auto* bomber = Still<U3Behaviour>("NurseU3", 0, 0);
         bomber->fieldStat.attackPower = 100;
         // The blast is at the origin, so the distances are 1, 2.9, 2 and 3.5. The last maid is
         // the one out of reach; index 3 picks her out below.
         TestFighter* maids[] = {Maid("TestNurse", -1, 0), Maid("TestNurse", 0, 2.9f),
                                 Maid("TestNurse", 2, 0), Maid("TestNurse", -3.5f, 0)};
         const size_t from = log.size();
         bomber->OnAnimationSkill();
         std::string order;
         for (size_t i = from; i < log.size(); ++i) {
           const std::string& what = log[i].what;
           // A dodge counts as reached too, so the order shows whom the blast touched, not whose
           // hp fell. Hits are logged by the maid struck, SelfDestruct and Dead by the bomber.
           if (what.rfind("Hit ", 0) == 0 || what.rfind("Dodge", 0) == 0)
             order += log[i].who == maids[3]->InstanceID() ? "far " : "hit ";
           else if (log[i].who == bomber->InstanceID() &&
                    (what == "SelfDestruct" || what == "Dead"))
             order += what + " ";
         }
         return order + (bomber->isAlive ? "alive" : "gone");
       },
       "hit hit hit SelfDestruct Dead gone"},
      {"U4's blast is magic only",
       [&] {
         auto* bomber = Still<U4Behaviour>("NurseU4", 0, 0);
         bomber->fieldStat.attackPower = 1000;
         // With attack 1000 and magic attack 0, a physical share in the blast would cost the maid
         // hp; a loss of 0 rules it out.
         bomber->fieldStat.magicAttackPower = 0;
         TestFighter* maid = Maid("TestNurse", -1, 0);
         const BattleNumber hp = maid->fieldStat.hp;
         bomber->OnAnimationSkill();
         return Number(static_cast<double>(hp - maid->fieldStat.hp));
       },
       "0"},
      {"the nun heals the unit missing 800 before the one missing 500, else herself",
       [&] {
         auto* nun = Still<NunBehaviour>("NurseNun", 4, 0);
         auto* first = Still<DoctorBehaviour>("NurseDoctor", 5, 0);
         auto* second = Still<DoctorBehaviour>("NurseDoctor", 6, 0);
         // Missing hp is runtimeStat.hp minus fieldStat.hp: 500 for the first, 800 for the second.
         // The needier unit was made later and stands farther from the nun, so neither spawn order
         // nor nearness would explain the choice.
         first->runtimeStat.hp = 2000;
         first->fieldStat.hp = 1500;
         second->runtimeStat.hp = 2000;
         second->fieldStat.hp = 1200;
         nun->fieldStat.magicAttackPower = 10;
         nun->OnAnimationSkill();  // 50
         // Multiplier 5 times magic attack 10 lifts 1200 to 1250. The text is taken before both
         // are filled up again; the next cast has multiplier 4.1, hence "Heal 41".
         const std::string healed = Number(static_cast<double>(first->fieldStat.hp)) + " " +
                                    Number(static_cast<double>(second->fieldStat.hp));
         first->fieldStat.hp = first->runtimeStat.hp;
         second->fieldStat.hp = second->runtimeStat.hp;
         nun->OnAnimationSkill();  // nobody wounded: herself, the full amount written
         return healed + " " + (log.back().who == nun->InstanceID() ? log.back().what : "?");
       },
       "1500 1250 Heal 41"},
      {"the nun's multipliers fall by 0.9 while above 0.5",
       [&] {
         auto* nun = Still<NunBehaviour>("NurseNun", 4, 0);
         std::string seen;
         // The multiplier is read before the cast: 5, then about 4.1, 3.2, 2.3, 1.4 and 0.5. Drift
         // leaves the sixth at 0.49999976, which is not above 0.5, so the seventh is the same.
         for (int i = 0; i < 7; ++i) {
           seen += Number(nun->activeCoefficient) + " ";
           nun->OnAnimationSkill();
         }
         return seen;
       },
       "5 4.0999999 3.1999998 2.2999997 1.3999997 0.49999976 0.49999976 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.expected);
  }
}

TEST_F(SpecialEnemies, TheGuardTakesBackExactlyWhatItsDoublingAdded) {
  auto* guard = Still<Shield3Behaviour>("NurseShield3", 3, 0);
  guard->fieldStat.defense = 40;
  // StartRoutine runs the routine up to its first wait before it returns, so the 80 can be read
  // without a frame passing.
  guard->StartRoutine(guard->DoubleDefense());
  EXPECT_EQ(guard->fieldStat.defense, 80);
  harness->RunFor(2.1f);
  EXPECT_EQ(guard->fieldStat.defense, 40);
  // A debuff of 26 begun during the doubling and ended after it leaves 40, not 66.
  guard->StartRoutine(guard->DoubleDefense());
  harness->RunFor(0.5f);
  // 80 - 26 is 54; the end takes off the 40 it had added and leaves 14, and the 26 given back
  // makes 40. Halving would leave 27 and then 53, restoring a saved 40 would end at 66.
  guard->fieldStat.defense -= 26;
  harness->RunFor(2.0f);
  EXPECT_EQ(guard->fieldStat.defense, 14);
  guard->fieldStat.defense += 26;
  EXPECT_EQ(guard->fieldStat.defense, 40);
}

TEST_F(SpecialEnemies, ADoctorsDebuffCutsOnceAndEndsWithTheNewerDoctor) {
  auto* first = Still<DoctorBehaviour>("NurseDoctor", 4, 0);
  auto* second = Still<DoctorBehaviour>("NurseDoctor", 5, 0);
  TestFighter* maid = Maid("TestNurse", -2, 0);
  maid->fieldStat.defense = 100;
  first->target = maid;
  first->OnAnimationSkill();
  // Stopping the doctor's routines right after the cast keeps it from casting again; the debuff
  // has to run on without them.
  first->StopAllRoutines();
  EXPECT_EQ(maid->fieldStat.defense, 70);
  ASSERT_EQ(maid->buffs.size(), 1u);
  // The second cast comes at 3 s, while the first debuff is still in force, so this is the refresh
  // case and not a fresh cut.
  harness->RunFor(3.0f);
  second->target = maid;
  second->OnAnimationSkill();
  second->StopAllRoutines();
  EXPECT_EQ(maid->fieldStat.defense, 70);  // no second cut
  ASSERT_EQ(maid->buffs.size(), 1u);
  EXPECT_EQ(CountLines("Buff Off Doctor Debuff"), 1u);  // the refresh copy ended at once
  harness->RunFor(2.0f);                                // 5 s after the first: still in force
  EXPECT_EQ(maid->fieldStat.defense, 70);
  // Alone, the first debuff would have ended at 4 s; the refresh at 3 s carried it on and tied it
  // to the second doctor. Killing that one at 5 s must therefore give the 30 back at once, ahead
  // of time.
  Kill(first);  // no longer its end
  EXPECT_EQ(maid->fieldStat.defense, 70);
  Kill(second);
  EXPECT_EQ(maid->fieldStat.defense, 100);
  EXPECT_TRUE(maid->buffs.empty());
  // Without a refresh it lasts 4 s.
  auto* third = Still<DoctorBehaviour>("NurseDoctor", 6, 0);
  third->target = maid;
  third->OnAnimationSkill();
  third->StopAllRoutines();
  // 3.9 s and 4.1 s close in on the 4 s from both sides.
  harness->RunFor(3.9f);
  EXPECT_EQ(maid->fieldStat.defense, 70);
  harness->RunFor(0.2f);
  EXPECT_EQ(maid->fieldStat.defense, 100);
}

TEST_F(SpecialEnemies, StingersHitMeleeAttackersBackFirst) {
  auto* stinger = Still<StingerE1Behaviour>("NurseStingerE1", 2, 0);
  stinger->fieldStat.agility = 0;
  stinger->fieldStat.attackPower = 50;
  TestFighter* melee = Maid("TestNurse", 1, 0);
  TestFighter* ranged = Maid("TestArcher", -3, 0);
  melee->fieldStat.defense = 0;
  const size_t from = log.size();
  stinger->Attacked(10, 0, melee, false);
  // The two reads below need both lines, so the test stops here if either is lacking.
  ASSERT_GE(log.size(), from + 2);
  EXPECT_EQ(log[from].who, melee->InstanceID());  // the thorns come first
  EXPECT_EQ(log[from + 1].who, stinger->InstanceID());
  const BattleNumber rangedHp = ranged->fieldStat.hp;
  stinger->Attacked(10, 0, ranged, false);
  EXPECT_EQ(ranged->fieldStat.hp, rangedHp);
  Kill(melee);
  // The mark is set after the kill, so the lines the kill itself wrote for the maid are not taken
  // for thorns.
  const size_t late = log.size();
  stinger->Attacked(10, 0, melee, false);  // a dead maid's late hit: no thorns
  for (size_t i = late; i < log.size(); ++i) EXPECT_NE(log[i].who, melee->InstanceID());
  // The circle blow reaches the units within its attack range only.
  auto* magic = Still<StingerU1Behaviour>("NurseStingerU1", 10, 0);
  // With range 2 around x = 10, the maid at 9 is 1 away and inside, the one at 13 is 3 away and
  // outside.
  magic->fieldStat.attackRange = 2;
  magic->fieldStat.magicAttackPower = 40;
  TestFighter* near = Maid("TestNurse", 9, 0);
  TestFighter* far = Maid("TestNurse", 13, 0);
  const BattleNumber nearHp = near->fieldStat.hp;
  const BattleNumber farHp = far->fieldStat.hp;
  magic->OnAnimationSkill();
  EXPECT_LT(near->fieldStat.hp, nearHp);
  EXPECT_EQ(far->fieldStat.hp, farHp);
}

// One fight per class: the enemy walks in from x = 10 against a maid-side fighter at -2 and
// casts its skill once; the log reads the same on every run.
class SpecialFights : public SpecialEnemies, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpecialFights, FightsAsTheGoldenLogSays) {
  const std::string name = GetParam();
  engine::Random::SetSource(std::make_unique<ScriptedRandom>());  // the world's seeded source
  // Spawned without Maid(), so the lancer keeps her routines and her own agility and can fight
  // back.
  auto* maid = SpawnUnit<TestFighter>("TestLancer", true, -2, 0);
  maid->level = 1;
  engine::GameObject* original = LoadedData::FindCharacterComeout(name);
  ASSERT_NE(original, nullptr);
  engine::GameObject* go = engine::Instantiate(*original, engine::Vector3{10, 0, 0},
                                               engine::Quaternion{}, enemyUnits->transform());
  go->transform()->SetParent(enemyUnits->transform());
  // The shared base class is asked for, so one test body serves every name in the list below.
  auto* enemy = go->GetComponent<NurseWithSkillBehaviour>();
  ASSERT_NE(enemy, nullptr);
  harness->RunFor(12);
  // Instance ids are replaced by names, so the golden text does not depend on how the ids were
  // handed out.
  ExpectGolden(LogText({{enemy->InstanceID(), name}, {maid->InstanceID(), "Maid"}}),
               "specials/" + name + ".log");
}

INSTANTIATE_TEST_SUITE_P(Samples, SpecialFights,
                         ::testing::Values("NurseBomb", "NurseU3", "NurseU4", "NurseShield3",
                                           "NurseNun", "NurseDoctor", "NurseStingerE1",
                                           "NurseStingerU1"));

}  // namespace
