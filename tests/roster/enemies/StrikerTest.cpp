// The striker enemies of the sample content: their numbers, the angels' hit rate and AngelRU's
// second without damage, and one scripted fight each against a golden log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "battle/flow/StageManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/enemies/Strikers.h"
#include "tests/roster/enemies/EnemyWorld.h"

using namespace Vestrel;

namespace {

// Unlike a fixture that fixes the roll in SetUp, this one leaves the world's random source alone,
// because StrikerFights inherits it and needs varied rolls. A test that counts on sure hits or no
// criticals calls FixRandom itself.
class Strikers : public EnemyWorld<> {
 protected:
  // With `still` false the maid keeps her routines and fights, as the golden fights need. Her
  // agility is not touched, so a test that needs a sure hit sets it to 0 itself.
  TestFighter* Maid(const std::string& name, float x, float y, bool still = true) {
    auto* unit = SpawnUnit<TestFighter>(name, true, x, y);
    if (still) unit->StopAllRoutines();
    return unit;
  }
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

TEST_F(Strikers, TheNumbersOfTheStrikers) {
  struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
  };
  const Case cases[] = {
      {"a dash with attack 7 hits from attack trunc(10.5)",
       [&] {
         FixRandom(0.999f);  // no critical
         auto* fighter = Still<NFighter2Behaviour>("NurseNFighter2", 3, 0);
         TestFighter* maid = Maid("TestLancer", 2, 0);
         maid->fieldStat.defense = 0;
         maid->fieldStat.agility = 0;
         fighter->fieldStat.attackPower = 7;
         fighter->target = maid;
         const BattleNumber hp = maid->fieldStat.hp;
         // The dash strikes before its first wait, so the loss can be read with no frame run. 7
         // times 1.5 is 10.5, cut to 10, and defense 0 lets all of it through.
         fighter->StartRoutine(fighter->Soonbo());
         return Number(static_cast<double>(hp - maid->fieldStat.hp));
       },
       "10"},
      {"the angel's hit rate: agility 150 against dexterity 50 melee and ranged, then 150",
       [&] {
         auto* angel = Still<AngelSEBehaviour>("NurseAngelSE", 3, 0);
         TestFighter* melee = Maid("TestNurse", -3, 0);  // melee
         TestFighter* ranged = Maid("TestArcher", -3, 2);
         angel->fieldStat.agility = 150;
         melee->fieldStat.dexterity = 50;
         ranged->fieldStat.dexterity = 50;
         // At 100 dexterity below the angel's agility the melee maid has 0.5 and the archer 0.
         // With 150 and 200 they no longer fall short, and the rates are 1 and 0.5: the archer
         // stays 0.5 behind in both pairs.
         std::string rates = Number(angel->HitRate(melee)) + " " + Number(angel->HitRate(ranged));
         melee->fieldStat.dexterity = 150;
         ranged->fieldStat.dexterity = 200;
         return rates + " " + Number(angel->HitRate(melee)) + " " + Number(angel->HitRate(ranged));
       },
       "0.5 0 1 0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.expected);
  }
}

TEST_F(Strikers, AngelRUTakesHitsOfZeroForASecondAfterItsJumpButNotTrueDamage) {
  FixedRandom* random = FixRandom(0.5f);
  random->roll = 0.999f;
  auto* angel = Still<AngelRUBehaviour>("NurseAngelRU", 3, 0);
  TestFighter* maid = Maid("TestNurse", -3, 0);
  maid->fieldStat.dexterity = 10000;  // every attack lands
  angel->StartRoutine(angel->BeInvincible());
  const BattleNumber hp = angel->fieldStat.hp;
  // Attacked still returns true: during the second the hit lands and is logged with damage 0, it
  // is not a miss. The flag is up as soon as StartRoutine returns, so no frame is needed first.
  EXPECT_TRUE(angel->Attacked(500, 500, maid, true));
  EXPECT_EQ(angel->fieldStat.hp, hp);
  EXPECT_EQ(LinesOf(angel->InstanceID()).back(),
            "Hit 0 By " + std::to_string(maid->InstanceID()) + " False");
  angel->GetTrueDamage(maid, 7);
  EXPECT_EQ(angel->fieldStat.hp, hp - 7);
  // Just past the second. The last hit is then measured against hp - 7, since the true damage has
  // already gone through.
  harness->RunFor(1.05f);
  EXPECT_FALSE(angel->isInvincible);
  EXPECT_TRUE(angel->Attacked(100, 0, maid, false));
  EXPECT_LT(angel->fieldStat.hp, hp - 7);
}

TEST_F(Strikers, AngelRUWithNoBattlegroundWithinReachStaysWhereItIs) {
  auto* angel = Still<AngelRUBehaviour>("NurseAngelRU", 3, 0);
  // From here no spot in reach of the jump lies on the battleground, so the routine must leave the
  // position untouched, which is why exact float comparison is right.
  angel->transform()->SetPosition(engine::Vector3{40, 30, 0});
  angel->StartRoutine(angel->MoveToRandomPosition());
  harness->StepFrames(2);
  EXPECT_EQ(angel->transform()->position().x, 40.0f);
  EXPECT_EQ(angel->transform()->position().y, 30.0f);
  angel->transform()->SetPosition(engine::Vector3{3, 0, 0});
  angel->StartRoutine(angel->MoveToRandomPosition());
  harness->RunFor(0.5f);
  const engine::Vector3 landed = angel->transform()->position();
  EXPECT_TRUE(StageManager::InsideBattleGround(landed));
  // The jump started at (3, 0) and may go up to 4 along either axis; the extra 0.01 allows for
  // rounding.
  EXPECT_LE(std::abs(landed.x - 3), 4.01f);
  EXPECT_LE(std::abs(landed.y), 4.01f);
}

TEST_F(Strikers, U2HitsWithMagicOnly) {
  FixRandom(0.999f);
  auto* u2 = Still<U2Behaviour>("NurseU2", 6, 0);
  TestFighter* maid = Maid("TestNurse", 0, 0);
  // Defense 100000 would swallow a physical hit and magic defense 0 takes nothing off, so the loss
  // must be exactly twice the magic attack.
  maid->fieldStat.defense = 100000;
  maid->fieldStat.magicDefense = 0;
  maid->fieldStat.agility = 0;
  u2->target = maid;
  const BattleNumber hp = maid->fieldStat.hp;
  u2->ShootSmash();
  // The damage does not have to come at the call: the maid is 6 away, and the run gives the shot
  // time to arrive.
  harness->RunFor(1.5f);
  EXPECT_EQ(hp - maid->fieldStat.hp, 2 * u2->fieldStat.magicAttackPower);
}

TEST_F(Strikers, AWalkFirstSkillWhoseTargetDiesWalksAgainToTheNextOne) {
  FixRandom(0.999f);  // hits land, none critical
  TestFighter* first = Maid("TestLancer", 6, 0);
  TestFighter* second = Maid("TestLancer", 0, 0);
  // Not Still(): the walk, the choice of target and the skill must run by themselves here. The
  // maid at 6 is nearer than the one at 0, so she is the first target.
  auto* e2 = SpawnEnemy<E2Behaviour>("NurseE2", 10, 0);
  e2->character->activeSkillStartCooldownTime = 0;  // due as it enters
  ASSERT_TRUE(harness->RunUntil([&] { return e2->skillSet; }, 120));
  harness->RunFor(0.5f);
  Kill(first);
  harness->StepFrames(2);
  EXPECT_TRUE(e2->skillSet);  // still due, now on its way to the next target
  // Integer arithmetic from left to right: 11200 / 138 gives 81, so the line sought is "Hit 81 By
  // ...". This exact damage is how the test recognises the skill on the second maid.
  const std::string smash = "Hit " + std::to_string(112 * 100 / 138) + " By " +
                            std::to_string(e2->InstanceID()) + " False";
  ASSERT_TRUE(harness->RunUntil(
      [&] {
        const std::vector<std::string> lines = LinesOf(second->InstanceID());
        return std::find(lines.begin(), lines.end(), smash) != lines.end();
      },
      60 * 10));
  // The skill stays due through the change of target and is cleared once it has struck.
  EXPECT_FALSE(e2->skillSet);
  EXPECT_EQ(e2->target.Get(), second);
}

// One fight per striker: the striker walks in from x = 10 against a maid-side fighter at -2 and
// casts its skill once; the log reads the same on every run.
class StrikerFights : public Strikers, public ::testing::WithParamInterface<const char*> {};

TEST_P(StrikerFights, FightsAsTheGoldenLogSays) {
  const std::string name = GetParam();
  // No FixRandom here: the rolls come from the source the world set up, and the log has to repeat
  // with it.
  TestFighter* maid = Maid("TestLancer", -2, 0, false);
  maid->level = 1;
  auto* striker = SpawnEnemy<NurseWithSkillBehaviour>(name, 10, 0);
  ASSERT_NE(striker, nullptr);
  harness->RunFor(9);
  ExpectGolden(LogText({{striker->InstanceID(), name}, {maid->InstanceID(), "Maid"}}),
               "strikers/" + name + ".log");
}

INSTANTIATE_TEST_SUITE_P(Samples, StrikerFights,
                         ::testing::Values("NurseE2", "NurseShield2", "NurseRanger2", "NurseU2",
                                           "NurseNFighter2", "NurseAngelSE", "NurseAngelRU",
                                           "NurseNSniper1"));

}  // namespace
