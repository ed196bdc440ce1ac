// Passives that run over time on the manual clock: Rovezod's dexterity focus and the cloaks of
// Nero and Akina.

#include "battle/framework/Party.h"
#include "roster/maids/AkinaBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/RovezodBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

using Vestrel::Common::Targetability;

class MaidPassives : public RosterWorld {
 protected:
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
  const float k = MaidKit::Constant(1.1f, 0.01f, 4);
  harness->RunFor(2);
  EXPECT_EQ(rovezod->fieldStat.dexterity, start);  // no target yet: nothing stacks

  TestFighter* first = Bag(2, 0);
  TestFighter* second = Bag(2, 2);
  ASSERT_TRUE(first && second);
  harness->RunUntil([&] { return rovezod->target.Get() == first; }, 60);
  harness->Step();
  BattleNumber expected = MaidKit::Amount(k, start);
  EXPECT_EQ(rovezod->fieldStat.dexterity, expected);  // the first at once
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
  harness->RunFor(1.1f);
  EXPECT_EQ(rovezod->currentTarget, second->InstanceID());
  EXPECT_EQ(rovezod->fieldStat.dexterity, MaidKit::Amount(k, start - 7));
}

TEST_F(MaidPassives, RovezodAtDexterityZeroStaysAtZero) {
  auto* rovezod = SpawnSample<RovezodBehaviour>("Rovezod", true, -3, 0);
  ASSERT_NE(rovezod, nullptr);
  rovezod->fieldStat.dexterity = 0;
  Bag(2, 0);
  harness->RunFor(6);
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
  harness->RunFor(akinaCloak - 1 + 0.1f);
  // The first cloak's end makes each targetable again, though the second still runs.
  EXPECT_EQ(akina->targetability, Targetability::normal);
  EXPECT_EQ(nero->targetability, Targetability::normal);
  EXPECT_EQ(nero->block.GetColor("_Color"), engine::Color::white());
  EXPECT_NE(foe->target.Get(), nullptr);
  harness->RunFor(1.5f);
  EXPECT_EQ(akina->targetability, Targetability::normal);
  EXPECT_EQ(nero->targetability, Targetability::normal);
  EXPECT_EQ(akina->block.GetColor("_Black"), engine::Color::black());
}

}  // namespace
