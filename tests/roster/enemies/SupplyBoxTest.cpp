// The supply boxes: every attack, dodged or not, gives each maid her share; the box leaves at its
// first skill.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/StageManager.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/enemies/SupplyBoxes.h"
#include "tests/battle/framework/MaidTestWorld.h"
#include "tests/roster/enemies/EnemyWorld.h"

using namespace Vestrel;

namespace {

class SupplyBoxes : public EnemyWorld<MaidTestWorld> {
 protected:
  template <typename T>
  T* Box(const std::string& name) {
    return Still<T>(name, 4, 0);
  }
  size_t Count(UnitBehaviour* unit, const std::string& prefix) const {
    const std::vector<std::string> lines = LinesOf(unit->InstanceID());
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

TEST_F(SupplyBoxes, EveryAttackHealsEachMaidEvenWhenDodged) {
  MaidBehaviour* hurt = SpawnMaid("TestSwordMaid", true, -4, 0);
  MaidBehaviour* full = SpawnMaid("TestSwordMaid", true, -6, 0);
  TestFighter* summon = SpawnUnit<TestFighter>("TestNurse", true, -8, 0);  // no maid
  for (UnitBehaviour* u : std::initializer_list<UnitBehaviour*>{hurt, full, summon})
    u->StopAllRoutines();
  auto* box = Box<HealBoxBehaviour>("NurseHealBox");
  EXPECT_FALSE(box->HasDeathEffect());
  hurt->runtimeStat.hp = 800;
  hurt->fieldStat.hp = 500;
  const BattleNumber fullHp = full->fieldStat.hp;
  box->fieldStat.agility = 1000000;  // the attack is dodged
  box->Attacked(10, 0, summon, false);
  EXPECT_EQ(hurt->fieldStat.hp, 550);
  EXPECT_EQ(full->fieldStat.hp, fullHp);  // at full HP: the line, no change
  EXPECT_EQ(Count(full, "Heal "), 1u);
  EXPECT_EQ(Count(summon, "Heal "), 0u);
  // Its skill makes it leave one frame later.
  box->OnAnimationSkill();
  harness->StepFrames(3);
  EXPECT_FALSE(box->isAlive);
  EXPECT_EQ(Count(box, "SummonerDead"), 1u);
}

TEST_F(SupplyBoxes, AChargeBoxFillsEachMaidsGauge) {
  MaidBehaviour* maid = SpawnMaid("TestSwordMaid", true, -4, 0);
  maid->StopAllRoutines();
  MakeButton(maid);
  auto* box = Box<ChargeBoxBehaviour>("NurseChargeBox");
  const float before = maid->MpSliderValue();
  box->fieldStat.agility = 1000000;
  box->Attacked(10, 0, maid, false);
  EXPECT_GT(maid->MpSliderValue(), before);
  box->GetTrueDamage(nullptr, 100000000);
  harness->StepFrames(3);
  EXPECT_EQ(Count(box, "SummonerDead"), 0u);  // killed first: no leave line
}

}  // namespace
