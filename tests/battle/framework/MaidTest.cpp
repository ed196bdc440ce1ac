// The maid unit: her set-up and its log lines, the chips, MP towards her button, the ultimate with
// its watchdog, forced targets and the victory run.

#include <algorithm>
#include <cmath>

#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/framework/TargetViewManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

using Vestrel::Common::EState;

class MaidTest : public MaidTestWorld {};

// ---- set-up

TEST_F(MaidTest, SetUpWritesBirthLevelAndChipLinesInOrderAndRegisters) {
  MaidSpec spec;
  spec.level = 5;
  spec.chips = {MakeChip(11, "CHIP_TEST_HP", 0), MakeChip(12, "CHIP_TEST_ATK", 1)};
  MaidBehaviour* maid = SpawnMaid(spec);
  ASSERT_NE(maid, nullptr);
  EXPECT_EQ(LinesOf(maid->InstanceID()),
            (std::vector<std::string>{"MyUnitBirth MAID_TESTSWORD_NAME", "SetLevel 5", "Chip 11",
                                      "Chip 12"}));
  EXPECT_TRUE(maid->faction);
  ASSERT_EQ(party->myUnits.size(), 1u);
  EXPECT_EQ(party->myUnits[0].Get(), maid);
  EXPECT_TRUE(party->totalEnemyUnits.empty());
  EXPECT_EQ(maid->ultimateMentTextOnly, "MAID_VOICE_TESTSWORD_ULTIMATE_");
  EXPECT_EQ(maid->ultimateBlackCurtain.Get(), curtain->GetComponent<engine::SpriteRenderer>());
  ASSERT_NE(maid->targetViewManager, nullptr);
  // Full HP, chips included: 1000 + 100.
  EXPECT_EQ(maid->runtimeStat.hp, 1100);
  EXPECT_EQ(maid->fieldStat, maid->runtimeStat);
  ASSERT_NE(maid->hpBar.Get(), nullptr);
  EXPECT_EQ(maid->hpBar->name(), "MaidHPbarCanvas(Clone)");
  // She fights at once: the fight loop looks for a target.
  harness->Step();
  EXPECT_EQ(maid->state, EState::waitingForTarget);
}

TEST_F(MaidTest, EnemySideMaidIsATotalEnemyWithTheEnemyLook) {
  MaidBehaviour* maid = SpawnMaid("TestShieldMaid", false, 5, 0);
  ASSERT_NE(maid, nullptr);
  EXPECT_FALSE(maid->faction);
  EXPECT_EQ(LinesOf(maid->InstanceID()).front(), "EnemyUnitBirth MAID_TESTSHIELD_NAME");
  ASSERT_EQ(party->totalEnemyUnits.size(), 1u);
  EXPECT_EQ(party->enemyUnits.size(), 1u);
  EXPECT_EQ(maid->hpBar->name(), "NurseHPbarCanvas(Clone)");
  auto sprite = [&](const char* child) {
    return maid->transform()->Find(child)->gameObject()->GetComponent<engine::SpriteRenderer>();
  };
  EXPECT_FALSE(sprite("Ambient")->enabled());
  EXPECT_TRUE(sprite("EnemyAmbient")->enabled());
  // No marker for enemy-side maids.
  EXPECT_FALSE(maid->targetViewManager->targetView);
}

TEST_F(MaidTest, BadSetUpRecordsAreReportedByTemplate) {
  MaidBehaviour* bare = SpawnMaid("TestBareMaid", true, 0, 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(messages->Contains("TestBareMaid: no BattleInstantiationData"));
  EXPECT_TRUE(party->myUnits.empty());
  EXPECT_TRUE(log.empty());

  MaidSpec skinned;
  skinned.skinName = "ROVEZOD_NOSUCHSKIN";
  MaidBehaviour* maid = SpawnMaid(skinned);
  EXPECT_TRUE(messages->Contains("unknown skin ROVEZOD_NOSUCHSKIN"));
  EXPECT_EQ(party->myUnits.size(), 1u);
  EXPECT_TRUE(maid->isAlive);

  // "default" means no skin: no message.
  messages->Clear();
  skinned.skinName = "default";
  SpawnMaid(skinned);
  EXPECT_FALSE(messages->Contains("unknown skin"));

  SpawnMaid("TestBrokenMaid", true, 0, 0);
  EXPECT_TRUE(messages->Contains("TestBrokenMaid: the Ultimate clip calls no OnAnimationUltimate"));
}

// ---- chips

struct ChipCase {
  const char* name;
  const char* templateName;
  std::vector<std::pair<const char*, uint32_t>> chips;
  BattleNumber hp, attackPower, magicAttackPower, agility;
  float cooldown, skillCooldown;
};

TEST_F(MaidTest, ChipsApplyInListOrderAndCompound) {
  // Sword: hp 1000, ap 100, map 10, agility 0, attack cooldown 1, skill cooldowns 3 / 5.
  // Shield: hp 1001, ap 50, map 10, agility 15.
  const std::vector<ChipCase> cases = {
      // attackPower (10 + 5 × 2 = 20), then strength (+10 % of 120 = 12; cooldown × 1.25).
      {"flat then percent",
       "TestSwordMaid",
       {{"CHIP_TEST_ATK", 2}, {"CHIP_TEST_STRENGTH", 0}},
       1000,
       132,
       10,
       0,
       1.25f,
       5.0f},
      // strength first: 100 + 10, then + 20.
      {"percent then flat",
       "TestSwordMaid",
       {{"CHIP_TEST_STRENGTH", 0}, {"CHIP_TEST_ATK", 2}},
       1000,
       130,
       10,
       0,
       1.25f,
       5.0f},
      // devil: hp 1001 × 0.2 = 200.2 → 200; ap 50 + 5, map 10 + 1.
      {"devil", "TestShieldMaid", {{"CHIP_TEST_DEVIL", 0}}, 200, 55, 11, 15, 1.0f, 6.0f},
      // lovers: agility 15 × 0.7 = 10.5 → 10; hp 1001 + 100 (100.1 truncated).
      {"lovers", "TestShieldMaid", {{"CHIP_TEST_LOVERS", 0}}, 1101, 50, 10, 10, 1.0f, 6.0f},
      // devil then lovers: 200 then + 20.
      {"devil then lovers",
       "TestShieldMaid",
       {{"CHIP_TEST_DEVIL", 0}, {"CHIP_TEST_LOVERS", 0}},
       220,
       55,
       11,
       10,
       1.0f,
       6.0f},
      // highpriestess 20: later skill cooldowns × 0.8; the first one stays.
      {"highpriestess",
       "TestSwordMaid",
       {{"CHIP_TEST_PRIESTESS", 0}},
       1000,
       100,
       10,
       0,
       1.0f,
       4.0f},
      // An unknown type and a chip without definition are skipped.
      {"skipped",
       "TestSwordMaid",
       {{"CHIP_TEST_ODD", 0}, {"CHIP_NOSUCH", 0}, {"CHIP_TEST_HP", 0}},
       1100,
       100,
       10,
       0,
       1.0f,
       5.0f},
  };
  for (const ChipCase& c : cases) {
    SCOPED_TRACE(c.name);
    MaidSpec spec;
    spec.templateName = c.templateName;
    int64_t id = 1;
    for (const auto& [type, upgrades] : c.chips)
      spec.chips.push_back(MakeChip(id++, type, upgrades));
    MaidBehaviour* maid = SpawnMaid(spec);
    ASSERT_NE(maid, nullptr);
    EXPECT_EQ(maid->runtimeStat.hp, c.hp);
    EXPECT_EQ(maid->runtimeStat.attackPower, c.attackPower);
    EXPECT_EQ(maid->runtimeStat.magicAttackPower, c.magicAttackPower);
    EXPECT_EQ(maid->runtimeStat.agility, c.agility);
    EXPECT_FLOAT_EQ(maid->character->baseNormalAttackCooldown, c.cooldown);
    EXPECT_FLOAT_EQ(maid->character->activeSkillCooldownTime, c.skillCooldown);
    // No chip changes the first cooldown after the battle start.
    EXPECT_FLOAT_EQ(maid->character->activeSkillStartCooldownTime,
                    std::string(c.templateName) == "TestSwordMaid" ? 3.0f : 4.0f);
    EXPECT_EQ(maid->fieldStat, maid->runtimeStat);
    // Skipped chips still get their log line: the checker reads the list as equipped.
    const std::vector<std::string> lines = LinesOf(maid->InstanceID());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Chip 1"), 1);
    EXPECT_EQ(lines.size(), 2 + c.chips.size());
  }
  // The shared definitions are untouched.
  EXPECT_FLOAT_EQ(MaidTemplate("TestSwordMaid")
                      ->GetComponent<MaidBehaviour>()
                      ->character->baseNormalAttackCooldown,
                  1.0f);
  EXPECT_TRUE(messages->Contains("99은 처리되지 않음"));
  // The lookup's box, then the maid's own.
  const std::vector<RecordingAlertBoxCreator::Box> missing(
      2, RecordingAlertBoxCreator::Box{"", "Unable to find the chip of CHIP_NOSUCH"});
  EXPECT_EQ(boxes->boxes, missing);
}

TEST_F(MaidTest, ChipPercentIsTheSinglePrecisionProductTruncated) {
  EXPECT_EQ(MaidBehaviour::ChipPercent(120, 10), 12);
  EXPECT_EQ(MaidBehaviour::ChipPercent(1001, 10), 100);
  EXPECT_EQ(MaidBehaviour::ChipPercent(-155, 10), -15);
  // The product is a 32-bit float before the 1 %: 2^24 + 1 is not one.
  EXPECT_EQ(MaidBehaviour::ChipPercent(16777217, 100), 16777216);
  // The product saturates (2^63 as a float) instead of overflowing.
  EXPECT_EQ(MaidBehaviour::ChipPercent(INT64_MAX, 2), 92233718306963456);
}

}  // namespace
