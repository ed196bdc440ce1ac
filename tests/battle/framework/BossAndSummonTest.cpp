// Bosses and summons on a manual clock: the boss's skill cycle and second phase, its HP panel, a
// skill due during the walk-in, the idle after a loss; summons' life span, their summoner's death,
// side-wide buffs on their final stats, and the placing aid.

#include <gtest/gtest.h>

#include "battle/flow/BossUIBehaviour.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/BossBehaviour.h"
#include "battle/framework/BossBirthBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"
#include "tests/battle/framework/EnemyControllers.h"

using namespace Vestrel;

namespace {

// A prefix test: rfind with position 0 can match at the start and nowhere else, so "Skill" and
// "Skill2" to "Skill4" pass while "Idle", "Run" and an empty name do not.
bool IsSkillState(const std::string& s) { return s.rfind("Skill", 0) == 0; }

class Bosses : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    enemytest::RegisterEnemyControllers();
  }
  void TearDown() override {
    // The pointer is static and outlives the fixture. Left set, the bundle of the panel test would
    // reach the next test, and a boss spawned there would no longer be one without a panel source.
    LoadedData::uiBundle = nullptr;
    BattleTestWorld::TearDown();
  }
  // Spawns on the enemy side, then puts the object under enemyUnits again once its set-up has run.
  // Answers null when nothing was spawned, so callers that may meet a missing template check the
  // result first.
  template <typename T = TestBoss>
  T* SpawnBoss(const std::string& name, float x, float y) {
    engine::GameObject* go = Spawn(name, false, x, y);
    if (!go) return nullptr;
    go->transform()->SetParent(enemyUnits->transform());
    return go->GetComponent<T>();
  }
  // Runs until the boss plays a skill clip, and answers its name ("" if none came).
  std::string NextSkill(BossBehaviour* boss, float seconds = 5) {
    // RunUntil counts steps, sixty to the second: the default 5 seconds allow 300 steps and 0.1
    // seconds allow 6.
    const bool came =
        harness->RunUntil([&] { return IsSkillState(boss->animator->currentStateName()); },
                          static_cast<int>(seconds * 60));
    return came ? boss->animator->currentStateName() : "";
  }
  // The clip's event of the skill now playing.
  void SkillEvent(BossBehaviour* boss) {
    // The name is copied before a handler runs, because a handler may change the state. All four
    // comparisons then look at the skill that was playing on entry, and at most one handler is
    // called.
    const std::string s = boss->animator->currentStateName();
    if (s == "Skill") boss->OnAnimationSkill();
    if (s == "Skill2") boss->OnAnimationSkill2();
    if (s == "Skill3") boss->OnAnimationSkill3();
    if (s == "Skill4") boss->OnAnimationSkill4();
    // The boss's skill clips loop and have no transition out, so the clip has to be left by hand.
    // Otherwise the next NextSkill would find the old clip still playing and take it for a new
    // cast.
    boss->animator->Play("Idle");
  }
  // Waits for a skill, records it and fires its event, count times over. The event is part of the
  // loop because the next cooldown starts from it. A skill that never comes is recorded as "", so
  // it shows up as a difference in the compared list instead of stopping the test.
  std::vector<std::string> Cycle(BossBehaviour* boss, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(NextSkill(boss));
      SkillEvent(boss);
    }
    return out;
  }
  TestFighter* StillMaid(float x, float y) {
    auto* maid = SpawnUnit<TestFighter>("TestNurse", true, x, y);
    // Without her routines she neither walks nor strikes back, yet she remains a target for the
    // boss. Distances and hit points then change by the test's own actions.
    maid->StopAllRoutines();
    return maid;
  }
};

TEST_F(Bosses, SkillsComeInTurnAndTheSecondPhasePutsSkillFourFirst) {
  StillMaid(-2, 0);
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  ASSERT_NE(boss, nullptr);
  // Both values are read before the second phase because it changes them in place; the later
  // checks multiply these originals.
  const float speed = boss->character->speed;
  const float cooldown = boss->character->baseNormalAttackCooldown;
  // The fourth cast shows the wrap-around from Skill3 to Skill. In the old order Skill2 would be
  // next, so a Skill4 after the phase change can't be mistaken for the cycle simply going on.
  EXPECT_EQ(Cycle(boss, 4), (std::vector<std::string>{"Skill", "Skill2", "Skill3", "Skill"}));
  boss->fieldStat.hp = boss->runtimeStat.hp / 2;  // exactly half: nothing yet
  harness->StepFrames(2);
  EXPECT_EQ(boss->skillSequence.size(), 3u);
  // With 1000 hit points the step is from 500 to 499: the phase starts strictly below half.
  boss->fieldStat.hp -= 1;
  harness->StepFrames(2);
  EXPECT_EQ(boss->skillSequence, (std::vector<int32_t>{4, 1, 2, 3}));
  EXPECT_FLOAT_EQ(boss->character->speed, speed * 1.5f);
  EXPECT_FLOAT_EQ(boss->character->baseNormalAttackCooldown, cooldown * 0.66f);
  EXPECT_EQ(LinesOf(boss->InstanceID()).back(), "ChangeAttackSpeed 0.66");
  // Five casts for a sequence of four, so that the return from Skill3 to Skill4 is covered as
  // well.
  EXPECT_EQ(Cycle(boss, 5),
            (std::vector<std::string>{"Skill4", "Skill", "Skill2", "Skill3", "Skill4"}));
}

TEST_F(Bosses, CrossingHalfDuringAClipPutsSkillFourAtTheEndOfTheCycle) {
  StillMaid(-2, 0);
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  ASSERT_EQ(NextSkill(boss), "Skill");
  // The first skill is still playing and its event has not come yet. That is the difference from
  // the test above, where the boss was between casts when it fell below half.
  boss->fieldStat.hp = boss->runtimeStat.hp / 2 - 1;
  harness->StepFrames(2);
  SkillEvent(boss);
  // After the event the cycle starts over at Skill instead of going on to Skill2, and the new
  // skill comes last.
  EXPECT_EQ(Cycle(boss, 4), (std::vector<std::string>{"Skill", "Skill2", "Skill3", "Skill4"}));
}

TEST_F(Bosses, TheCooldownRunsFromTheEvent) {
  StillMaid(-2, 0);
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  ASSERT_EQ(NextSkill(boss), "Skill");
  // These two seconds tell the two possible starting points apart: a three-second timer started
  // with the clip would bring Skill2 about one second after the event instead of three.
  harness->RunFor(2);  // the clip plays on: no timer yet
  SkillEvent(boss);
  const float event = engine::Time::time();
  ASSERT_EQ(NextSkill(boss), "Skill2");
  // The tolerance of 0.05 s is three frames at sixty a second, room for the frame on which the
  // timer ends and the one on which the clip is seen.
  EXPECT_NEAR(engine::Time::time() - event, 3.0f, 0.05f);
}

TEST_F(Bosses, ASkillDueDuringTheWalkInWaitsUntilItStandsOnTheField) {
  StillMaid(-2, 0);
  TestBoss* boss = SpawnBoss("TestBoss", 19, 0);  // due after 0.2 s, far outside
  ASSERT_TRUE(harness->RunUntil(
      [&] {
        // Checked inside the predicate, so it holds on each step of the walk and not just at its
        // end.
        EXPECT_FALSE(IsSkillState(boss->animator->currentStateName()));
        return boss->isRegistered;
      },
      60 * 10));
  EXPECT_EQ(NextSkill(boss, 0.1f), "Skill");  // at once, once it entered
  SkillEvent(boss);
  // The event has to clear the pending flag and give the boss its fight routine back. With the
  // flag still set, or without the routine, it would stand idle after its first cast.
  EXPECT_FALSE(boss->skillSet);
  EXPECT_TRUE(boss->FightReference);
  ASSERT_TRUE(harness->RunUntil([&] { return boss->animator->currentStateName() == "Run"; },
                                60));  // back to its fight: walking to its target
}

TEST_F(Bosses, AfterALossTheBossStaysIdle) {
  StillMaid(-2, 0);
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  ASSERT_EQ(NextSkill(boss), "Skill");
  SkillEvent(boss);
  StageManager::Lose.Invoke();
  EXPECT_TRUE(boss->stageLost);
  // Just past the three-second cooldown that the event started. The timer still runs after a loss
  // and marks the skill as due; what is held back is the cast.
  harness->RunFor(3.2f);  // the next skill falls due
  EXPECT_TRUE(boss->skillSet);
  EXPECT_FALSE(IsSkillState(boss->animator->currentStateName()));
  // A further five seconds rule out a cast that is merely late.
  harness->RunFor(5);
  EXPECT_FALSE(IsSkillState(boss->animator->currentStateName()));
}

TEST_F(Bosses, ThePanelChangesOnlyWhenAnAttackReachesTheBoss) {
  engine::GameObject::Create("BattleControlCanvas");
  // The canvas and the bundle both have to be there before the boss is spawned, since its panel is
  // made from the bundle during set-up and hung under the canvas.
  LoadedData::uiBundle = engine::AssetBundle::Find("battleenemies");
  TestFighter* maid = StillMaid(-2, 0);
  maid->fieldStat.dexterity = 10000;  // always hits
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  ASSERT_TRUE(boss->bossUI);
  engine::Text* value =
      boss->bossUI->gameObject()->FindChild("HPvalue")->GetComponent<engine::Text>();
  EXPECT_EQ(value->text(), "1000/1000");
  EXPECT_EQ(boss->bossUI->gameObject()->parent()->name(), "BattleControlCanvas");
  // The birth clip takes 0.5 s and a boss can't be harmed before it is registered, so the damage
  // below would be lost without this wait.
  harness->RunFor(0.6f);
  boss->GetTrueDamage(maid, 100);
  // True damage has already lowered the hit points to 900, but the text still shows the old value:
  // the panel is told of attacks and does not follow the hit points by itself.
  EXPECT_EQ(value->text(), "1000/1000");
  EXPECT_TRUE(boss->Attacked(100, 0, maid, false));
  EXPECT_EQ(value->text(), std::to_string(boss->fieldStat.hp) + "/1000");
  // Below 900 means that both the 100 of true damage and the attack are in the figure, so the
  // panel caught up with the whole loss at once.
  EXPECT_LT(boss->fieldStat.hp, 900);
  EXPECT_FLOAT_EQ(boss->bossUI->currentHPbarValue, static_cast<float>(boss->fieldStat.hp) / 1000);
}

TEST_F(Bosses, WithoutAPanelOrASkillListTheBossSaysSoAndFightsOn) {
  engine::LogCapture capture;
  StillMaid(-2, 0);
  // No bundle is set in this test, which leaves the boss without a panel. The plain BossBehaviour
  // template supplies no skills either, so both reports come from one spawn.
  auto* boss = SpawnBoss<BossBehaviour>("TestBareBoss", 3, 0);
  EXPECT_EQ(capture.Count("BossHPbarCanvas"), 1u);
  harness->RunFor(0.8f);
  EXPECT_TRUE(capture.Contains("no skill in its sequence"));
  // An empty sequence must still use up the due skill. If the flag stayed set, the boss would be
  // left waiting for a clip that can't come.
  EXPECT_FALSE(boss->skillSet);
  EXPECT_TRUE(boss->FightReference);
  // Slightly more than the three-second cooldown, enough for exactly one further report. A count
  // above two would mean that it is repeated from frame to frame.
  harness->RunFor(3.1f);  // the timer restarted
  EXPECT_EQ(capture.Count("no skill in its sequence"), 2u);
}

TEST_F(Bosses, TheSecondPhaseUnderCrowdControlKeepsItsBoost) {
  TestBoss* boss = SpawnBoss("TestBoss", 3, 0);
  harness->RunFor(0.6f);
  // Taken from the character before the stun, because MoveSpeed answers 0 while the stun holds and
  // would be no use as a base.
  const float speed = boss->character->speed;
  CC stun;
  stun.duration = 1;
  boss->CCEvent.Invoke(stun);
  EXPECT_EQ(boss->MoveSpeed(), 0);
  // A quarter is well below half, so the second phase starts while the boss is stunned. The boost
  // must neither end the stun nor be lost when the stun gives the speed back.
  boss->fieldStat.hp = boss->runtimeStat.hp / 4;
  harness->StepFrames(2);
  EXPECT_EQ(boss->MoveSpeed(), 0);
  harness->RunFor(1.1f);  // the stun is over
  EXPECT_FALSE(boss->IsCrowdControlled());
  EXPECT_FLOAT_EQ(boss->MoveSpeed(), speed * 1.5f);
}

// Summons.

// Adds 100 to the attack power of its holder while it holds.
struct AttackAura : Buff {
  using Buff::Buff;
  // Makes a new buff with the same caster, so that a holder gets an instance with its own
  // attachedUnit instead of sharing the registered one.
  std::shared_ptr<Buff> InstantiateBuff() override { return std::make_shared<AttackAura>(caster); }
  void Effect(UnitBehaviour* unit) override {
    // The base comes first here and last in DisEffect, so the change to the stat lies inside the
    // time the base class treats the buff as attached.
    Buff::Effect(unit);
    unit->fieldStat.attackPower += 100;
  }
  void DisEffect() override {
    // The holder may be gone by now; then there is no stat to restore and the base's part still
    // runs.
    if (UnitBehaviour* unit = attachedUnit.Get()) unit->fieldStat.attackPower -= 100;
    Buff::DisEffect();
  }
};

TEST_F(Bosses, ASummonLivesItsSpanInGameTimeAndTakesItsLevelFromTheSummoner) {
  TestFighter* maid = StillMaid(-4, 0);
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, -3, 0);
  ASSERT_TRUE(summon->IsSummonedMaid());
  EXPECT_TRUE(summon->faction);
  summon->InitializeFromSummoner(maid, 5, 10);
  EXPECT_EQ(LinesOf(summon->InstanceID()).back(), "SetLevel 5");
  // At double speed the span of 10 is over after 5 seconds of running: 4.9 s make 9.8 game
  // seconds, and the further 0.2 s bring it to 10.2.
  engine::Time::SetTimeScale(2);
  harness->RunFor(4.9f);
  EXPECT_TRUE(summon->isAlive);
  harness->RunFor(0.2f);
  EXPECT_FALSE(summon->isAlive);
  const std::vector<std::string> lines = LinesOf(summon->InstanceID());
  // Searched for anywhere in the list, because dying may log more lines after this one.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SummonerDead"), lines.end());
}

TEST_F(Bosses, ASideBuffReachesASummonOnTheStatsItFightsWith) {
  TestFighter* maid = StillMaid(-4, 0);
  // Registered before the summon exists, so the buff has to be handed over on joining and not by
  // the registration itself.
  party->RegisterBuff(true, std::make_shared<AttackAura>(maid));
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, -3, 0);
  EXPECT_TRUE(summon->buffs.empty());  // not before its stats are set
  summon->InitializeFromSummoner(maid, 5, 60);
  // Read from runtimeStat, which the aura leaves alone. It gives the unbuffed value even though
  // the buff is already on fieldStat.
  const BattleNumber own = summon->runtimeStat.attackPower;
  ASSERT_EQ(summon->buffs.size(), 1u);
  EXPECT_EQ(summon->fieldStat.attackPower, own + 100);
  summon->buffs.front()->DisEffect();
  EXPECT_EQ(summon->fieldStat.attackPower, own);

  // The summon without a summoner gets the side's buff too, one step later. Waiting for
  // InitializeFromSummoner can therefore delay the buff but not withhold it.
  auto* unled = SpawnUnit<TestSummon>("TestSummon", true, -3, 2);  // no summoner initialises it
  harness->Step();
  EXPECT_EQ(unled->buffs.size(), 1u);
}

TEST_F(Bosses, TheOwnersDeathEndsItsSummonsAFrameLater) {
  TestFighter* owner = StillMaid(-4, 0);
  Summoner summoner(owner);
  // A turn of 30 degrees makes the copied rotation visible; with the owner unturned, the
  // comparison below would hold for an untouched summon as well.
  owner->transform()->SetRotation(engine::Quaternion::AngleAxis(30, {0, 0, 1}));
  auto* first = SpawnUnit<TestSummon>("TestSummon", true, 0, 0);
  auto* second = SpawnUnit<TestSummon>("TestSummon", true, 0, 0);
  auto* third = SpawnUnit<TestSummon>("TestSummon", true, 0, 0);
  summoner.Summon(first->gameObject());
  summoner.Summon(second->gameObject(), {1, 2, 0});
  summoner.RandomInStageSummon(third->gameObject());
  const engine::Vector3 p = first->transform()->localPosition();
  // Summon without a position places the unit at random, so the test can check just the range: up
  // to 5 either way on x and y, with z at 0.
  EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= -5 && p.y <= 5 && p.z == 0);
  EXPECT_EQ(second->transform()->localPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_TRUE(StageManager::InsideBattleGround(third->transform()->position()));
  EXPECT_EQ(second->transform()->rotation(), owner->transform()->rotation());
  ASSERT_EQ(summoner.summonerDeadEvents.size(), 3u);
  // Its entry stays among the three events, so the owner's death meets a summon that no longer
  // exists. The step that follows lets the destruction finish first.
  engine::Destroy(third->gameObject());  // gone before the owner: skipped
  harness->Step();
  // 1 << 30 is about a thousand million, far beyond any hit points here, and a null attacker is
  // accepted for true damage.
  owner->GetTrueDamage(nullptr, 1 << 30);
  // Still alive within the same frame: the deaths are put off, so code running on the owner's
  // death can still reach its summons.
  EXPECT_TRUE(first->isAlive);
  harness->Step();
  EXPECT_FALSE(first->isAlive);
  EXPECT_FALSE(second->isAlive);
}

TEST_F(Bosses, ASummonUnderNeitherSideSaysSo) {
  engine::LogCapture capture;
  engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
  // The parent is neither side's unit object, so the summon has nothing to read its side from
  // while it is set up.
  engine::Instantiate(*Template("TestSummon"), engine::Vector3{}, engine::Quaternion{},
                      elsewhere->transform());
  EXPECT_TRUE(capture.Contains("아무쪽도 아님?"));
}

TEST_F(Bosses, TheBossAppearanceStateStartsTheHudAnimationOfItsNumber) {
  // The trigger's name ends in the number that the boss's hook carries in bossNum. This HUD knows
  // no other trigger, so reaching Appear3 shows that the 3 was used.
  constexpr const char* HUD = R"({
   "parameters": [{"name": "BossAppear3", "type": "trigger"}],
   "defaultState": "Idle",
   "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true}},
              {"name": "Appear3", "clip": {"name": "appear", "length": 2.0, "loop": false}}],
   "transitions": [{"from": "Idle", "to": "Appear3",
                    "conditions": [{"parameter": "BossAppear3", "mode": "if"}]}]
  })";
  constexpr const char* BOSS = R"({
   "parameters": [],
   "defaultState": "Idle",
   "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true}},
              {"name": "Appear", "clip": {"name": "appear", "length": 1.0, "loop": false},
               "hooks": [{"type": "BossBirthBehaviour", "fields": {"bossNum": "3"}}]}],
   "transitions": []
  })";
  auto hudController = engine::ReadAnimatorController(HUD, "TestHud");
  auto bossController = engine::ReadAnimatorController(BOSS, "TestAppearingBoss");
  ASSERT_TRUE(hudController.ok() && bossController.ok());
  // Nothing in the test links the two animators; the hook has to find the HUD by itself, so this
  // object must exist before the boss enters Appear.
  engine::GameObject* hud = engine::GameObject::Create("BattleAnimationCanvas");
  auto* hudAnimator = hud->AddComponent<engine::Animator>();
  hudAnimator->SetController(hudController.value().get());
  auto* bossAnimator = engine::GameObject::Create("Boss")->AddComponent<engine::Animator>();
  bossAnimator->SetController(bossController.value().get());
  // Lets both animators settle in Idle first, so that Appear is entered as a change of state and
  // its hook runs.
  harness->Step();
  bossAnimator->Play("Appear");
  // Two frames cover either update order: the trigger may be set after the HUD was already updated
  // in that frame, and is then taken in the next.
  harness->StepFrames(2);
  EXPECT_EQ(hudAnimator->currentStateName(), "Appear3");
}

}  // namespace
