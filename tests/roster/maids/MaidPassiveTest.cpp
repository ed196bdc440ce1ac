// Passives that run over time on the manual clock: Rovezod's dexterity focus and the cloaks of
// Nero and Akina.

#include "battle/framework/MPbarBehaviour.h"
#include "battle/framework/Party.h"
#include "roster/maids/AkinaBehaviour.h"
#include "roster/maids/LasaBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/RovezodBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

using Vestrel::Common::Targetability;

// Runs battles step by step on the manual clock and checks how the maids' passives, cloaks and
// shots build up, end and overlap. A test spawns a maid, gives her passive targets made by Bag,
// lets time run, and then reads her live stats, her targetability, her animator state or the
// logged hits. The log and the MP bar keep growing during a test, so counts are taken just before
// the step under test and compared as differences.
class MaidPassives : public RosterWorld {
 protected:
  // HP is set in both stat blocks, so the current value and the full value agree, and one million
  // outlasts the few shots of a test. With zero attack and zero speed the bag neither hurts the
  // maid nor leaves the distance it was placed at. A failed spawn returns null, which callers may
  // assert on.
  TestFighter* Bag(float x, float y) {
    TestFighter* bag = SpawnNurse(x, y);
    if (!bag) return nullptr;
    bag->runtimeStat.hp = bag->fieldStat.hp = 1000000;
    bag->fieldStat.attackPower = bag->fieldStat.magicAttackPower = 0;
    bag->character->speed = 0;
    return bag;
  }
};

TEST_F(MaidPassives, RovezodSharpensFiveTimesOnOneTargetAndTakesBackOnlyHerOwnGain) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0, {.passive = 4});
  ASSERT_NE(rovezod, nullptr);
  const BattleNumber start = rovezod->fieldStat.dexterity;
  // Passive level 4 gives 1.1 + 0.01 × 4 = 1.14.
  const float k = MaidKit::Constant(1.1f, 0.01f, 4);
  harness->RunFor(2);
  EXPECT_EQ(rovezod->fieldStat.dexterity, start);  // no target yet: nothing stacks

  TestFighter* first = Bag(2, 0);
  TestFighter* second = Bag(2, 2);
  ASSERT_TRUE(first && second);
  harness->RunUntil([&] { return rovezod->target.Get() == first; }, 60);
  // One more step after the target is found gives the passive a frame in which to notice it.
  harness->Step();
  BattleNumber expected = MaidKit::Amount(k, start);
  EXPECT_EQ(rovezod->fieldStat.dexterity, expected);  // the first at once
  // Each gain multiplies the already truncated value of the one before, so the expectation is
  // chained through Amount instead of using the fifth power of k. A dexterity of 114, for example,
  // becomes 129, because 129.96 is truncated.
  for (int i = 0; i < 4; ++i) {
    harness->RunFor(1);
    expected = MaidKit::Amount(k, expected);
    EXPECT_EQ(rovezod->fieldStat.dexterity, expected) << i;
  }
  harness->RunFor(5);
  EXPECT_EQ(rovezod->fieldStat.dexterity, expected);  // five in all

  // Something else lowers her dexterity meanwhile; the change of target takes back only what
  // her own multiplications added, so that change stays.
  rovezod->fieldStat.dexterity -= 7;
  rovezod->target = second;
  // Gains come one second apart, so 1.1 s passes exactly one further check of the target.
  harness->RunFor(1.1f);
  EXPECT_EQ(rovezod->currentTarget, second->InstanceID());
  // Taking back the five old gains leaves start - 7, and the first gain on the new target
  // multiplies that. Resetting to the starting value instead would lose the 7.
  EXPECT_EQ(rovezod->fieldStat.dexterity, MaidKit::Amount(k, start - 7));
}

TEST_F(MaidPassives, RovezodsUltimateHitsItsTargetTwiceAndItsNeighboursOnce) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0, {.ultimate = 1});
  ASSERT_NE(rovezod, nullptr);
  TestFighter* aimed = Bag(3, 0);
  TestFighter* near = Bag(3, 5);  // within 5.5 of the target
  TestFighter* far = Bag(3, -6);  // beyond
  // The counts below are taken only once she has a target, as ordinary shots may land before she
  // is stopped.
  harness->RunUntil([&] { return rovezod->target.Get() == aimed; }, 60);
  const size_t before = LinesOf(aimed->InstanceID()).size();
  const size_t nearBefore = LinesOf(near->InstanceID()).size();
  const size_t farBefore = LinesOf(far->InstanceID()).size();
  rovezod->StopFight();  // only the ultimate's shot
  PressUltimate(rovezod);
  harness->RunUntil([&] { return CountLines("Ultimate") > 0; }, 600);
  harness->RunFor(1.0f);
  const std::vector<std::string> lines = LinesOf(aimed->InstanceID());
  ASSERT_EQ(lines.size() - before, 2u);
  // UL 1 gives 4 × ATK, not 4.4 × ATK.
  const BattleNumber plain = aimed->CalculateDamage(4 * rovezod->fieldStat.attackPower, 0, false);
  const std::string mine = " By " + std::to_string(rovezod->InstanceID());
  // A critical hit doubles the damage and ends its line in True. The roll is not scripted here, so
  // either form is accepted for each of the two hits.
  for (size_t i = before; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i] == "Hit " + std::to_string(plain) + mine + " False" ||
                lines[i] == "Hit " + std::to_string(2 * plain) + mine + " True")
        << lines[i];
  EXPECT_EQ(LinesOf(near->InstanceID()).size() - nearBefore, 1u);
  EXPECT_EQ(LinesOf(far->InstanceID()).size() - farBefore, 0u);
}

TEST_F(MaidPassives, RovezodsFirstSkillShotGivesNoMPAndTheLaterTwoDo) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0);
  ASSERT_NE(rovezod, nullptr);
  MaidButtonBehaviour* button = MakeButton(rovezod);
  ASSERT_TRUE(button && button->mpBar);
  TestFighter* bag = Bag(2, 0);
  harness->RunUntil([&] { return rovezod->target.Get() == bag; }, 60);
  rovezod->StopFight();
  harness->RunFor(2);  // any normal shot lands first
  const int32_t onSkill = rovezod->character->mpGainOnSkill;
  const int32_t onAttack = rovezod->character->mpGainOnAttack;
  const auto mp = [&] { return button->mpBar->CurrentMp(); };
  const size_t hits = LinesOf(bag->InstanceID()).size();
  int32_t before = mp();
  rovezod->OnAnimationSkill();
  // She is stopped again after the skill event, so that no ordinary shot adds a hit or MP during
  // the next second.
  rovezod->StopFight();
  // The skill event pays its own MP at once, before the shot lands. This keeps it apart from the
  // MP of a landing shot, which is checked a second later.
  EXPECT_EQ(mp(), before + onSkill);
  harness->RunFor(1);
  EXPECT_EQ(LinesOf(bag->InstanceID()).size(), hits + 1);
  EXPECT_EQ(mp(), before + onSkill);  // the first shot landed without MP
  before = mp();
  rovezod->OnAnimationSkill2();
  rovezod->OnAnimationSkill3();
  harness->RunFor(1);
  EXPECT_EQ(LinesOf(bag->InstanceID()).size(), hits + 3);
  EXPECT_EQ(mp(), before + 2 * onAttack);
}

TEST_F(MaidPassives, RovezodAtDexterityZeroStaysAtZero) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0);
  ASSERT_NE(rovezod, nullptr);
  rovezod->fieldStat.dexterity = 0;
  Bag(2, 0);
  harness->RunFor(6);
  // Without a target nothing would stack, and the zero below would prove nothing.
  EXPECT_TRUE(rovezod->HasTarget());
  EXPECT_EQ(rovezod->fieldStat.dexterity, 0);
}

TEST_F(MaidPassives, OverlappingCloaksEndAtTheFirstEnd) {
  auto* akina = SpawnSample<AkinaBehaviour>("Akina", true, -3, 2, {.active = 5});
  auto* nero = SpawnSample<NeroBehaviour>("Nero", true, -3, -2);
  ASSERT_TRUE(akina && nero);
  // A foe whose only possible targets are the two.
  TestFighter* foe = Bag(2, 0);
  harness->Step();
  const float akinaCloak = MaidKit::Constant(2.0f, 0.2f, 5);  // 3 s
  akina->OnAnimationSkill();
  nero->StartRoutine(nero->Cloaking());
  EXPECT_EQ(akina->targetability, Targetability::cloacked);
  EXPECT_EQ(nero->targetability, Targetability::cloacked);
  EXPECT_EQ(foe->target.Get(), nullptr);  // retargeted: no one left to pick
  EXPECT_EQ(nero->block.GetColor("_Color"), nero->tintColor);
  harness->RunFor(1);
  akina->OnAnimationSkill();
  nero->StartRoutine(nero->Cloaking());
  // The first cloak began at 0 s and the second at 1 s. Running 3 - 1 + 0.1 = 2.1 s more reaches
  // 3.1 s, past Akina's first end but before her second at 4 s.
  harness->RunFor(akinaCloak - 1 + 0.1f);
  // The first cloak's end makes each targetable again, though the second still runs.
  EXPECT_EQ(akina->targetability, Targetability::normal);
  EXPECT_EQ(nero->targetability, Targetability::normal);
  EXPECT_EQ(nero->block.GetColor("_Color"), engine::Color::white());
  EXPECT_NE(foe->target.Get(), nullptr);
  // This reaches 4.6 s, so the end of the second cloak has also run and must leave both units as
  // they were.
  harness->RunFor(1.5f);
  EXPECT_EQ(akina->targetability, Targetability::normal);
  EXPECT_EQ(nero->targetability, Targetability::normal);
  EXPECT_EQ(akina->block.GetColor("_Black"), engine::Color::black());
}

TEST_F(MaidPassives, LasaStrikesWithAttack2WithinHerCloseRangeOnly) {
  auto* lasa = SpawnSample<LasaBehaviour>("Lasa", true, 0, 0, {.passive = 6});
  ASSERT_NE(lasa, nullptr);
  EXPECT_EQ(lasa->passiveRadiusSquare,
            LasaBehaviour::CloseRangeSquare(lasa->runtimeStat.attackRange));
  // Just inside her attack range but outside the close range: the usual attack.
  const float range = lasa->fieldStat.attackRange;
  TestFighter* bag = Bag(range - 0.05f, 0);
  // Guards the set-up: Lasa stands at the origin, so the bag's x is its distance, and its square
  // must exceed the close range for the first half to mean anything.
  ASSERT_GT((range - 0.05f) * (range - 0.05f), lasa->passiveRadiusSquare);
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 3));
  harness->RunUntil([&] { return lasa->animator->currentStateName() == "Attack"; }, 300);
  EXPECT_EQ(lasa->animator->currentStateName(), "Attack");
  // Within the close range: "Attack2", and its event strikes the target.
  bag->transform()->SetPosition({0.2f, 0, 0});
  // Stopping and resuming the fight makes her choose her attack anew at the shorter distance.
  lasa->StopFight();
  lasa->ReFight();
  harness->RunUntil([&] { return lasa->animator->currentStateName() == "Attack2"; }, 300);
  EXPECT_EQ(lasa->animator->currentStateName(), "Attack2");
  const size_t before = LinesOf(bag->InstanceID()).size();
  harness->RunFor(0.6f);
  const std::vector<std::string> lines = LinesOf(bag->InstanceID());
  // Asserted rather than expected, because the next line reads the first new entry by index.
  ASSERT_GT(lines.size(), before);
  EXPECT_NE(lines[before].find(" By " + std::to_string(lasa->InstanceID())), std::string::npos);
}

}  // namespace
