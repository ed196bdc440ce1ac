// A scripted maid fight with a fixed random source: two player maids with chips and buttons
// against an enemy-side maid and a nurse, a skill, an ultimate pressed on the button, deaths and
// the win. Instance ids are written as names; VESTREL_UPDATE_GOLDEN=1 writes the file anew after
// a deliberate change (read the difference before committing it).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "battle/flow/StageManager.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

class MaidFight : public MaidTestWorld {};

TEST_F(MaidFight, ScriptedMaidFightGivesTheGoldenLog) {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 77));
  MaidSpec sword;
  sword.x = -5;
  sword.y = 1;
  sword.level = 3;
  sword.chips = {MakeChip(501, "CHIP_TEST_ATK", 2), MakeChip(502, "CHIP_TEST_STRENGTH", 0)};
  MaidSpec shield;
  shield.templateName = "TestShieldMaid";
  shield.x = -5;
  shield.y = -2;
  shield.chips = {MakeChip(503, "CHIP_TEST_DEVIL", 1)};
  MaidSpec rival;
  rival.templateName = "TestShieldMaid";
  rival.mySide = false;
  rival.x = 5;
  rival.y = 1;
  MaidBehaviour* swordMaid = SpawnMaid(sword);
  MaidBehaviour* shieldMaid = SpawnMaid(shield);
  MaidBehaviour* rivalMaid = SpawnMaid(rival);
  auto* nurse = SpawnUnit<TestFighter>("TestNurse", false, 5, -2);
  ASSERT_TRUE(swordMaid && shieldMaid && rivalMaid && nurse);
  MaidButtonBehaviour* swordButton = MakeButton(swordMaid);
  MakeButton(shieldMaid);
  // The enemy maid's hidden button, started at once.
  MakeButton(rivalMaid)->Nanip();
  std::map<int32_t, std::string> names{{swordMaid->InstanceID(), "sword"},
                                       {shieldMaid->InstanceID(), "shield"},
                                       {rivalMaid->InstanceID(), "rival"},
                                       {nurse->InstanceID(), "nurse"},
                                       {0, "none"}};
  party->OnLastPhase();
  StageManager::BattleStart.Invoke();

  harness->RunFor(5);
  swordMaid->ChargeMP(100);
  harness->Step();
  ASSERT_TRUE(swordButton->ultimateButtonButton->Click());
  harness->RunUntil([&] { return wins + losses > 0; }, 60 * 120);
  harness->RunFor(3);

  const std::string text = LogText(names);
  ExpectGolden(text, "MaidFight.log");

  // What the fight must show, whatever the numbers.
  const std::string all = text;
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(all.find("\tsword\t"), all.find("\tsword\tMyUnitBirth MAID_TESTSWORD_NAME\n"));
  EXPECT_NE(all.find("sword\tSetLevel 3\n"), std::string::npos);
  EXPECT_LT(all.find("sword\tChip 501\n"), all.find("sword\tChip 502\n"));
  EXPECT_NE(all.find("rival\tEnemyUnitBirth MAID_TESTSHIELD_NAME\n"), std::string::npos);
  EXPECT_NE(all.find("\tSkill\n"), std::string::npos);
  EXPECT_NE(all.find("sword\tUltimate\n"), std::string::npos);
  EXPECT_NE(all.find("rival\tDead\n"), std::string::npos);
  // The enemy maid ran no victory run; the living player maids did.
  EXPECT_FALSE(rivalMaid->arrivedToForcedDestination);
  for (MaidBehaviour* maid : {swordMaid, shieldMaid})
    if (maid->isAlive) {
      EXPECT_TRUE(maid->arrivedToForcedDestination);
    }
}

}  // namespace
