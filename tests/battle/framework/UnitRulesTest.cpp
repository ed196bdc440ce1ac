// The unit base's rules and their log lines: attacks, true damage, heals, death, buffs, crowd
// control, a summoner's death; and bad input at set-up.

#include <gtest/gtest.h>

#include "battle/framework/ComingOut.h"
#include "battle/framework/DamagePopupManager.h"
#include "battle/framework/HPbarBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

using Vestrel::Common::EState;

// Puts one maid at x 0 against one enemy nurse at x 3 and leaves them idle, so what the log holds
// afterwards comes from the test's own calls.
class UnitRules : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    maid = SpawnUnit<TestFighter>("TestMaid", true, 0, 0);
    nurse = SpawnUnit<TestFighter>("TestNurse", false, 3, 0);
    ASSERT_TRUE(maid && nurse);
    // The units' own routines are stopped, or they would move and attack on their own while the
    // clock runs. The log is cleared after that to drop the lines written by spawning.
    maid->StopAllRoutines();
    nurse->StopAllRoutines();
    log.clear();
    logTimes.clear();
  }
  // Installs an empty scripted source and returns it for pushing draws. The random module takes
  // ownership, so the reference is good until another source is set.
  ScriptedRandom& Rolls() {
    auto* source = new ScriptedRandom();
    engine::Random::SetSource(std::unique_ptr<engine::RandomSource>(source));
    return *source;
  }
  std::string Id(UnitBehaviour* unit) { return std::to_string(unit->InstanceID()); }
  TestFighter* maid = nullptr;
  TestFighter* nurse = nullptr;
};

TEST_F(UnitRules, AttackLinesForHitsMissesAndTheReportingForm) {
  nurse->fieldStat.agility = maid->fieldStat.dexterity + 200;  // hit rate 0.5
  nurse->fieldStat.defense = 0;
  nurse->fieldStat.magicDefense = 0;
  // Only the hit rolls draw: no hit sounds, no damage numbers (their bounce draws too).
  nurse->comingOut->hitAudios.clear();
  // With the templates emptied no number is created, so the four pushed draws go to the four
  // attacks in order.
  nurse->damagePopupManager->damagePopup = {};
  nurse->damagePopupManager->criticalDamagePopup = {};
  ScriptedRandom& rolls = Rolls();
  rolls.Push(0.49f);  // hits
  rolls.Push(0.5f);   // a draw equal to the rate misses
  rolls.Push(0.1f);
  rolls.Push(0.9f);
  // The last argument makes this a critical: 100 against no defense is doubled to 200.
  EXPECT_TRUE(nurse->Attacked(100, 0, maid, true));
  EXPECT_FALSE(nurse->Attacked(100, 0, maid, false));
  // Starting at -1 shows that the call writes the value itself: 40 + 2 = 42 on a hit, and 0 on a
  // miss.
  BattleNumber damage = -1;
  EXPECT_TRUE(nurse->Attacked(40, 2, maid, false, damage));
  EXPECT_EQ(damage, 42);
  EXPECT_FALSE(nurse->Attacked(40, 2, maid, false, damage));
  EXPECT_EQ(damage, 0);
  // The two forms word a miss differently: the reporting form puts the id straight after By,
  // without a space.
  EXPECT_EQ(LinesOf(nurse->InstanceID()),
            (std::vector<std::string>{"Hit 200 By " + Id(maid) + " True", "Dodge By " + Id(maid),
                                      "Hit 42 By " + Id(maid), "Dodge By" + Id(maid)}));
  // The hits of 200 and 42 add up to 242; the misses take nothing.
  EXPECT_EQ(nurse->fieldStat.hp, nurse->runtimeStat.hp - 242);
}

TEST_F(UnitRules, RefusedAttacksChangeNothing) {
  nurse->state = EState::ultimate;
  // The value starts at 7 so that the check for 0 proves a refused attack still resets it.
  BattleNumber damage = 7;
  EXPECT_FALSE(nurse->Attacked(100, 0, maid, false));
  EXPECT_FALSE(nurse->Attacked(100, 0, maid, false, damage));
  EXPECT_EQ(damage, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(UnitRules, DamageNumbersUseTheirPoolsInTurn) {
  Rolls();
  nurse->fieldStat.agility = 0;
  nurse->fieldStat.defense = 0;
  DamagePopupManager& numbers = *nurse->damagePopupManager;
  // The amounts are 10, 11, 12 and 13, so a number's text tells which call wrote it. With three
  // popups in the pool, the fourth call reuses slot 0.
  for (int i = 0; i < 4; ++i) nurse->GetTrueDamage(maid, 10 + i);
  auto text = [](const engine::Ref<engine::GameObject>& go) {
    return go->GetComponentInChildren<engine::Text>(true)->text();
  };
  EXPECT_EQ(text(numbers.damagePopup[0]), "13");  // the fourth takes the first back
  EXPECT_EQ(text(numbers.damagePopup[1]), "11");
  EXPECT_TRUE(numbers.damagePopup[0]->activeSelf());
  // The flag picks the critical pool, which keeps its own turn: this is its first use, so slot 0
  // shows the text.
  numbers.CreateDamagePopup("MISS", true);
  EXPECT_EQ(text(numbers.criticalDamagePopup[0]), "MISS");
  harness->RunFor(0.85f);
  EXPECT_FALSE(numbers.damagePopup[0]->activeSelf());
  EXPECT_FALSE(numbers.criticalDamagePopup[0]->activeSelf());
}

TEST_F(UnitRules, HealLogsTheAskedAmountAndCapsTheHp) {
  // There are 10 points to regain, yet the log keeps the full 500 that was asked for.
  nurse->fieldStat.hp = nurse->runtimeStat.hp - 10;
  nurse->Healed(500);
  EXPECT_EQ(nurse->fieldStat.hp, nurse->runtimeStat.hp);
  EXPECT_EQ(LinesOf(nurse->InstanceID()), std::vector<std::string>{"Heal 500"});
}

TEST_F(UnitRules, DeathHappensOnceAfterTheBuffsComeOffAndBeforeTheKillingHit) {
  int deaths = 0;
  nurse->Dead.Add([&] { ++deaths; });
  auto buff = std::make_shared<NamedBuff>(maid, "Ward");
  // The same buff given three times stacks as three entries, and at death each of them logs its
  // own removal.
  for (int i = 0; i < 3; ++i) nurse->AddBuff(buff);
  ASSERT_EQ(nurse->buffs.size(), 3u);
  log.clear();
  logTimes.clear();
  // The hit overshoots by 5. The log keeps the full amount, while the hp ends at 0 rather than -5.
  nurse->GetTrueDamage(maid, nurse->fieldStat.hp + 5);
  EXPECT_EQ(LinesOf(nurse->InstanceID()),
            (std::vector<std::string>{"Buff Off Ward", "Buff Off Ward", "Buff Off Ward", "Dead",
                                      "Hit " + std::to_string(nurse->runtimeStat.hp + 5) + " By " +
                                          Id(maid) + " False"}));
  EXPECT_TRUE(nurse->buffs.empty());
  EXPECT_EQ(nurse->fieldStat.hp, 0);
  EXPECT_EQ(nurse->state, EState::dead);
  // Dead stays dead: no second death, no damage taken, no buff given.
  nurse->fieldStat.hp = -3;
  EXPECT_FALSE(nurse->CheckDeath());
  nurse->GetTrueDamage(maid, 10);
  nurse->AddBuff(buff);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(CountLines("Dead"), 1u);
  EXPECT_TRUE(nurse->buffs.empty());
}

TEST_F(UnitRules, ABuffWhoseKillingHitComesFromItsEffect) {
  // A buff that kills its bearer the moment it takes effect, to try a death in the middle of
  // spawning.
  struct Poison : Buff {
    using Buff::Buff;
    // Overridden so that the copy is a Poison again; a copy of the base type would lose the deadly
    // effect.
    std::shared_ptr<Buff> InstantiateBuff() override {
      auto copy = std::make_shared<Poison>(caster);
      copy->buffName = "Poison";
      return copy;
    }
    void Effect(UnitBehaviour* unit) override {
      Buff::Effect(unit);
      unit->GetTrueDamage(caster.Get(), unit->fieldStat.hp);
    }
  };
  // Registered for the enemy side before the spawn, so the late unit receives the buff while it is
  // being set up.
  party->RegisterBuff(false, std::make_shared<Poison>(maid));
  auto* late = SpawnUnit<TestFighter>("TestNurse", false, 5, 0);
  EXPECT_FALSE(late->isAlive);
  // A unit that died during its own set-up must not be left in the party's list, where it would
  // count as a living enemy.
  EXPECT_TRUE(std::none_of(party->enemyUnits.begin(), party->enemyUnits.end(),
                           [&](const auto& ref) { return ref.Get() == late; }));
}

TEST_F(UnitRules, NewCrowdControlReplacesTheOldAndTheUnitsOwnSpeedKeepsChanges) {
  CC stun;
  stun.caster = maid;
  stun.duration = 2;
  const float ownSpeed = nurse->character->speed;
  nurse->CCEvent.Invoke(stun);
  EXPECT_EQ(nurse->MoveSpeed(), 0);
  EXPECT_EQ(nurse->animator->speed, 0);
  // The change is made while the first stun holds the unit at speed 0. The second stun has to
  // remember this new value, not the 0 in force or the speed from before.
  nurse->character->speed = ownSpeed + 1;  // a second phase meanwhile
  nurse->CCEvent.Invoke(stun);
  EXPECT_EQ(
      LinesOf(nurse->InstanceID()),
      (std::vector<std::string>{"CC By " + Id(maid), "CC Removed By new cc", "CC By " + Id(maid)}));
  EXPECT_EQ(nurse->crowdControl->originalSpeed, ownSpeed + 1);
  // The time counts from the second stun: 1.9 of its 2 seconds have passed here, and 2.05 after
  // the next run.
  harness->RunFor(1.9f);
  EXPECT_TRUE(nurse->IsCrowdControlled());
  harness->RunFor(0.15f);
  EXPECT_FALSE(nurse->IsCrowdControlled());
  EXPECT_EQ(LinesOf(nurse->InstanceID()).back(), "CC Removed By timeout");
  EXPECT_EQ(nurse->MoveSpeed(), ownSpeed + 1);
  EXPECT_EQ(nurse->character->speed, ownSpeed + 1);
  EXPECT_EQ(nurse->animator->speed, 1);
  EXPECT_EQ(nurse->state, EState::idle);
  // The shared definition is never written.
  EXPECT_NE(nurse->character.Get(),
            Template("TestNurse")->GetComponent<TestFighter>()->character.Get());
  // The nurse works on her own copy of the definition, so the template keeps the old speed and
  // later spawns are not affected.
  EXPECT_EQ(Template("TestNurse")->GetComponent<TestFighter>()->character->speed, ownSpeed);
}

TEST_F(UnitRules, CrowdControlRunsDownOnScaledTime) {
  CC stun;
  stun.caster = maid;
  stun.duration = 0;
  // A duration of 0 starts and ends within this one call, without a frame in between.
  nurse->CCEvent.Invoke(stun);  // ends in the frame it began
  EXPECT_FALSE(nurse->IsCrowdControlled());
  EXPECT_EQ(LinesOf(nurse->InstanceID()).back(), "CC Removed By timeout");

  stun.duration = 1;
  engine::Time::SetTimeScale(0);
  nurse->CCEvent.Invoke(stun);
  // Three seconds pass on the harness's clock but none in scaled time, so the full second of stun
  // is still left.
  harness->RunFor(3);
  EXPECT_TRUE(nurse->IsCrowdControlled());  // paused
  engine::Time::SetTimeScale(2);
  // At double speed 0.45 seconds count as 0.9, short of the 1 second; the next 0.1 brings the
  // total to 1.1 and ends it.
  harness->RunFor(0.45f);
  EXPECT_TRUE(nurse->IsCrowdControlled());
  harness->RunFor(0.1f);
  EXPECT_FALSE(nurse->IsCrowdControlled());  // twice as fast
}

TEST_F(UnitRules, CrowdControlIsIgnoredDuringTheUltimateAndEndsAtDeath) {
  CC stun;
  stun.caster = maid;
  stun.duration = 5;
  nurse->state = EState::ultimate;
  // An ignored stun leaves no line at all, so the first line in the log below belongs to the
  // second one.
  nurse->CCEvent.Invoke(stun);
  EXPECT_TRUE(log.empty());
  nurse->state = EState::idle;
  nurse->CCEvent.Invoke(stun);
  nurse->GetTrueDamage(maid, 100000);
  const std::vector<std::string> lines = LinesOf(nurse->InstanceID());
  EXPECT_EQ(lines[1], "CC Removed By death");
  EXPECT_EQ(lines[2], "Dead");
  nurse->CCEvent.Invoke(stun);  // no listener any more
  EXPECT_FALSE(nurse->IsCrowdControlled());
}

TEST_F(UnitRules, SummonsDieAFrameAfterTheirSummoner) {
  // The event is raised on the maid directly; she needs no real summoner. It logs at once, but the
  // death waits for the next frame, so she is still alive after the call.
  maid->SummonerDead.Invoke();
  EXPECT_TRUE(maid->isAlive);
  harness->Step();
  EXPECT_FALSE(maid->isAlive);
  EXPECT_EQ(LinesOf(maid->InstanceID()), (std::vector<std::string>{"SummonerDead", "Dead"}));
}

TEST_F(UnitRules, HitsShowOnTheBarAndTheIdleReaction) {
  Rolls();
  nurse->fieldStat.agility = 0;
  // Without defense the hit takes exactly half the hp, which is what the bar is compared with
  // further down.
  nurse->fieldStat.defense = 0;
  HPbarBehaviour* bar = nurse->hpBarBehaviour.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 1);
  // The hit flag depends on the current state: it stays off while running and is set from Idle, so
  // a hit does not interrupt a run.
  nurse->animator->Play("Run");
  nurse->Attacked(nurse->runtimeStat.hp / 2, 0, maid, false);
  EXPECT_FALSE(nurse->animator->GetBool("hit"));
  nurse->animator->Play("Idle");
  nurse->Attacked(1, 0, maid, false);
  EXPECT_TRUE(nurse->animator->GetBool("hit"));
  // Half the hp plus one point is gone, so the bar stands slightly below 0.5; the tolerance covers
  // that point and the glide.
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
  // A disappearing bar shows for a second after its last change, then fades away.
  ASSERT_TRUE(bar->disappearing);
  EXPECT_TRUE(bar->canvas->enabled());
  // The times add up to 0.9 and 1.3 seconds after the last hit, on either side of the one-second
  // wait and the fade.
  harness->RunFor(0.9f);
  EXPECT_TRUE(bar->canvas->enabled());
  harness->RunFor(0.4f);
  EXPECT_FALSE(bar->canvas->enabled());
}

TEST_F(UnitRules, BaseBarGlidesEndAtTheSlidersEnds) {
  HPbarBehaviour* bar = nurse->hpBarBehaviour.Get();
  bool ended = false;
  // Wraps a glide and sets the flag once it has finished, so the test can tell a completed routine
  // from one still waiting.
  auto run = [](engine::Routine glide, bool* done) -> engine::Routine {
    co_await glide;
    *done = true;
  };
  // The qualified call takes the base bar's glide rather than the version of the derived hp bar.
  nurse->StartRoutine(run(bar->BarBehaviour::ShowDecrease(0.0f), &ended));
  harness->RunFor(1.2f);
  EXPECT_TRUE(ended);
  EXPECT_EQ(bar->value(), 0);
  // Two glides: the later one decides.
  ended = false;
  // Both glides start from 0 in the same frame. The one toward 1.0 must not carry the bar past the
  // later target of 0.3.
  nurse->StartRoutine(bar->BarBehaviour::ShowIncrease(1.0f));
  nurse->StartRoutine(run(bar->BarBehaviour::ShowIncrease(0.3f), &ended));
  harness->RunFor(1.5f);
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
  // Above the current value a decrease sets it at once.
  nurse->StartRoutine(bar->BarBehaviour::ShowDecrease(0.8f));
  // No frame has run since the start: the bar stood at 0.3, and a decrease to 0.8 has nothing to
  // glide through.
  EXPECT_FLOAT_EQ(bar->value(), 0.8f);
}

TEST_F(UnitRules, ProjectilePoolsHandOutInTurnAndMirrorTheOffset) {
  Unit* definition = maid->character.Get();
  // A unit made after its definition names a missile: three hidden copies.
  TemplateRef missile(Template("TestMissile"));
  engine::GameObject* original = Template("TestMaid");
  auto* templateUnit = original->GetComponent<TestFighter>();
  engine::Ref<Unit> shared = templateUnit->character;
  TemplateRef before = shared->normalMissile;
  // The definition is shared by all units made from this template, so the missile is swapped in
  // just for the spawn and put back right after it.
  shared->normalMissile = missile;
  auto* shooter = SpawnUnit<TestFighter>("TestMaid", true, 2, 1);
  shared->normalMissile = before;
  shooter->StopAllRoutines();
  ComingOut& out = *shooter->comingOut;
  ASSERT_EQ(out.normalMissiles.size(), 3u);
  std::vector<engine::GameObject*> handed;
  // The turn moves on before a missile is handed out, so the order is 1, 2, 0 and then 1 again. A
  // fourth shot therefore reuses a missile that may still be in flight.
  for (int i = 0; i < 4; ++i) handed.push_back(out.NormalMissile());
  EXPECT_EQ(handed[0], out.normalMissiles[1].Get());
  EXPECT_EQ(handed[1], out.normalMissiles[2].Get());
  EXPECT_EQ(handed[2], out.normalMissiles[0].Get());
  EXPECT_EQ(handed[3], out.normalMissiles[1].Get());
  const float offsetX = definition->missileOffset.x;
  // The shooter stands at x 2. Looking toward -10 turns it left and the offset is subtracted;
  // looking toward 10 turns it right and the offset is added.
  shooter->LookAt(-10);
  EXPECT_FLOAT_EQ(out.NormalMissile()->transform()->position().x, 2 - offsetX);
  shooter->LookAt(10);
  EXPECT_FLOAT_EQ(out.NormalMissile()->transform()->position().x, 2 + offsetX);
}

TEST_F(UnitRules, SupplyBoxesShowNoDeathEffect) {
  // Released from its owning pointer, the template belongs to this test, which deletes it at the
  // end.
  engine::GameObject* boxTemplate = engine::GameObject::CreateTemplate("Box").release();
  auto* box = boxTemplate->AddComponent<TestSupplyBox>();
  // The box borrows the nurse's definition, because a unit without one is not set up.
  box->character = Template("TestNurse")->GetComponent<TestFighter>()->character;
  engine::GameObject* copy = engine::Instantiate(*boxTemplate, enemyUnits->transform());
  EXPECT_FALSE(copy->GetComponent<TestSupplyBox>()->comingOut->deathEffect);
  EXPECT_TRUE(nurse->comingOut->deathEffect);
  // The nurse serves as the counterpart: an ordinary unit has the effect and shows it when it
  // dies.
  nurse->GetTrueDamage(maid, 100000);
  EXPECT_TRUE(nurse->comingOut->deathEffect->activeSelf());
  delete boxTemplate;
}

TEST_F(UnitRules, ATemplateWithoutADefinitionIsReportedAndNeverJoins) {
  // The capture has to exist before the spawn, since the report is made during set-up.
  engine::LogCapture capture;
  // Both lists are summed, so the unit would be noticed whichever of them it joined.
  const size_t before = party->enemyUnits.size() + party->totalEnemyUnits.size();
  auto* bare = SpawnUnit<TestFighter>("TestBareUnit", false, 0, 0);
  ASSERT_NE(bare, nullptr);
  // The object and its component exist, but the unit is not ready, and in the five frames that
  // follow it must log nothing.
  EXPECT_FALSE(bare->ready());
  EXPECT_TRUE(capture.Contains("TestBareUnit"));
  EXPECT_EQ(party->enemyUnits.size() + party->totalEnemyUnits.size(), before);
  harness->StepFrames(5);
  EXPECT_TRUE(log.empty());
}

TEST_F(UnitRules, ARangedUnitWithoutAMissileReportsOnceAndDoesNotShoot) {
  engine::LogCapture capture;
  ASSERT_EQ(maid->character->attackType, Vestrel::Common::Attacktype::Ranged);
  // Emptying the pool makes the missile missing at the moment of the shot, even if the unit was
  // given some at set-up.
  if (maid->comingOut) maid->comingOut->normalMissiles.clear();
  maid->target = nurse;
  maid->OnAnimationAttack();
  // The first attack clears this flag, so it is set again to make the second call a full attempt;
  // the report must still appear just once.
  maid->normalAttackSet = true;
  maid->OnAnimationAttack();
  EXPECT_EQ(capture.Count("without a normal missile"), 1u);
  EXPECT_FALSE(maid->normalAttackSet);  // the cooldown still starts
  EXPECT_EQ(nurse->fieldStat.hp, nurse->runtimeStat.hp);
}

}  // namespace
