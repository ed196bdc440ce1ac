// Headless fights of the test fighters on a fixed clock (60 frames a second) and a fixed random
// source: approach, attacks on the cooldown from the clip event, splash, shots, skills, retargets,
// crowd control, and a scripted two-against-two whose log is compared line by line.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

using Vestrel::Common::EState;
using Vestrel::Common::Targetability;

class Fight : public BattleTestWorld {
 protected:
  // The times of the lines that `attacker` caused (hits and dodges by it).
  std::vector<float> AttackTimes(UnitBehaviour* attacker) const {
    const std::string by = "By " + std::to_string(attacker->InstanceID());
    const std::string byNoBlank = "By" + std::to_string(attacker->InstanceID());
    std::vector<float> times;
    for (size_t i = 0; i < log.size(); ++i) {
      const std::string& what = log[i].what;
      if (what.find(by) != std::string::npos || what.find(byNoBlank) != std::string::npos)
        times.push_back(logTimes[i]);
    }
    return times;
  }
};

TEST_F(Fight, MeleeUnitsApproachAndAttackOnTheirCooldownFromTheClipEvent) {
  auto* theirs = SpawnUnit<TestFighter>("TestNurse", false, 3, 0);
  auto* mine = SpawnUnit<TestFighter>("TestNurse", true, -3, 0);
  ASSERT_TRUE(mine->faction);
  harness->Step();
  EXPECT_EQ(mine->state, EState::run);
  EXPECT_EQ(mine->animator->currentStateName(), "Run");
  EXPECT_EQ(mine->target.Get(), theirs);
  EXPECT_EQ(mine->targetsFound, 1);
  harness->RunFor(6);
  // In range (1.5), never closer than needed.
  const float gap = theirs->transform()->position().x - mine->transform()->position().x;
  EXPECT_LE(gap, 1.5f + 0.05f);
  EXPECT_GT(gap, 1.0f);
  const std::vector<float> times = AttackTimes(mine);
  ASSERT_GE(times.size(), 2u);
  const float cooldown = mine->NormalAttackCooldown();
  for (size_t i = 1; i < times.size(); ++i) {
    // The cooldown after a hit frame, then the clip's 0.3 s up to its next hit frame.
    EXPECT_GE(times[i] - times[i - 1], cooldown + 0.3f - 0.001f);
    EXPECT_LE(times[i] - times[i - 1], cooldown + 0.3f + 3.0f / 60);
  }
}

TEST_F(Fight, HitScanSplashHitsEachEnemyAroundTheTargetOnceNeverTargetedOut) {
  auto* lancer = SpawnUnit<TestFighter>("TestLancer", true, 0, 0);
  lancer->StopAllRoutines();
  auto* target = SpawnUnit<TestFighter>("TestNurse", false, 1.5f, 0);
  auto* cloaked = SpawnUnit<TestFighter>("TestNurse", false, 2.5f, 0);
  auto* hidden = SpawnUnit<TestFighter>("TestNurse", false, 1.5f, 1);
  auto* far = SpawnUnit<TestFighter>("TestNurse", false, 6, 0);
  for (TestFighter* u : {target, cloaked, hidden, far}) {
    u->StopAllRoutines();
    u->fieldStat.agility = 0;  // every roll hits
  }
  cloaked->targetability = Targetability::cloacked;
  hidden->targetability = Targetability::neverTargeted;
  physics->SyncTransforms();
  lancer->target = target;
  lancer->OnAnimationAttack();
  EXPECT_EQ(lancer->targetHits, 1);  // once however many were hit
  EXPECT_EQ(lancer->splashedEnemies.size(), 2u);
  EXPECT_LT(target->fieldStat.hp, target->runtimeStat.hp);
  EXPECT_LT(cloaked->fieldStat.hp, cloaked->runtimeStat.hp);
  EXPECT_EQ(hidden->fieldStat.hp, hidden->runtimeStat.hp);
  EXPECT_EQ(far->fieldStat.hp, far->runtimeStat.hp);
}

TEST_F(Fight, RangedUnitsShootTheirPooledMissileAsTheirOwnRoutine) {
  auto* archer = SpawnUnit<TestFighter>("TestArcher", true, -4, 0);
  auto* target = SpawnUnit<TestFighter>("TestNurse", false, 4, 0);
  target->StopAllRoutines();
  target->fieldStat.agility = 0;
  harness->RunFor(4);
  EXPECT_EQ(archer->state == EState::run, false);
  std::vector<float> shots = AttackTimes(archer);
  ASSERT_FALSE(shots.empty());
  int fired = 0;
  for (const auto& missile : archer->comingOut->normalMissiles)
    fired += missile->GetComponent<TestMissile>()->fired;
  EXPECT_EQ(fired, static_cast<int>(shots.size()));
  // The flight stops with the shooter: a shot in the air deals nothing after its death.
  archer->target = target;
  archer->OnAnimationAttack();
  const BattleNumber hp = target->fieldStat.hp;
  archer->GetTrueDamage(nullptr, 100000);
  harness->StepFrames(3);
  EXPECT_EQ(target->fieldStat.hp, hp);
}

TEST_F(Fight, AReadySkillWaitsForTheAttackThenTheFightResumes) {
  auto* mine = SpawnUnit<TestFighter>("TestNurse", true, 0, 0);
  auto* theirs = SpawnUnit<TestFighter>("TestNurse", false, 1, 0);
  theirs->StopAllRoutines();
  harness->RunUntil([&] { return mine->animator->currentStateName() == "Attack"; }, 600);
  mine->ActiveSkillSet.Invoke();
  EXPECT_EQ(mine->state, EState::skillSet);
  harness->Step();
  EXPECT_EQ(mine->skillsCast, 0);  // the attack clip still plays
  harness->RunUntil([&] { return mine->skillsCast == 1; }, 120);
  EXPECT_EQ(mine->skillsCast, 1);
  EXPECT_EQ(mine->animator->currentStateName(), "Skill");
  const size_t hitsBefore = AttackTimes(mine).size();
  harness->RunFor(3);
  EXPECT_FALSE(mine->skillSet);
  EXPECT_GT(AttackTimes(mine).size(), hitsBefore);  // fighting again
}

TEST_F(Fight, RetargetPicksANewTargetWithoutRestartingTheFight) {
  auto* first = SpawnUnit<TestFighter>("TestNurse", false, 4, 0);
  auto* second = SpawnUnit<TestFighter>("TestNurse", false, -6, 0);
  auto* mine = SpawnUnit<TestFighter>("TestNurse", true, 0, 0);
  first->StopAllRoutines();
  second->StopAllRoutines();
  harness->Step();
  ASSERT_EQ(mine->target.Get(), first);
  const engine::RoutineHandle fight = mine->FightReference;
  first->targetability = Targetability::cloacked;
  party->Retarget.Invoke(false);  // the other side's units pick again: not hers
  EXPECT_EQ(mine->target.Get(), first);
  party->Retarget.Invoke(true);
  EXPECT_EQ(mine->target.Get(), second);
  EXPECT_EQ(mine->FightReference, fight);
  harness->RunFor(1);
  EXPECT_LT(mine->transform()->position().x, 0);  // walking the other way
}

TEST_F(Fight, CrowdControlFreezesTheFightAndItResumesAfterwards) {
  auto* mine = SpawnUnit<TestFighter>("TestNurse", true, 0, 0);
  auto* theirs = SpawnUnit<TestFighter>("TestNurse", false, 1, 0);
  theirs->StopAllRoutines();
  harness->RunFor(1);
  CC stun;
  stun.caster = theirs;
  stun.duration = 3;
  mine->CCEvent.Invoke(stun);
  const size_t before = AttackTimes(mine).size();
  harness->RunFor(2.9f);
  EXPECT_EQ(AttackTimes(mine).size(), before);
  harness->RunFor(2.5f);
  EXPECT_GT(AttackTimes(mine).size(), before);
}

TEST_F(Fight, ALastWaveFoughtToTheEndIsWon) {
  auto* mine = SpawnUnit<TestFighter>("TestNurse", true, -2, 0);
  mine->level = 30;
  mine->runtimeStat.attackPower *= 5;
  mine->fieldStat = mine->runtimeStat;
  SpawnUnit<TestFighter>("TestNurse", false, 2, 0);
  party->OnLastPhase();
  harness->RunUntil([&] { return wins + losses > 0; }, 60 * 120);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(phaseClears, 1);
  EXPECT_TRUE(mine->isAlive);
}

// The scripted two against two. Instance ids are written as the units' names, so the log reads
// the same on every run; set VESTREL_UPDATE_GOLDEN=1 to write the file anew after a deliberate
// change and read the difference before committing it.
TEST_F(Fight, ScriptedTwoAgainstTwoGivesTheGoldenLog) {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 2024));
  auto* archer = SpawnUnit<TestFighter>("TestArcher", true, -6, 1);
  auto* guard = SpawnUnit<TestFighter>("TestNurse", true, -5, -2);
  auto* brute = SpawnUnit<TestFighter>("TestNurse", false, 5, 1);
  auto* minion = SpawnUnit<TestFighter>("TestNurse", false, 5, -2);
  std::map<int32_t, std::string> names{{archer->InstanceID(), "archer"},
                                       {guard->InstanceID(), "guard"},
                                       {brute->InstanceID(), "brute"},
                                       {minion->InstanceID(), "minion"},
                                       {0, "none"}};
  party->OnLastPhase();
  archer->fieldStat.attackPower = 150;
  minion->fieldStat.agility = 400;  // dodges now and then

  CC stun;
  stun.caster = brute;
  stun.duration = 1.5f;
  CC flash = stun;
  flash.duration = 0;
  harness->RunFor(3);
  guard->CCEvent.Invoke(stun);
  harness->RunFor(0.5f);
  guard->CCEvent.Invoke(stun);   // "new cc" before the second "CC By"
  guard->CCEvent.Invoke(flash);  // duration 0: over at once
  for (const char* name : {"Ward", "Haste", "Focus"})
    brute->AddBuff(std::make_shared<NamedBuff>(archer, name));
  ASSERT_TRUE(harness->RunUntil([&] { return !brute->isAlive; }, 60 * 60));
  harness->RunFor(1);
  // As if its summoner had gone: the minion follows a frame later, and the battle is won.
  minion->SummonerDead.Invoke();
  harness->RunUntil([&] { return wins + losses > 0; }, 60 * 10);

  const std::string text = LogText(names);
  ExpectGolden(text, "TwoAgainstTwo.log");
  EXPECT_EQ(wins, 1);
  // What the scene must show, whatever the numbers.
  const std::string all = text;
  EXPECT_NE(all.find("guard\tCC Removed By new cc\n"), std::string::npos);
  EXPECT_LT(all.find("guard\tCC Removed By new cc\n"), all.rfind("guard\tCC By brute\n"));
  EXPECT_NE(all.find("Dodge By"), std::string::npos);
  EXPECT_NE(all.find("brute\tBuff Off Focus\n"), std::string::npos);
  EXPECT_LT(all.find("brute\tBuff Off Focus\n"), all.find("brute\tDead\n"));
  EXPECT_LT(all.find("minion\tSummonerDead\n"), all.find("minion\tDead\n"));
}

}  // namespace
