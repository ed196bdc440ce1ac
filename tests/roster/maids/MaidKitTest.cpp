// The kit's shared pieces that the later maids build on: the missile pool's order and placement,
// the walk-first skill start (its walk stopped by the ultimate), and summons checking their
// summoner's class.

#include "roster/maids/RovezodBehaviour.h"
#include "roster/maids/SyrinxBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

class MaidKitParts : public RosterWorld {};

TEST_F(MaidKitParts, APoolHandsOutItsCopiesInTurnIndexFirst) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 1);
  ASSERT_NE(rovezod, nullptr);
  engine::GameObject* original = SampleTemplate("RovezodMissile");
  ASSERT_NE(original, nullptr);
  MissilePool pool;
  pool.Make(*rovezod, original, 3);
  ASSERT_EQ(pool.size(), 3u);
  std::vector<engine::GameObject*> handed;
  for (int i = 0; i < 4; ++i) handed.push_back(pool.Next());
  // 1, 2, 0, 1: the index moves before the copy is handed out.
  EXPECT_NE(handed[0], handed[1]);
  EXPECT_NE(handed[1], handed[2]);
  EXPECT_NE(handed[0], handed[2]);
  EXPECT_EQ(handed[3], handed[0]);
  const engine::Vector3 at = rovezod->transform()->position() + rovezod->character->missileOffset;
  for (engine::GameObject* missile : handed) {
    EXPECT_TRUE(missile->activeSelf());
    EXPECT_EQ(missile->transform()->position(), at);
  }
  MissilePool empty;
  empty.Make(*rovezod, nullptr, 3);
  EXPECT_EQ(empty.Next(), nullptr);
}

TEST_F(MaidKitParts, AWalkFirstSkillWalksIntoRangeAndTheUltimateStopsTheWalk) {
  auto* walker = SpawnSample<RovezodBehaviour>("Rovezod", true, -12, 3);
  auto* stopped = SpawnSample<RovezodBehaviour>("Rovezod", true, -12, -3);
  ASSERT_TRUE(walker && stopped);
  TestFighter* far = SpawnNurse(-1, 0);
  far->character->speed = 0;
  far->runtimeStat.hp = far->fieldStat.hp = 1000000;  // the ultimate's shot does not end it
  for (RovezodBehaviour* maid : {walker, stopped}) {
    maid->StopFight();
    maid->target = far;
    // Started as the skill condition starts a skill.
    maid->ActiveSkillReference = maid->StartRoutine(MaidKit::SkillAfterWalk(*maid));
    EXPECT_TRUE(maid->MoveToSkillAttackPosition);
  }
  harness->StepFrames(10);
  PressUltimate(stopped);
  harness->RunUntil([&] { return CountLines("Ultimate") > 0; }, 600);
  stopped->StopFight();  // the fight the ultimate's end restarts
  const engine::Vector3 held = stopped->transform()->position();
  // The walker arrives in range and plays "Skill"; the stopped walk goes nowhere.
  harness->RunUntil([&] { return walker->animator->currentStateName() == "Skill"; }, 60 * 15);
  EXPECT_EQ(walker->animator->currentStateName(), "Skill");
  const float range = walker->fieldStat.attackRange;
  EXPECT_LE((walker->transform()->position() - far->transform()->position()).sqrMagnitude(),
            range * range);
  EXPECT_EQ(stopped->transform()->position(), held);
}

TEST_F(MaidKitParts, ASummonOfAnotherMaidsClassIsNotInitialisedFurther) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0);
  ASSERT_NE(rovezod, nullptr);
  auto* doll =
      MaidKit::MakeSummon<SyrinxDollBehaviour>(*rovezod, SampleTemplate("SyrinxDoll"), "doll");
  ASSERT_NE(doll, nullptr);
  EXPECT_EQ(doll->faction, rovezod->faction);  // made under her side's container
  messages->Clear();
  doll->InitializeFromSummoner(rovezod, 3, 10);
  EXPECT_FALSE(doll->syrinx);
  EXPECT_EQ(doll->activeConst, 0.0f);
  EXPECT_TRUE(messages->Contains("its summoner is not Syrinx"));
  // A template without the summon's class is refused by name.
  EXPECT_EQ(MaidKit::MakeSummon<SyrinxDollBehaviour>(*rovezod, SampleTemplate("Golem"), "doll"),
            nullptr);
}

}  // namespace
