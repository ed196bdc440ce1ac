// Scripted fights of the bosses, the zombies, the supply boxes, the special enemies and the
// strikers: sample maids of the roster against one enemy walking in (level 1), a seeded random
// source,
// until the enemy side or the maids are gone or the time is up. The log is compared with its
// golden file (VESTREL_UPDATE_GOLDEN=1 writes it anew after a deliberate change) and the
// battle-log checker must call it valid.

#include <map>

#include "roster/enemies/Bosses.h"
#include "tests/roster/maids/CheckerScore.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

struct FightCase {
  const char* enemy;
  uint32_t maidLevel;
  size_t maidCount;
  float enemyX;
  float seconds;
  const char* mustSay;  // a line the fight must write, or null
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.enemy; }

class EnemyFights : public RosterWorld, public ::testing::WithParamInterface<FightCase> {
 protected:
  void SetUp() override {
    RosterWorld::SetUp();
    FightChecker::FillUnitRecords();
  }
  void TearDown() override {
    FightChecker::Reset();
    RosterWorld::TearDown();
  }
  // Names every unit of the fight not named yet by its template and a number.
  void NameUnits(const std::vector<UnitBehaviour*>& units) {
    for (UnitBehaviour* unit : units) {
      if (!unit || names.contains(unit->InstanceID())) continue;
      std::string name = unit->gameObject()->name();
      if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.resize(clone);
      names[unit->InstanceID()] = name + std::to_string(++counts[name]);
    }
  }
  void NameEnemies() {
    std::vector<UnitBehaviour*> units;
    for (const auto& ref : party->totalEnemyUnits) units.push_back(ref.Get());
    NameUnits(units);
  }
  std::map<int32_t, std::string> names{{0, "none"}};
  std::map<std::string, int> counts;
};

TEST_P(EnemyFights, FightsAsTheGoldenLogSays) {
  const FightCase& c = GetParam();
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 11));
  StageManager::currentPhaseUnitLevel = 1;
  float y = -2;
  for (const char* name : {"Claymore", "Rovezod", "Akina"}) {
    if (names.size() > c.maidCount) break;
    auto* maid = SpawnSample<MaidBehaviour>(name, true, -6, y, {.level = c.maidLevel});
    ASSERT_NE(maid, nullptr);
    NameUnits({maid});
    y += 2;
  }
  engine::GameObject* original = LoadedData::FindCharacterComeout(c.enemy);
  ASSERT_NE(original, nullptr);
  engine::GameObject* go = engine::Instantiate(*original, engine::Vector3{c.enemyX, 0, 0},
                                               engine::Quaternion{}, enemyUnits->transform());
  go->transform()->SetParent(enemyUnits->transform());
  NameUnits({go->GetComponent<UnitBehaviour>()});
  party->OnLastPhase();
  StageManager::BattleStart.Invoke();
  harness->RunUntil(
      [&] {
        NameEnemies();
        return wins + losses > 0;
      },
      static_cast<int>(c.seconds * 60));
  harness->RunFor(2);
  NameEnemies();
  const std::string text = LogText(names);
  ExpectGolden(text, std::string("enemyfights/") + c.enemy + ".log");
  if (c.mustSay) {
    EXPECT_NE(text.find(c.mustSay), std::string::npos) << c.mustSay;
  }
  const FightChecker::Verdict verdict = FightChecker::Score(log, logTimes);
  EXPECT_LT(verdict.score, 50) << ::testing::PrintToString(verdict.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, EnemyFights,
    ::testing::Values(FightCase{"BossN1", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"BossN2", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"BossN3", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"BossN4", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"BossN5", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"BossN6", 60, 3, 12, 60, "ChangeAttackSpeed 0.66"},
                      FightCase{"NurseZombieE1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseZombieR1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseZombieS1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseChargeBox", 1, 3, 2, 30, nullptr},
                      FightCase{"NurseHealBox", 1, 3, 2, 30, "Heal "},
                      // The special enemies and the strikers against one maid of level 1.
                      FightCase{"NurseBomb", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseU3", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseU4", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseShield3", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseNun", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseDoctor", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseStingerE1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseStingerU1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseQuadR2", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseMine", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseE2", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseAngelRU", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseAngelSE", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseNFighter2", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseNSniper1", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseRanger2", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseShield2", 1, 1, 12, 40, nullptr},
                      FightCase{"NurseU2", 1, 1, 12, 40, nullptr}));

}  // namespace
