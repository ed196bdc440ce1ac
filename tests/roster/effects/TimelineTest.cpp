// Damage over time, Holy Light and sleep on a fixed clock (60 frames a second).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetBundle.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/DamageOverTime.h"
#include "roster/effects/TimedBuffs.h"
#include "tests/roster/effects/EffectWorld.h"

using namespace Vestrel;

// A unit whose ultimate bursts its bleeds (as Bardiche's class does); not a maid, so the burst's
// level counts 0: 3 × attack.
class TestBleeder : public TestFighter, public BleedSource {
  VESTREL_OBJECT(TestBleeder, TestFighter)
 public:
  // The test fires this by hand in place of an ultimate.
  engine::Event<> burst;
  // Hands out the member itself, so a bleed that subscribes here hears the same event the test
  // invokes.
  engine::Event<>& BleedUltimateEvent() override { return burst; }
};
VESTREL_TYPE(TestBleeder) {}

namespace {

// Runs buffs and crowd controls for set stretches of game time and compares the moments they left
// in the log with the expected schedule. A test notes the start time before it adds the buff, lets
// the harness run, then asks TimesOf for the times of the hit or end lines. Runs stop a little
// past or between the expected moments, so that a frame of drift does not change the counts. Where
// hits have to land or miss on purpose, Roll fixes the random source and the agility and dexterity
// are set far apart.
class Timelines : public EffectWorld {
 protected:
  // Each time within two frames of the expected second.
  static void ExpectSeconds(const std::vector<float>& times, const std::vector<float>& expected) {
    // The loop indexes expected by the size of times, so unequal lengths must stop here. The
    // assertion leaves only this helper; the calling test goes on. The 0.04 s tolerance covers two
    // frames of 1/60 s, about 0.033 s.
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.04f) << i;
  }
};

// The refresh at 2.5 s keeps the old tick rhythm. The wait that began at 2 s ends at 3 s with 5 −
// 1 = 4 s left, which gives ticks at 3, 4, 5 and 6 s and the end at 7 s.
TEST_F(Timelines, ARefreshedBleedTicksOnAndEndsFiveSecondsAfterTheRefresh) {
  MaidBehaviour* bardiche = Caster(5);  // k 0.3 of attack 100: 30 before defense
  TestFighter* unit = Holder();
  const std::string by = " By " + std::to_string(bardiche->InstanceID());
  const float start = engine::Time::time();
  unit->AddBuff(std::make_shared<Bleed>(bardiche));
  harness->RunFor(2.5f);
  unit->AddBuff(std::make_shared<Bleed>(bardiche));
  const std::vector<std::string> lines = LinesOf(unit->InstanceID());
  // The second copy logs its start and at once its end: it only renews the running bleed and does
  // not stay itself. That is also why an end line is expected at 2.5 s below.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Buff On Bleed", "Buff Off Bleed"}));
  harness->RunFor(5);
  ExpectSeconds(TimesOf(unit->InstanceID(), "Hit ", start), {0, 1, 2, 3, 4, 5, 6});
  ExpectSeconds(TimesOf(unit->InstanceID(), "Buff Off Bleed", start), {2.5f, 7});
  EXPECT_EQ(LinesOf(unit->InstanceID())[1],
            "Hit " + std::to_string(30 * 100 / 138) + by + " False");
}

TEST_F(Timelines, TheBurstHitsEveryBleedOfItsCasterAndStartsItAnew) {
  engine::GameObject* go = engine::GameObject::Create("Bleeder");
  // The object is put together while inactive, so that its parent, character and startFight are
  // set before SetActive(true) brings the unit to life.
  go->SetActive(false);
  go->transform()->SetParent(myUnits->transform());
  go->transform()->SetPosition(engine::Vector3{-12, 6, 0});
  auto* bardiche = go->AddComponent<TestBleeder>();
  bardiche->character = LoadedData::unitBundle->LoadAsset<Unit>("NURSE_E2").value();
  bardiche->startFight = false;
  go->SetActive(true);
  bardiche->fieldStat.attackPower = 100;
  TestFighter* first = Holder(0, 0);
  TestFighter* second = Holder(5, 0);
  TestFighter* ended = Holder(-5, 0);
  for (TestFighter* unit : {first, second, ended}) unit->AddBuff(std::make_shared<Bleed>(bardiche));
  // Killed while bleeding and before the burst, to show that a bleed whose holder is dead no
  // longer answers the event.
  Kill(ended);
  harness->RunFor(3.5f);
  const float burst = engine::Time::time();
  bardiche->burst.Invoke();
  // Three times attack 100 is 300, and 300 · 100 / 138 gives 217 after defense.
  const std::string hit = "Hit " + std::to_string(300 * 100 / 138) + " By " +
                          std::to_string(bardiche->InstanceID()) + " False";
  // No frame runs between the event and these checks, so the burst must deal its damage and
  // restore the full duration within the Invoke call.
  for (TestFighter* unit : {first, second}) {
    EXPECT_EQ(LinesOf(unit->InstanceID()).back(), hit);
    EXPECT_EQ(static_pointer_cast<Bleed>(unit->buffs.at(0))->duration, Bleed::DURATION);
  }
  harness->RunFor(6);
  // The wait after the 3 s tick ends at 4 s with 5 − 1 left: ticks at 4 to 7 s, the end at 8 s.
  ExpectSeconds(TimesOf(first->InstanceID(), "Buff Off Bleed", burst), {4.5f});
  EXPECT_EQ(TimesOf(ended->InstanceID(), "Hit ").size(), 2u);  // its tick and the kill
}

// The first burn ticks at 0, 1, 2, 3 and 4 s and ends at 5 s; the second, added at 2.5 s, ticks at
// 2.5 to 6.5 s and ends at 7.5 s. Neither shifts the other's rhythm, and the merged list below is
// the two schedules interleaved.
TEST_F(Timelines, TwoNormalBurnsTickSideBySideAndTheOlderTakesTheFireAway) {
  MaidBehaviour* igna = Caster(1);
  TestFighter* unit = Holder();
  const float start = engine::Time::time();
  unit->AddBuff(std::make_shared<Ignition>(igna, IgnitionType::normal));
  // A shared pointer and a Ref are kept because the list will hold only the newer burn. The Ref
  // tests false once the fire object is destroyed.
  auto first = std::static_pointer_cast<Ignition>(unit->buffs.at(0));
  const engine::Ref<engine::GameObject> fire = first->effectInstance;
  ASSERT_TRUE(fire);
  harness->RunFor(2.5f);
  unit->AddBuff(std::make_shared<Ignition>(igna, IgnitionType::normal));
  ASSERT_EQ(unit->buffs.size(), 1u);  // the older one burns outside the list
  auto second = std::static_pointer_cast<Ignition>(unit->buffs.at(0));
  EXPECT_EQ(second->effectInstance.Get(), fire.Get());
  harness->RunFor(2.6f);  // the older copy's fifth tick was at 4 s, its end at 5 s
  // At 5.1 s the older burn has ended and destroyed the fire that both pointed to, while the
  // second burn goes on without one.
  EXPECT_FALSE(fire);
  EXPECT_TRUE(second->InForce());
  harness->RunFor(2.5f);
  ExpectSeconds(TimesOf(unit->InstanceID(), "Hit ", start),
                {0, 1, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5.5f, 6.5f});
  ExpectSeconds(TimesOf(unit->InstanceID(), "Buff Off Ignition", start), {5, 7.5f});
  EXPECT_TRUE(unit->buffs.empty());
}

// Here both copies stay in the list, unlike two normal burns, where the newer takes the older
// one's place. The ultimate burn gives 8 ticks and the normal one 5, and 8.1 s is just long enough
// for both to end.
TEST_F(Timelines, AnUltimateBurnIsNotReplacedByANormalOne) {
  MaidBehaviour* igna = Caster(1);
  TestFighter* unit = Holder();
  unit->AddBuff(std::make_shared<Ignition>(igna, IgnitionType::ultimate));
  unit->AddBuff(std::make_shared<Ignition>(igna, IgnitionType::normal));
  EXPECT_EQ(unit->buffs.size(), 2u);
  harness->RunFor(8.1f);
  EXPECT_EQ(CountLines("Buff Off Ignition"), 2u);
  EXPECT_EQ(TimesOf(unit->InstanceID(), "Hit ").size(), 13u);  // 8 + 5
}

TEST_F(Timelines, HolyLightStripsLaterBuffsAndEndsAfterALandedHitOnly) {
  MaidBehaviour* seraph = Caster(3);  // hit limit 1
  TestFighter* unit = Holder();
  TestFighter* attacker = Holder(3, 0, true);
  // With this gap in agility and dexterity the roll decides: 0.99 misses and 0 lands.
  unit->fieldStat.agility = 1000;
  attacker->fieldStat.dexterity = 0;  // a hit chance of 1/6
  const BattleNumber defense = unit->fieldStat.defense;
  unit->AddBuff(std::make_shared<HolyLight>(seraph));
  EXPECT_EQ(unit->fieldStat.defense, defense + HolyLight::INCREMENT);
  unit->AddBuff(std::make_shared<Tuning>(seraph));
  // Tuning is accepted and logged first; Holy Light takes it away when it next runs, so one step
  // is needed before the lines are read.
  harness->Step();
  std::vector<std::string> lines = LinesOf(unit->InstanceID());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Buff On Holy Light", "Buff On Tuning", "Buff Off Tuning"}));

  Roll(0.99f);
  EXPECT_FALSE(unit->Attacked(1000, 0, attacker, false));  // a miss
  unit->GetTrueDamage(attacker, 5);                        // true damage counts no hit
  harness->StepFrames(3);
  EXPECT_EQ(unit->fieldStat.defense, defense + HolyLight::INCREMENT);
  // Read after the true damage, so that the difference below is the landed hit alone.
  const BattleNumber hp = unit->fieldStat.hp;
  Roll(0);
  EXPECT_TRUE(unit->Attacked(1000, 0, attacker, false));
  // The hit that uses up the limit is still reduced by the raised defense, because Holy Light is
  // in force until its next run.
  EXPECT_EQ(unit->fieldStat.hp, hp - 1000 * 100 / (defense + HolyLight::INCREMENT + 100));
  EXPECT_EQ(unit->fieldStat.defense, defense + HolyLight::INCREMENT);  // ends at the next run
  harness->Step();
  EXPECT_EQ(unit->fieldStat.defense, defense);
  EXPECT_EQ(LinesOf(unit->InstanceID()).back(), "Buff Off Holy Light");
}

TEST_F(Timelines, HolyLightRunsOutAfterSixSeconds) {
  MaidBehaviour* seraph = Caster(1);
  TestFighter* unit = Holder();
  const float start = engine::Time::time();
  unit->AddBuff(std::make_shared<HolyLight>(seraph));
  harness->RunFor(6.2f);
  ExpectSeconds(TimesOf(unit->InstanceID(), "Buff Off Holy Light", start), {6.0f});
}

// Three hits show the rule: a dodged one leaves the sleep alone, a landed one ends it within the
// Attacked call, and the third lands on a stun and changes nothing. The listener count of 0 at the
// end shows that the sleep unsubscribed from Hit when it ended.
TEST_F(Timelines, SleepEndsAtTheFirstLandedHitAndForgetsItsVictim) {
  MaidBehaviour* hemiola = Caster(1);  // 3.5 s
  TestFighter* unit = Holder();
  TestFighter* attacker = Holder(3, 0, true);
  unit->fieldStat.agility = 1000;
  attacker->fieldStat.dexterity = 0;
  const TimeToSleep sleep(hemiola);
  EXPECT_FLOAT_EQ(sleep.duration, 3.5f);
  unit->CCEvent.Invoke(sleep);
  EXPECT_TRUE(unit->IsCrowdControlled());
  Roll(0.99f);
  EXPECT_FALSE(unit->Attacked(10, 0, attacker, false));  // dodged: still asleep
  EXPECT_TRUE(unit->IsCrowdControlled());
  Roll(0);
  EXPECT_TRUE(unit->Attacked(10, 0, attacker, false));
  EXPECT_FALSE(unit->IsCrowdControlled());
  EXPECT_EQ(CountLines("CC Removed By hit"), 1u);
  // A later stun is not ended by hits.
  unit->CCEvent.Invoke(Faint(hemiola));
  EXPECT_TRUE(unit->Attacked(10, 0, attacker, false));
  EXPECT_TRUE(unit->IsCrowdControlled());
  EXPECT_EQ(unit->Hit.listenerCount(), 0u);
}

// A sleep that ends by time has to unsubscribe just as one ended by a hit does; otherwise a later
// hit would still reach it.
TEST_F(Timelines, ASleepThatTimesOutLeavesNoListener) {
  MaidBehaviour* hemiola = Caster(1);
  TestFighter* unit = Holder();
  unit->CCEvent.Invoke(TimeToSleep(hemiola));
  harness->RunFor(3.6f);
  EXPECT_FALSE(unit->IsCrowdControlled());
  EXPECT_EQ(CountLines("CC Removed By timeout"), 1u);
  EXPECT_EQ(unit->Hit.listenerCount(), 0u);
}

// Three hits fall in the first 2.5 s. The 3 s after the caster's death must add none, and the
// single end line shows that the buff closed once.
TEST_F(Timelines, DeathsGuideEndsWithItsCaster) {
  MaidBehaviour* grace = Caster(1);
  TestFighter* unit = Holder();
  unit->AddBuff(std::make_shared<DeathsGuide>(grace));
  harness->RunFor(2.5f);
  Kill(grace);
  harness->RunFor(3);
  EXPECT_EQ(TimesOf(unit->InstanceID(), "Hit ").size(), 3u);
  EXPECT_EQ(CountLines("Buff Off Death's Guide"), 1u);
}

}  // namespace
