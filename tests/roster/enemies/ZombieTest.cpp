// The zombies of the sample content: the held skill, the tough one's heal and doublings, the
// runner's strike and the caller's runners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/flow/StageManager.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/enemies/Zombies.h"
#include "tests/roster/enemies/EnemyWorld.h"

using namespace Vestrel;

namespace {

// Puts one zombie in the enemy fixture, overwrites its stats with small round numbers, then calls
// a skill handler or routine directly and compares the result. Frames are stepped only where the
// outcome needs time: a held skill, a strike, a death. Expected values therefore follow from the
// numbers set just before them.
class Zombies : public EnemyWorld<> {};

TEST_F(Zombies, ADueSkillIsHeldUntilBelowFortyPercent) {
  auto* zombie = Still<ZombieS1Behaviour>("NurseZombieS1", 3, 0);
  zombie->runtimeStat.hp = 1000;
  zombie->fieldStat.hp = 400;
  // 400 of 1000 is exactly 40 percent and does not satisfy the condition yet; 399 does, and one
  // frame is then enough to set the held skill.
  EXPECT_FALSE(zombie->PostponeConditionHolds());
  zombie->OnActiveSkillSet();
  harness->StepFrames(3);
  EXPECT_FALSE(zombie->skillSet);
  zombie->fieldStat.hp = 399;
  harness->StepFrames(1);
  EXPECT_TRUE(zombie->skillSet);
}

TEST_F(Zombies, TheToughOneHealsAndDoublesItsDefensesForGood) {
  auto* zombie = Still<ZombieS1Behaviour>("NurseZombieS1", 3, 0);
  zombie->runtimeStat.hp = 1000;
  zombie->fieldStat.hp = 350;
  zombie->fieldStat.defense = 10;
  zombie->fieldStat.magicDefense = 7;
  zombie->OnAnimationSkill();
  // The heal adds 200; at 55 percent of full HP the zombie is above the limit again.
  EXPECT_EQ(zombie->fieldStat.hp, 550);
  EXPECT_FALSE(zombie->PostponeConditionHolds());  // its next skill waits again
  zombie->StopAllRoutines();
  zombie->OnAnimationSkill();
  zombie->OnAnimationSkill();
  zombie->StopAllRoutines();
  // Three skills count here, the healing one included: 10 goes to 20, 40, 80 and 7 to 14, 28, 56.
  EXPECT_EQ(zombie->fieldStat.defense, 80);
  EXPECT_EQ(zombie->fieldStat.magicDefense, 56);
}

TEST_F(Zombies, TheRunnerStrikesOnceWithOneAndAHalfTimesItsAttack) {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f, 0.999f}));
  auto* runner = Still<ZombieE1Behaviour>("NurseZombieE1", 10, 0);
  auto* maid = SpawnUnit<TestFighter>("TestLancer", true, -2, 0);
  maid->StopAllRoutines();
  maid->fieldStat.defense = 0;
  maid->fieldStat.agility = 0;
  runner->fieldStat.attackPower = 3;
  runner->fieldStat.dexterity = 0;  // no critical
  runner->target = maid;
  const BattleNumber hp = maid->fieldStat.hp;
  runner->StartRoutine(runner->GoImmediately());
  harness->StepFrames(10);
  // 3 × 1.5 is 4.5 and arrives as 4; a second hit would make the loss larger.
  EXPECT_EQ(hp - maid->fieldStat.hp, 4);
  // They start 12 apart, 144 squared, so at most 18 left means the runner has closed in.
  EXPECT_LE((runner->transform()->position() - maid->transform()->position()).sqrMagnitude(),
            16.0f + 2.0f);
}

TEST_F(Zombies, KillingACallerKillsItsRunners) {
  auto* caller = Still<ZombieR1Behaviour>("NurseZombieR1", 3, 0);
  caller->OnAnimationSkill();
  caller->OnAnimationSkill();
  caller->StopAllRoutines();
  ASSERT_EQ(caller->summoner->summonerDeadEvents.size(), 2u);
  // Collected before the kill, so the check afterwards does not depend on the dead caller's list.
  std::vector<UnitBehaviour*> runners;
  for (const auto& ref : caller->summoner->summonerDeadEvents) {
    auto* runner = dynamic_cast<ZombieE1Behaviour*>(ref.Get());
    ASSERT_NE(runner, nullptr);
    const engine::Vector3 at = runner->transform()->position();
    EXPECT_LE(std::abs(at.x - 3), 4.0f);
    EXPECT_LE(std::abs(at.y), 4.0f);
    runners.push_back(runner);
  }
  Kill(caller);
  harness->StepFrames(3);
  for (UnitBehaviour* runner : runners) {
    const std::vector<std::string> lines = LinesOf(runner->InstanceID());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SummonerDead"), lines.end());
  }
}

}  // namespace
