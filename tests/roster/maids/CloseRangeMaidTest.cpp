// The close-range maids' numbers and sequences: Bardiche's bleeds (the copy each landed hit gives,
// the burst of every bleed of hers by her ultimate, with or without a target), Claymore's counter
// and the blast of a dash whose target died, Elena's ultimate over five normal hits.

#include "roster/effects/DamageOverTime.h"
#include "roster/maids/BardicheBehaviour.h"
#include "roster/maids/ClaymoreBehaviour.h"
#include "roster/maids/ElenaBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

class CloseRangeMaids : public RosterWorld {
 protected:
  size_t CountOf(int32_t who, const std::string& line) const {
    size_t count = 0;
    for (const std::string& text : LinesOf(who))
      if (text.rfind(line, 0) == 0) ++count;
    return count;
  }
};

TEST_F(CloseRangeMaids, BardichesNumbersAtTheirLevels) {
  auto* bardiche = SpawnSample<BardicheBehaviour>(
      "Bardiche", true, -4, 0, {.level = 5, .passive = 5, .active = 0, .ultimate = 1});
  ASSERT_NE(bardiche, nullptr);
  ASSERT_TRUE(bardiche->bleed);
  // A bleed of 30 of ATK 100 a second at PL 5, a burst of 3.3 × ATK at UL 1.
  EXPECT_EQ(MaidKit::Amount(bardiche->bleed->passiveConst, 100), 30);
  EXPECT_EQ(bardiche->ultimateConst, 3.3f);
  EXPECT_EQ(MaidKit::Amount(bardiche->ultimateConst, 100), 330);
  EXPECT_EQ(bardiche->activeConst, 1.0f);
}

TEST_F(CloseRangeMaids, BardichesUltimateBurstsEveryBleedOfHersWithOrWithoutATarget) {
  auto* bardiche = SpawnSample<BardicheBehaviour>("Bardiche", true, -4, 0,
                                                  {.level = 5, .passive = 3, .ultimate = 1});
  ASSERT_NE(bardiche, nullptr);
  TestFighter* first = SpawnNurse(0, 0);
  TestFighter* second = SpawnNurse(0, 3);
  TestFighter* clean = SpawnNurse(0, -3);
  for (TestFighter* unit : {first, second, clean}) unit->startFight = false;
  for (TestFighter* unit : {first, second}) unit->AddBuff(bardiche->bleed);
  harness->RunFor(0.5f);

  // Without a living target: no new bleed, both bleeds burst, the clean unit takes nothing.
  bardiche->target = nullptr;
  bardiche->OnAnimationUltimate();
  for (TestFighter* unit : {first, second}) {
    EXPECT_EQ(CountOf(unit->InstanceID(), "Buff On Bleed"), 1u);
    EXPECT_EQ(CountOf(unit->InstanceID(), "Hit "), 2u);  // the first tick and the burst
  }
  EXPECT_EQ(CountOf(clean->InstanceID(), "Hit "), 0u);

  // With the clean unit as target: it bleeds first and bursts with the others.
  bardiche->target = clean;
  bardiche->OnAnimationUltimate();
  EXPECT_EQ(CountOf(clean->InstanceID(), "Buff On Bleed"), 1u);
  EXPECT_EQ(CountOf(clean->InstanceID(), "Hit "), 2u);  // its first tick and the burst
  EXPECT_EQ(CountOf(first->InstanceID(), "Hit "), 3u);
}

TEST_F(CloseRangeMaids, ClaymoreStrikesBackAtMeleeAttackersOnly) {
  auto* claymore = SpawnSample<ClaymoreBehaviour>("Claymore", true, -4, 0, {.level = 5});
  ASSERT_NE(claymore, nullptr);
  TestFighter* melee = SpawnNurse(4, 0);
  melee->startFight = false;
  const BattleNumber counter =
      MaidKit::Amount(claymore->passiveConst, claymore->fieldStat.attackPower);
  const std::string by = " By " + std::to_string(claymore->InstanceID());
  // The plain form: true damage before her own hit line, even while her protection zeroes it.
  claymore->activeOn = true;
  claymore->Attacked(100, 0, melee, false);
  ASSERT_GE(LinesOf(melee->InstanceID()).size(), 1u);
  EXPECT_EQ(LinesOf(melee->InstanceID()).back().rfind("Hit " + std::to_string(counter) + by, 0),
            0u);
  EXPECT_EQ(LinesOf(claymore->InstanceID()).back(),
            "Hit 0 By " + std::to_string(melee->InstanceID()) + " False");
  // A ranged attacker is neither blocked nor struck back at.
  melee->character->attackType = Vestrel::Common::Attacktype::Ranged;
  const size_t before = LinesOf(melee->InstanceID()).size();
  claymore->Attacked(100, 0, melee, false);
  EXPECT_EQ(LinesOf(melee->InstanceID()).size(), before);
  EXPECT_NE(LinesOf(claymore->InstanceID()).back().rfind("Hit 0 ", 0), 0u);
  melee->character->attackType = Vestrel::Common::Attacktype::Melee;
}

TEST_F(CloseRangeMaids, ClaymoresDashWhoseTargetDiedHitsNobody) {
  auto* claymore = SpawnSample<ClaymoreBehaviour>("Claymore", true, -10, 0, {.level = 5});
  ASSERT_NE(claymore, nullptr);
  TestFighter* far = SpawnNurse(-10, 8);  // in an older area search, far from the dash
  TestFighter* goal = SpawnNurse(10, 0);
  for (TestFighter* unit : {far, goal}) unit->startFight = false;
  claymore->splashedEnemies = {engine::Ref<UnitBehaviour>(far)};
  claymore->target = goal;
  claymore->StartRoutine(claymore->LimitLift());
  harness->StepFrames(2);
  goal->isAlive = false;
  harness->RunFor(0.5f);
  EXPECT_EQ(CountOf(far->InstanceID(), "Hit "), 0u);

  // With a living target: the units within 5.75 of it take true damage.
  TestFighter* next = SpawnNurse(12, 0);
  TestFighter* beside = SpawnNurse(12, 5);
  for (TestFighter* unit : {next, beside}) unit->startFight = false;
  claymore->target = next;
  claymore->StartRoutine(claymore->LimitLift());
  harness->RunFor(1.0f);
  const std::string hit = "Hit " + std::to_string(MaidKit::Amount(claymore->ultimateConst,
                                                                  claymore->fieldStat.attackPower));
  for (TestFighter* unit : {next, beside}) EXPECT_EQ(CountOf(unit->InstanceID(), hit), 1u);
  EXPECT_EQ(CountOf(far->InstanceID(), "Hit "), 0u);
}

TEST_F(CloseRangeMaids, ElenasUltimateEndsAtHerFifthNormalHitAndTakesBackExactlyHerGain) {
  for (uint32_t level : {0u, 10u}) {
    auto* elena =
        SpawnSample<ElenaBehaviour>("Elena", true, -4, 0, {.level = 5, .ultimate = level});
    ASSERT_NE(elena, nullptr);
    elena->target = nullptr;
    const float cooldown = elena->character->baseNormalAttackCooldown;
    const BattleNumber dex = elena->fieldStat.dexterity;
    const BattleNumber gain = level == 0 ? 500 : 1000;
    elena->OnAnimationUltimate();
    EXPECT_EQ(elena->fieldStat.dexterity, dex + gain) << level;
    EXPECT_EQ(elena->character->baseNormalAttackCooldown, cooldown * 0.25f);
    EXPECT_EQ(CountOf(elena->InstanceID(), "ChangeAttackSpeed 0.25"), 1u);
    elena->fieldStat.dexterity += 77;  // a buff meanwhile
    for (int hit = 1; hit <= 4; ++hit) elena->OnAnimationAttack();
    elena->OnAnimationUltimate();  // again: the count starts anew, nothing raised twice
    EXPECT_EQ(elena->fieldStat.dexterity, dex + gain + 77);
    for (int hit = 1; hit <= 4; ++hit) elena->OnAnimationAttack();
    EXPECT_TRUE(elena->ultimateOn);
    elena->OnAnimationAttack();
    EXPECT_FALSE(elena->ultimateOn);
    EXPECT_EQ(elena->fieldStat.dexterity, dex + 77) << level;
    EXPECT_EQ(elena->character->baseNormalAttackCooldown, cooldown);
  }
}

}  // namespace
