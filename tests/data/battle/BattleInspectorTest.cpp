// The battle-log checker over the small logs of tests/fixtures/battle: the scores and messages
// the server gives the same logs, the blind spots included, and what a malformed log scores.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>

#include "tests/data/battle/InspectorFixture.h"

namespace Vestrel::Common::Logics::Battle {
namespace {

using namespace fixtures;
using Lookup = BattleInspector::Lookup;
using StaticData::AffectedStatTypeEnum;
using StaticData::ChipStaticData;

// The tables are shared by the tests and handed out as const; a test that needs other chips copies
// them first.
const InspectorFixture& Tables() { return FixtureTables(); }
BattleLog LoadLog(const std::string& name) { return LoadBattleLog(name); }

// Equality covers the score and the messages in the order they were reported, so a changed order
// of checks fails a test as well.
struct Verdict {
  int score = 0;
  std::vector<std::string> messages;
  bool operator==(const Verdict&) const = default;
};

enum class Kind { story, obelisk };

// The log is a pointer because having none is a case of its own. Tables and chips default to the
// shared fixture, so most callers name just the log, the kind and the lookup.
Verdict Inspect(const BattleLog* log, Kind kind, Lookup lookup,
                std::vector<Chip> chips = Tables().inventory,
                const InspectorTables& tables = Tables().tables) {
  Verdict verdict;
  // The sink gets a view, so each message is copied into a string of its own. It refers to the
  // local verdict and must not be called after this function returns.
  auto sink = [&](std::string_view message) { verdict.messages.emplace_back(message); };
  BattleInspector story(tables, sink);
  ObeliskInspector obelisk(tables, sink);
  // Both inspectors are built but one is run. Going through the base reference also checks that
  // Inspect behaves as an obelisk check when called on a BattleInspector.
  BattleInspector& inspector = kind == Kind::story ? story : obelisk;
  // The lookup has to be chosen before Inspect, which does all its work in the one call.
  inspector.SetLookup(lookup);
  verdict.score = inspector.Inspect(log, std::move(chips));
  return verdict;
}

// A log of the given lines, all at one clock unless a line gives its own.
struct LineSpec {
  int32_t who;
  std::string what;
  // Clocks are text, as in a real log, which lets a test put in one that is no number.
  std::string when = "1.00";
};
// The defaults keep the frame of the log out of the score: PVP needs no stage record, and 10.00 s
// lies above the shortest accepted clear time. What remains comes from the lines alone.
BattleLog MakeLog(std::vector<LineSpec> lines, std::string stage = "PVP",
                  std::string elapsed = "10.00") {
  BattleLog log;
  log.clearedStageName = std::move(stage);
  log.elapsedTime = std::move(elapsed);
  for (LineSpec& line : lines)
    log.characterLogs.push_back({line.who, std::move(line.what), std::move(line.when)});
  return log;
}

// The two ways the checker can search a log. Tests loop over both because they must give equal
// verdicts.
constexpr Lookup LOOKUPS[] = {Lookup::indexed, Lookup::plainScan};

TEST(BattleInspector, ScoresTheFixtureLogs) {
  struct Case {
    const char* file;
    Kind kind;
    int score;
    std::vector<std::string> messages;
  };
  // A suspicious line costs 5 points, so ten skills add up to 50, while a wrong stage, a missing
  // boss or a too short clear gives 100 outright. Messages are compared too, and some scores come
  // without one, such as the attack in first-attack-partner. In the agility case 4 / 1.5 is about
  // 2.67 s, so attacks 3 s apart pass.
  const Case cases[] = {
      {"clean.json", Kind::story, 0, {}},
      {"skill-too-soon.json", Kind::story, 5, {"-1의 11.50스킬 기록 수상함. 소요시간이 0.5"}},
      {"ten-skills-too-soon.json",
       Kind::story,
       50,
       {"-1의 11.50스킬 기록 수상함. 소요시간이 0.5", "-1의 12.00스킬 기록 수상함. 소요시간이 0.5",
        "-1의 12.50스킬 기록 수상함. 소요시간이 0.5", "-1의 13.00스킬 기록 수상함. 소요시간이 0.5",
        "-1의 13.50스킬 기록 수상함. 소요시간이 0.5", "-1의 14.00스킬 기록 수상함. 소요시간이 0.5",
        "-1의 14.50스킬 기록 수상함. 소요시간이 0.5", "-1의 15.00스킬 기록 수상함. 소요시간이 0.5",
        "-1의 15.50스킬 기록 수상함. 소요시간이 0.5",
        "-1의 16.00스킬 기록 수상함. 소요시간이 0.5"}},
      // The log's first Attack line is never a partner: of three attacks 0.5 s apart only the
      // third is tested.
      {"first-attack-partner.json", Kind::story, 5, {}},
      // The excuse search looks back to line 1, never to line 0.
      {"excuse-at-line-0.json", Kind::story, 5, {}},
      {"excuse-at-line-1.json", Kind::story, 0, {}},
      // 3 s apart: under the 4 s base cooldown, over 4 / (500 / 1000 + 1) with agility 500.
      {"attack-cooldown-agility.json", Kind::story, 0, {}},
      // A hit at a later clock than the "Dead" line is not part of the death.
      {"unexplained-death.json", Kind::story, 5, {"-2 아직 죽을 떄 아님 150"}},
      // A hit to exactly 0 ends the replay; a hit below 0 does not, and the heal after it counts.
      {"exact-zero-then-heal.json", Kind::story, 0, {}},
      {"below-zero-then-heal.json", Kind::story, 5, {"-2 아직 죽을 떄 아님 -10 40"}},
      // The replay starts from the level HP (1000) and caps heals at the HP with chips (1030).
      {"heal-cap-with-chips.json", Kind::story, 5, {"-1 아직 죽을 떄 아님 500 1030 15"}},
      {"boss-missing.json", Kind::story, 100, {"BOSS_N1_NAME 없음", "엉뚱한 유닛"}},
      {"elapsed-0.99.json", Kind::story, 100, {"클리어시간 0.99 너무 짧음"}},
      {"elapsed-1.00.json", Kind::story, 0, {}},
      {"obelisk.json", Kind::obelisk, 0, {}},
      {"obelisk.json", Kind::story, 100, {}},  // a floor is no stage
      {"obelisk-empty.json", Kind::obelisk, 100, {"NURSE_SYRINGE_NAME 없음", "엉뚱한 유닛"}},
      {"clean.json", Kind::obelisk, 100, {}},  // nor a stage a floor
  };
  for (const Case& c : cases) {
    const BattleLog log = LoadLog(c.file);
    for (Lookup lookup : LOOKUPS) {
      // The same file appears with both kinds, so the trace names file, kind and lookup to tell
      // the failures apart.
      SCOPED_TRACE(::testing::Message() << c.file << (c.kind == Kind::story ? " story" : " obelisk")
                                        << (lookup == Lookup::indexed ? " indexed" : " plain"));
      EXPECT_EQ(Inspect(&log, c.kind, lookup), (Verdict{c.score, c.messages}));
    }
  }
}

TEST(BattleInspector, WithoutALogOrWithAnUnknownStage) {
  // A missing log is caught before the kind of battle matters, so both kinds give the same
  // message.
  for (Kind kind : {Kind::story, Kind::obelisk})
    EXPECT_EQ(Inspect(nullptr, kind, Lookup::indexed), (Verdict{100, {"로그 없음"}}));
  BattleLog log = LoadLog("clean.json");
  log.clearedStageName = "9-9";
  // An unknown stage gives 100 without a message, unlike a missing log.
  EXPECT_EQ(Inspect(&log, Kind::story, Lookup::indexed), (Verdict{100, {}}));
  // The arena needs no stage, and its lines are still tested.
  log.clearedStageName = "PVP";
  // The added skill comes before the cooldown has passed, so a score of 5 instead of 0 or 100
  // shows that the lines were tested without a stage.
  log.characterLogs.push_back({-1, "Skill", "11.50"});
  EXPECT_EQ(Inspect(&log, Kind::story, Lookup::indexed).score, 5);
}

// What a malformed log scores: 100, with a message naming the line, and never a crash.
TEST(BattleInspector, MalformedLinesScoreAHundredAndNameTheLine) {
  const std::vector<LineSpec> maid = {{-1, "MyUnitBirth MAID_ROVEZOD_NAME"}, {-1, "SetLevel 1"}};
  struct Case {
    const char* name;
    std::vector<LineSpec> lines;
    std::string message;  // a part of the one message expected; empty: no message
  };
  // The table also shows the order a log must keep: birth, then level, then chips, attacks and
  // deaths of that unit. Text that does not parse or a line out of order is named in a message.
  // The cases without a message are those where the unit or its key is not found: they score 100
  // in silence.
  const Case cases[] = {
      {"key of one part", {{-1, "MyUnitBirth MAID"}}, "line 0 (who -1, \"MyUnitBirth MAID\")"},
      {"birth without key", {{-1, "EnemyUnitBirth"}}, "line 0"},
      {"unknown unit key", {{-1, "MyUnitBirth MAID_NOBODY_NAME"}}, ""},
      {"second birth", {maid[0], maid[1], {-1, "EnemyUnitBirth NURSE_SYRINGE_NAME"}}, "line 2"},
      {"level not a number", {maid[0], {-1, "SetLevel ten"}}, "line 1"},
      {"negative level", {maid[0], {-1, "SetLevel -3"}}, "line 1"},
      {"level without unit", {{-1, "SetLevel 1"}}, ""},
      {"record without stat",
       {{-5, "EnemyUnitBirth NURSE_HOLLOW_NAME"}, {-5, "SetLevel 1"}},
       "line 1"},
      {"chip before level", {maid[0], {-1, "Chip 11"}}, "line 1"},
      {"chip id not a number", {maid[0], maid[1], {-1, "Chip eleven"}}, "line 2"},
      {"attack before level", {maid[0], {-1, "Attack -2"}}, "line 1"},
      {"attack without unit", {{-1, "Attack -2"}}, ""},
      {"skill without unit", {{-1, "Skill"}}, ""},
      {"death before level", {maid[0], {-1, "Dead"}}, "line 1"},
      {"death without unit", {{-1, "Dead"}}, ""},
      {"hit amount not a number",
       {maid[0], maid[1], {-1, "Hit lots By -2"}, {-1, "Dead"}},
       "line 2"},
      {"heal amount not a number", {maid[0], maid[1], {-1, "Heal"}, {-1, "Dead"}}, "line 2"},
      {"clock not a number in the run of a death",
       {maid[0], maid[1], {-1, "Dead"}, {-1, "Hit 1000 By -2", "1,00"}},
       "line 3"},
      {"clock not a number between partners",
       {maid[0], maid[1], {-1, "Skill"}, {-1, "Skill", "x"}, {-1, "Skill", "2.00"}},
       "line 3"},
  };
  for (const Case& c : cases) {
    const BattleLog log = MakeLog(c.lines);
    for (Lookup lookup : LOOKUPS) {
      SCOPED_TRACE(::testing::Message() << c.name << (lookup == Lookup::indexed ? "" : " plain"));
      Verdict verdict = Inspect(&log, Kind::story, lookup);
      EXPECT_EQ(verdict.score, 100);
      // An empty text stands for no message at all, not for a message whose wording does not
      // matter.
      if (c.message.empty()) {
        EXPECT_TRUE(verdict.messages.empty());
      } else {
        ASSERT_EQ(verdict.messages.size(), 1u);
        // Only a part is compared, which leaves the rest of the wording free to change.
        EXPECT_NE(verdict.messages[0].find(c.message), std::string::npos) << verdict.messages[0];
      }
    }
  }
  // A clock the rules never read does not matter; an elapsed time that does not read does.
  const BattleLog unread = MakeLog({{-1, "Ultimate", "soon"}});
  // The score stays 0 although the clock is unreadable and no unit -1 was born: this kind of line
  // is not tested.
  EXPECT_EQ(Inspect(&unread, Kind::story, Lookup::indexed).score, 0);
  // There are no lines at all here, so the 100 can only come from the elapsed time.
  const BattleLog noElapsed = MakeLog({}, "PVP", "ten");
  EXPECT_EQ(Inspect(&noElapsed, Kind::story, Lookup::indexed),
            (Verdict{100, {"elapsedTime \"ten\" is not a number"}}));
}

// ---- the chip and level model

// The maid of the fixture at level 1 after her chip lines, as the checker rebuilt her.
struct Rebuilt {
  // The unit is held by value because the inspector that owns the original is gone when
  // RebuildMaid returns.
  int score = 0;
  std::vector<std::string> messages;
  BattleInspector::UnitStaticData unit;
};

Rebuilt RebuildMaid(std::vector<LineSpec> lines, const InspectorTables& tables,
                    std::vector<Chip> chips) {
  Rebuilt rebuilt;
  BattleInspector inspector(
      tables, [&](std::string_view message) { rebuilt.messages.emplace_back(message); });
  const BattleLog log = MakeLog(std::move(lines));
  rebuilt.score = inspector.Inspect(&log, std::move(chips));
  // GetUnitData gives a pointer into the inspector, or null if no unit has that id; then the unit
  // stays default-constructed, without stats.
  if (const BattleInspector::UnitStaticData* unit = inspector.GetUnitData(-1)) rebuilt.unit = *unit;
  return rebuilt;
}

TEST(ChipEffect, OneRowPerStatType) {
  // The fixture maid: HP 1000, range 2, attack 200, magic attack 50, defense 40, magic defense 30,
  // dexterity 100, agility 100, speed 1.5, splash radius 1, cooldowns 1 s (attack) and 10 s.
  struct Expected {
    // The defaults are the maid before any chip. A row names only what its chip changes, and the
    // checks below still compare the rest, so a chip that touches a second stat by mistake is
    // found.
    int64_t hp = 1000;
    float range = 2;
    int64_t attack = 200, magicAttack = 50, defense = 40, magicDefense = 30;
    int64_t dexterity = 100, agility = 100;
    float speed = 1.5f, splash = 1, attackCooldown = 1, skillCooldown = 10;
    int score = 0;
  };
  struct Case {
    const char* name;
    int32_t type;  // AffectedStatTypeEnum, or a number outside it
    // A chip's strength v is constant + coefficient x upgradeCount: 5 + 2 x 3 = 11 takes HP from
    // 1000 to 1011. With an upgrade count of 0 the coefficient has no effect, so -40 with
    // coefficient 15 takes attack from 200 to 160.
    int32_t constant, coefficient;
    uint32_t upgradeCount;
    // How often the same chip line is repeated. Each line works on the result of the one before,
    // so two lovers chips compound: HP goes 1000, 1300, 1690 and agility 100, 70, 49.
    int chipLines;
    Expected expected;
  };
  // For types 0 to 8, v is added as it is, even to a range of 2. Others use it as a percentage:
  // with v = 30 devil raises attack from 200 to 260 and highpriestess shortens the skill cooldown
  // from 10 to 7. Some side effects have a fixed size, such as devil leaving 200 of 1000 HP and
  // tower cutting speed to a tenth.
  const Case cases[] = {
      {"hp", 0, 30, 0, 0, 1, {.hp = 1030}},
      {"attackRange", 1, 30, 0, 0, 1, {.range = 32}},
      {"attackPower", 2, 30, 0, 0, 1, {.attack = 230}},
      {"magicAttackPower", 3, 30, 0, 0, 1, {.magicAttack = 80}},
      {"defense", 4, 30, 0, 0, 1, {.defense = 70}},
      {"magicDefense", 5, 30, 0, 0, 1, {.magicDefense = 60}},
      {"dexterity", 6, 30, 0, 0, 1, {.dexterity = 130}},
      {"agility", 7, 30, 0, 0, 1, {.agility = 130}},
      {"all but the range",
       8,
       30,
       0,
       0,
       1,
       {.hp = 1030,
        .attack = 230,
        .magicAttack = 80,
        .defense = 70,
        .magicDefense = 60,
        .dexterity = 130,
        .agility = 130}},
      {"devil", 9, 30, 0, 0, 1, {.hp = 200, .attack = 260, .magicAttack = 65}},
      {"tower", 10, 30, 0, 0, 1, {.range = 2.6f, .speed = 0.15f}},
      {"splashRadius", 11, 30, 0, 0, 1, {.splash = 4}},
      {"hermit", 12, 30, 0, 0, 1, {.dexterity = 80, .agility = 130}},
      {"magician", 13, 30, 0, 0, 1, {.magicAttack = 65, .attackCooldown = 1.25f}},
      {"strength", 14, 30, 0, 0, 1, {.attack = 260, .attackCooldown = 1.3f}},
      {"highpriestess", 15, 30, 0, 0, 1, {.skillCooldown = 7}},
      {"fool", 16, 30, 0, 0, 1, {.dexterity = 85, .attackCooldown = 0.7f}},
      {"lovers", 17, 30, 0, 0, 1, {.hp = 1300, .agility = 70}},
      {"two lovers, in log order", 17, 30, 0, 0, 2, {.hp = 1690, .agility = 49}},
      {"v = 5 + 2 x 3", 0, 5, 2, 3, 1, {.hp = 1011}},
      {"a negative v", 2, -40, 15, 0, 1, {.attack = 160}},
      {"unknown type", 42, 30, 0, 0, 1, {.score = 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so the test chip does not reach the shared fixture or the next row.
    InspectorTables tables = Tables().tables;
    ChipStaticData chip;
    chip.ItemType = "CHIP_TEST";
    // The cast lets 42, which is no type the checker knows, get as far as the chip line.
    chip.AffectedStatType = static_cast<AffectedStatTypeEnum>(c.type);
    chip.Constant = c.constant;
    chip.Coefficient = c.coefficient;
    tables.chips["CHIP_TEST"] = chip;
    std::vector<LineSpec> lines = {{-1, "MyUnitBirth MAID_ROVEZOD_NAME"}, {-1, "SetLevel 1"}};
    for (int i = 0; i < c.chipLines; ++i) lines.push_back({-1, "Chip 7"});
    // Two links must hold for the chip to be found: the id matches the 7 in the log line, and the
    // type is the key in the chip table.
    Chip owned;
    owned.id = 7;
    owned.type = "CHIP_TEST";
    owned.upgradeCount = c.upgradeCount;
    const Rebuilt r = RebuildMaid(lines, tables, {owned});

    const Expected& e = c.expected;
    EXPECT_EQ(r.score, e.score);
    EXPECT_EQ(r.messages, e.score ? std::vector<std::string>{"아예 없는 타입의 칩임"}
                                  : std::vector<std::string>{});
    // This holds for the unknown type too. The level line has already set both stats when the chip
    // line fails, and the stats then keep the values from before the chip.
    ASSERT_TRUE(r.unit.RuntimeStat && r.unit.FieldStat);
    // RuntimeStat is the stat the chips change.
    const StaticData::StatStaticData& s = *r.unit.RuntimeStat;
    EXPECT_EQ(s.Hp, e.hp);
    // Results such as 2 x 1.3 are rounded, so the floats are compared with a small tolerance and
    // the integers exactly.
    EXPECT_FLOAT_EQ(s.AttackRange, e.range);
    EXPECT_EQ(s.AttackPower, e.attack);
    EXPECT_EQ(s.MagicAttackPower, e.magicAttack);
    EXPECT_EQ(s.Defense, e.defense);
    EXPECT_EQ(s.MagicDefense, e.magicDefense);
    EXPECT_EQ(s.Dexterity, e.dexterity);
    EXPECT_EQ(s.Agility, e.agility);
    EXPECT_FLOAT_EQ(r.unit.Speed, e.speed);
    EXPECT_FLOAT_EQ(r.unit.SplashRadius, e.splash);
    EXPECT_FLOAT_EQ(r.unit.BaseNormalAttackCooldown, e.attackCooldown);
    EXPECT_FLOAT_EQ(r.unit.ActiveSkillCooldownTime, e.skillCooldown);
    // The level stat without chips, which the death test replays, is untouched.
    EXPECT_EQ(r.unit.FieldStat->Hp, 1000);
    EXPECT_EQ(r.unit.FieldStat->Agility, 100);
  }
}

TEST(ChipEffect, MissingChipsAndUnitsScoreAHundred) {
  struct Case {
    const char* name;
    std::vector<LineSpec> lines;
    std::string message;
  };
  const std::vector<LineSpec> maid = {{-1, "MyUnitBirth MAID_ROVEZOD_NAME"}, {-1, "SetLevel 1"}};
  // A chip is looked up in two steps, by id in the player's list and then by type in the chip
  // table. Id 99 fails the first step and id 13 the second, with the same message. A chip line for
  // a unit that was never born gets a message of its own.
  const Case cases[] = {
      {"id not in the chip list", {maid[0], maid[1], {-1, "Chip 99"}}, "칩제이슨 없음"},
      {"type not in the chip table", {maid[0], maid[1], {-1, "Chip 13"}}, "칩제이슨 없음"},
      {"no unit of that id", {maid[0], maid[1], {-8, "Chip 11"}}, "유닛제이슨 없음"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rebuilt r = RebuildMaid(c.lines, Tables().tables, Tables().inventory);
    EXPECT_EQ(r.score, 100);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
  }
  // The first chip of the list with the id counts.
  std::vector<Chip> chips = Tables().inventory;
  // The new chip goes to the front, ahead of another with id 12. HP rising from 1000 to 1030 shows
  // that the front one was used.
  chips.insert(chips.begin(), Chip{.id = 12, .type = "CHIP_CUPS_2"});
  EXPECT_EQ(
      RebuildMaid({maid[0], maid[1], {-1, "Chip 12"}}, Tables().tables, chips).unit.RuntimeStat->Hp,
      1030);
}

TEST(ChipEffect, LevelsScaleTheInitialStat) {
  // HP 1000 with 12.5 per level: level 0 counts as 1, level 10 adds 112 (112.5 truncated).
  for (auto [level, hp] : {std::pair{0, 1000}, {1, 1000}, {10, 1112}}) {
    SCOPED_TRACE(level);
    // The growth is multiplied by level - 1: level 10 gives 9 x 12.5 = 112.5. No chips are passed,
    // so the runtime and the field stat must come out equal.
    const Rebuilt r = RebuildMaid(
        {{-1, "MyUnitBirth MAID_ROVEZOD_NAME"}, {-1, "SetLevel " + std::to_string(level)}},
        Tables().tables, {});
    EXPECT_EQ(r.score, 0);
    ASSERT_TRUE(r.unit.RuntimeStat && r.unit.FieldStat);
    EXPECT_EQ(r.unit.RuntimeStat->Hp, hp);
    EXPECT_EQ(r.unit.FieldStat->Hp, hp);
    // The fixture's attack does not grow with the level, so it stays at 200 in all three rows.
    EXPECT_EQ(r.unit.RuntimeStat->AttackPower, 200);
  }
}

// Products and sums at the 64-bit limits saturate instead of overflowing (the sanitizers of the
// test build would report an overflow).
TEST(ChipEffect, HugeNumbersSaturate) {
  InspectorTables tables = Tables().tables;
  ChipStaticData all;
  all.ItemType = "CHIP_ALL";
  all.AffectedStatType = AffectedStatTypeEnum::all;
  // With the largest constant, coefficient and upgrade count v is (2^31 - 1) x 2^32, or 2^63 -
  // 2^32, which just fits into a signed 64-bit number. Adding it a second time does not, which is
  // why the log below has the line "Chip 1" twice.
  all.Constant = std::numeric_limits<int32_t>::max();
  all.Coefficient = std::numeric_limits<int32_t>::max();
  // Copied after the numbers are set, so this chip has the same extreme v but uses it as a
  // percentage, which tests the product where the other tests the sum.
  ChipStaticData devil = all;
  devil.ItemType = "CHIP_DEVIL";
  devil.AffectedStatType = AffectedStatTypeEnum::devil;
  tables.chips = {{"CHIP_ALL", all}, {"CHIP_DEVIL", devil}};
  const uint32_t upgrades = std::numeric_limits<uint32_t>::max();
  // Both chips are owned at the highest upgrade count the field can hold.
  const std::vector<Chip> chips = {{.id = 1, .upgradeCount = upgrades, .type = "CHIP_ALL"},
                                   {.id = 2, .upgradeCount = upgrades, .type = "CHIP_DEVIL"}};
  const Rebuilt r = RebuildMaid({{-1, "MyUnitBirth MAID_ROVEZOD_NAME"},
                                 {-1, "SetLevel 4294967295"},
                                 {-1, "Chip 1"},
                                 {-1, "Chip 1"},
                                 {-1, "Chip 2"}},
                                tables, chips);
  EXPECT_EQ(r.score, 0);
  ASSERT_TRUE(r.unit.RuntimeStat);
  EXPECT_EQ(r.unit.RuntimeStat->Defense, std::numeric_limits<int64_t>::max());
  // The devil chip comes last and raises an attack that is already at the limit, which must stay
  // there and not wrap to a negative number.
  EXPECT_EQ(r.unit.RuntimeStat->AttackPower, std::numeric_limits<int64_t>::max());

  // A hit of the most negative amount leaves the HP at the top, where the death test finds it.
  const BattleLog log = MakeLog({{-1, "MyUnitBirth MAID_ROVEZOD_NAME"},
                                 {-1, "SetLevel 1"},
                                 {-1, "Hit -9223372036854775808 By -2"},
                                 {-1, "Heal 9223372036854775807"},
                                 {-1, "Dead"}});
  // The numbers in the message are the HP after each replayed line. Taking the most negative
  // amount from 1000 would pass the limit, so the HP stops at the top; the heal is then capped at
  // the maid's 1000. The HP never reached 0, so the death is unexplained and costs 5.
  EXPECT_EQ(Inspect(&log, Kind::story, Lookup::indexed),
            (Verdict{5, {"-1 아직 죽을 떄 아님 9223372036854775807 1000"}}));
}

TEST(ChipRecord, LocalizerKeyAndNumber) {
  // Both outputs are used for two calls on purpose: the second chip has no number, and the call
  // must clear the Q left by the first.
  std::string key;
  std::optional<std::string> number;
  // CHIP_SWORDS_Q has three parts: the last becomes the number, and the first two get _LABEL
  // added. CHIP_FOOL has two parts and so no number.
  Chip{.type = "CHIP_SWORDS_Q"}.GetChipLocalizerKey(key, number);
  EXPECT_EQ(key, "CHIP_SWORDS_LABEL");
  EXPECT_EQ(number, "Q");
  Chip{.type = "CHIP_FOOL"}.GetChipLocalizerKey(key, number);
  EXPECT_EQ(key, "CHIP_FOOL_LABEL");
  EXPECT_EQ(number, std::nullopt);
}

// ---- the index against the plain scan

BattleLog RandomLog(std::mt19937& random) {
  // Draws with a plain remainder. The output of mt19937 is fixed by the standard while that of the
  // library distributions is not, so a seed gives the same choices on each platform.
  auto pick = [&](auto const& options) { return options[random() % std::size(options)]; };
  // A handful of ids makes many lines fall on the same unit, including repeated births and lines
  // for units never born.
  const int32_t ids[] = {-1, -2, -3, -4, 77777};
  // The list mixes usable keys with MAID, a key of one part, which scores 100 when it is used in a
  // birth line.
  const char* keys[] = {
      "MAID_ROVEZOD_NAME", "SUMMON_CAT_NAME", "NURSE_SYRINGE_NAME", "BOSS_N1_NAME", "MAID",
      "NURSE_HOLLOW"};
  const char* stages[] = {"1-1", "PVP", "OF_1_0"};
  BattleLog log;
  log.clearedStageName = pick(stages);
  // One draw in eight gives 0.50, too short for a valid clear; the rest pass that check.
  log.elapsedTime = random() % 8 ? "30.00" : "0.50";
  float clock = 0;
  // From 0 to 89 lines, so empty logs occur as well.
  const size_t count = random() % 90;
  for (size_t i = 0; i < count; ++i) {
    // Amounts run from -50 to 349. The cast comes before the subtraction because the generator's
    // result is unsigned and would wrap below zero.
    const std::string amount = std::to_string(static_cast<int>(random() % 400) - 50);
    // All candidates are built anew for each line and one is picked afterwards. Skill and Dead
    // appear twice to make them twice as likely, since these lines make the checker search through
    // other lines.
    const std::string lines[] = {"MyUnitBirth " + std::string(pick(keys)),
                                 "EnemyUnitBirth " + std::string(pick(keys)),
                                 "SetLevel " + std::to_string(random() % 12),
                                 "Chip " + std::to_string(11 + random() % 3),
                                 "Attack -2",
                                 "Attack -3",
                                 "Skill",
                                 "Skill",
                                 "Dead",
                                 "Dead",
                                 "Hit " + amount + " By -1 False",
                                 "Hit " + amount + " By -2",
                                 "Heal " + amount,
                                 "SummonerDead",
                                 "SelfDestruct",
                                 "ChangeAttackSpeed 0.66",
                                 "ChangeSkillCooldownTime",
                                 "Dodge By -1",
                                 "Ultimate",
                                 "Buff On Placebo"};
    // The three zeros give runs of lines at one clock, which the death test groups together. The
    // step of 11 exceeds the maid's 10 s skill cooldown, and -1 makes the clock run backwards, so
    // the index cannot count on sorted times.
    const float steps[] = {0, 0, 0.25f, 0.5f, 1, 3, 11, -1};
    // The lower bound keeps a backward step at the start from making the clock negative.
    clock = std::max(0.0f, clock + pick(steps));
    std::ostringstream when;
    // The classic locale fixes the decimal point: a comma would make the clock unreadable, as
    // "1,00" does in the malformed cases. Two decimals match the clocks of the fixture logs.
    when.imbue(std::locale::classic());
    when.setf(std::ios::fixed);
    when.precision(2);
    when << clock;
    // About one line in 150 gets an unreadable clock, rare enough that many logs run through
    // without one. Braces evaluate their parts from left to right, so the draws come in a fixed
    // order.
    log.characterLogs.push_back(
        {pick(ids), pick(lines), random() % 150 ? when.str() : std::string("?")});
  }
  return log;
}

TEST(BattleInspector, TheIndexScoresAsThePlainScan) {
  // A fixed seed repeats the same logs in each run, so a failure can be reproduced.
  std::mt19937 random(20261227);
  for (int i = 0; i < 400; ++i) {
    const BattleLog log = RandomLog(random);
    for (Kind kind : {Kind::story, Kind::obelisk}) {
      // The plain scan serves as the reference for the index. The whole verdict is compared, so
      // the index must also report the same messages in the same order.
      const Verdict indexed = Inspect(&log, kind, Lookup::indexed);
      const Verdict plain = Inspect(&log, kind, Lookup::plainScan);
      // Stops at the first difference and prints the log that caused it, which can then be kept as
      // a fixture.
      ASSERT_EQ(indexed, plain) << engine::ToJson(log, 1);
    }
  }
}

// The default checker reads the process-wide tables and reports to the process-wide sink.
TEST(BattleInspector, DefaultsToTheProcessWideTables) {
  // These tables are static members, filled here before the inspector is built. They are copies,
  // so clearing them at the end leaves the fixture whole.
  BattleInspector::units = Tables().tables.units;
  BattleInspector::stages = Tables().tables.stages;
  BattleInspector::chips = Tables().tables.chips;
  std::vector<std::string> messages;
  // The process-wide sink holds a reference to the local vector and has to be reset before this
  // test returns; a later report would otherwise write to a dead object.
  BattleInspector::log = [&](std::string_view message) { messages.emplace_back(message); };
  const BattleLog log = LoadLog("skill-too-soon.json");
  BattleInspector inspector;
  EXPECT_EQ(inspector.Inspect(&log, Tables().inventory), 5);
  EXPECT_EQ(messages, std::vector<std::string>{"-1의 11.50스킬 기록 수상함. 소요시간이 0.5"});
  ASSERT_NE(inspector.GetUnitData("BOSS_N1_NAME"), nullptr);
  // The pointers themselves are compared: looking a unit up by name and by its id in the log must
  // lead to the same object, not to two equal copies.
  EXPECT_EQ(inspector.GetUnitData("BOSS_N1_NAME"), inspector.GetUnitData(-4));
  EXPECT_EQ(inspector.GetUnitData("MAID_ROVEZOD_NAME"), inspector.GetUnitData(-1));
  EXPECT_EQ(inspector.GetUnitData("NOBODY"), nullptr);
  // Current() hands out the process-wide tables, so it has to show the units assigned above.
  EXPECT_EQ(InspectorTables::Current().units.size(), Tables().tables.units.size());
  // Other tests in the same process share this state, so the tables and the sink are emptied
  // again.
  BattleInspector::units.clear();
  BattleInspector::stages.clear();
  BattleInspector::chips.clear();
  BattleInspector::log = nullptr;
}

}  // namespace
}  // namespace Vestrel::Common::Logics::Battle
