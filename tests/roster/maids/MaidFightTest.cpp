// A scripted fight per maid of the roster: the sample maid with her button on the player's side
// against three test nurses, a fixed random source, her skill on its timer and her ultimate pressed
// through the button, to the end of the battle. The log is compared with its golden file (instance
// ids written as names; VESTREL_UPDATE_GOLDEN=1 writes it anew after a deliberate change) and
// scored by the battle-log checker, which must call it valid. Each maid also plays as the enemy
// side's copy (an arena opponent), whose summons join the enemy side.

#include <map>

#include "battle/flow/StageManager.h"
#include "tests/roster/maids/CheckerScore.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

struct FightCase {
  const char* maid;
  const char* summon;  // a summon the fight must field, or null
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.maid; }

class MaidFights : public RosterWorld, public ::testing::WithParamInterface<FightCase> {
 protected:
  void SetUp() override {
    RosterWorld::SetUp();
    FightChecker::FillUnitRecords();
  }
  void TearDown() override {
    FightChecker::Reset();
    RosterWorld::TearDown();
  }

  // Every unit made under either side, named by its template and a number.
  std::map<int32_t, std::string> Names(MaidBehaviour* maid) {
    std::map<int32_t, std::string> names{{maid->InstanceID(), "maid"}, {0, "none"}};
    std::map<std::string, int> counts;
    for (bool side : {true, false})
      for (UnitBehaviour* unit : MadeUnder<UnitBehaviour>(side)) {
        if (names.contains(unit->InstanceID())) continue;
        std::string name = unit->gameObject()->name();
        if (const size_t clone = name.find("(Clone)"); clone != std::string::npos)
          name.resize(clone);
        names[unit->InstanceID()] = name + std::to_string(++counts[name]);
      }
    return names;
  }

  MaidBehaviour* Fight(bool mySide) {
    engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 29));
    const float x = mySide ? -6.0f : 6.0f;
    auto* maid = SpawnSample<MaidBehaviour>(GetParam().maid, mySide, x, 0,
                                            {.level = 5, .passive = 3, .active = 3, .ultimate = 3});
    if (!maid) return nullptr;
    for (float y : {2.0f, -2.0f, 0.0f, 3.5f})
      if (mySide)
        SpawnStriker(4.0f + y, y);
      else
        SpawnNurse(-4.0f - y, y, true);
    MaidButtonBehaviour* button = MakeButton(maid);
    if (!mySide) button->Nanip();
    party->OnLastPhase();
    StageManager::BattleStart.Invoke();
    harness->RunFor(7);
    PressUltimate(maid);
    harness->RunUntil([&] { return wins + losses > 0; }, 60 * 90);
    harness->RunFor(2);
    return maid;
  }
};

TEST_P(MaidFights, ScriptedFightGivesTheGoldenLog) {
  MaidBehaviour* maid = Fight(true);
  ASSERT_NE(maid, nullptr);
  const std::string text = LogText(Names(maid));
  ExpectGolden(text, std::string("roster/") + GetParam().maid + "Fight.log");
  EXPECT_EQ(wins + losses, 1);
  EXPECT_NE(text.find("\tmaid\tSkill\n"), std::string::npos);
  EXPECT_NE(text.find("\tmaid\tUltimate\n"), std::string::npos);
  if (const char* summon = GetParam().summon) {
    EXPECT_NE(text.find(std::string("\tMyUnitBirth ") + summon), std::string::npos) << summon;
  }
  const FightChecker::Verdict verdict = FightChecker::Score(log, logTimes);
  EXPECT_LT(verdict.score, 50) << ::testing::PrintToString(verdict.lines);
  // The test button has no frames or sounds; everything of the maid's own is there.
  for (const engine::LogLine& line : messages->lines())
    if (line.text.rfind("maid button:", 0) != 0) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_P(MaidFights, AnEnemySideCopyFieldsHerSummonsOnTheEnemySide) {
  MaidBehaviour* maid = Fight(false);
  ASSERT_NE(maid, nullptr);
  EXPECT_FALSE(maid->faction);
  const std::string text = LogText(Names(maid));
  EXPECT_NE(text.find("\tmaid\tSkill\n"), std::string::npos);
  EXPECT_NE(text.find("\tmaid\tUltimate\n"), std::string::npos);
  if (const char* summon = GetParam().summon) {
    EXPECT_NE(text.find(std::string("\tEnemyUnitBirth ") + summon), std::string::npos) << summon;
    EXPECT_EQ(text.find(std::string("\tMyUnitBirth ") + summon), std::string::npos) << summon;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roster, MaidFights,
    ::testing::Values(
        FightCase{"Rovezod", nullptr}, FightCase{"Akina", nullptr},
        FightCase{"Adelheid", "SUMMON_GENTLELAMB_NAME"}, FightCase{"Bree", "SUMMON_BREECAT_NAME"},
        FightCase{"Fortuna", "SUMMON_FORTUNADOUBLE_NAME"},
        FightCase{"Nero", "SUMMON_NERODOUBLE_NAME"},
        FightCase{"Kotlin", "SUMMON_KOTLINTURRET_NAME"},
        FightCase{"Lasa", "SUMMON_LASASOLDIER_NAME"}, FightCase{"Syrinx", "SUMMON_SYRINXDOLL_NAME"},
        FightCase{"Bardiche", nullptr}, FightCase{"Claymore", nullptr}, FightCase{"Elena", nullptr},
        FightCase{"Mei", nullptr}, FightCase{"Panini", nullptr}, FightCase{"Acrobat", nullptr},
        FightCase{"Razuvu", nullptr}, FightCase{"Flamberge", nullptr}, FightCase{"Liber", nullptr},
        FightCase{"Machina", nullptr}, FightCase{"Maetel", nullptr}, FightCase{"Preiya", nullptr},
        FightCase{"Seia", nullptr}, FightCase{"Undine", nullptr}, FightCase{"Yirgacheffe", nullptr},
        FightCase{"Arachne", nullptr}, FightCase{"Chaconne", nullptr},
        FightCase{"Hemiola", nullptr}, FightCase{"Ellan", nullptr}, FightCase{"Gaspard", nullptr},
        FightCase{"Grace", nullptr}, FightCase{"Igna", nullptr}, FightCase{"Partisan", nullptr},
        FightCase{"Passacaglia", nullptr}, FightCase{"Sylvia", nullptr},
        FightCase{"Rudovu", nullptr}, FightCase{"Minuet", nullptr},
        FightCase{"Nightingale", nullptr}, FightCase{"Seraph", nullptr},
        FightCase{"Nikkie", nullptr}, FightCase{"Yuki", nullptr}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.maid); });

}  // namespace
