/*
 * Replays a recorded battle line by line against static unit, stage and chip tables and returns an
 * oddity score, 0 when nothing stood out. Begin stores the log and empties the unit tables;
 * LinePass then parses the lines, optionally indexes them, and hands them in log order to tests
 * that share those tables. Birth, level and chip lines build up the unit data that the attack,
 * skill and death tests read, so their order in the log matters. Tests after the pass look at
 * enemies and duration, and a failure there replaces the sum. The obelisk variant runs the same
 * pass with another lookup table.
 */
#include "data/logics/battle/BattleInspector.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "data/BattleNumber.h"
#include "data/StatMethods.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel::Common::Logics::Battle {

// These static tables and the log sink serve inspectors built without tables or a sink of their
// own.
std::unordered_map<std::string, BattleInspector::UnitStaticData> BattleInspector::units;
std::unordered_map<std::string, BattleInspector::StageStaticData> BattleInspector::stages;
std::unordered_map<std::string, BattleInspector::ChipStaticData> BattleInspector::chips;
std::function<void(std::string_view)> BattleInspector::log;
std::unordered_map<std::string, ObeliskInspector::ObeliskFloorStaticData>
    ObeliskInspector::obelisks;
// The tables belong to the engine: its teardown empties them.
VESTREL_ENGINE_STATE(BattleInspector::units, BattleInspector::stages, BattleInspector::chips,
                     BattleInspector::log, ObeliskInspector::obelisks);

namespace {

using StaticData::AffectedStatTypeEnum;
using StaticData::StatStaticData;

// A battle with this name has no stage record to look up.
constexpr const char* PVP = "PVP";

// The line words the pass acts on; every other word does nothing.
enum class Word {
  other,
  myUnitBirth,
  enemyUnitBirth,
  setLevel,
  chip,
  attack,
  skill,
  dead,
  buff,
  ultimate,
  aoed,
  hit,
  dodge,
  heal,
  summonerDead,
  selfDestruct,
  changeAttackSpeed,
  changeSkillCooldownTime,
};

constexpr std::array<std::pair<std::string_view, Word>, 17> WORDS = {{
    {"MyUnitBirth", Word::myUnitBirth},
    {"EnemyUnitBirth", Word::enemyUnitBirth},
    {"SetLevel", Word::setLevel},
    {"Chip", Word::chip},
    {"Attack", Word::attack},
    {"Skill", Word::skill},
    {"Dead", Word::dead},
    {"Buff", Word::buff},
    {"Ultimate", Word::ultimate},
    {"AOEd", Word::aoed},
    {"Hit", Word::hit},
    {"Dodge", Word::dodge},
    {"Heal", Word::heal},
    {"SummonerDead", Word::summonerDead},
    {"SelfDestruct", Word::selfDestruct},
    {"ChangeAttackSpeed", Word::changeAttackSpeed},
    {"ChangeSkillCooldownTime", Word::changeSkillCooldownTime},
}};

// The match is exact and case-sensitive, so "attack" is not "Attack" and falls through to `other`.
Word WordOf(std::string_view word) {
  for (const auto& [text, value] : WORDS)
    if (text == word) return value;
  return Word::other;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A whole text read as a number in plain decimal, whatever the locale: surrounding white space
// and one leading "+" are allowed, anything else makes it unreadable.
template <typename T>
std::optional<T> ReadNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus, so the plus has to go first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` refuses trailing text such as "12x"; a value too large for T arrives here as
  // an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The shortest text that reads back as the same float ("0.5", not "0.500000").
std::string FloatText(float value) {
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return {};
  return std::string(buffer.data(), end);
}

// Saturates instead of wrapping. A difference can overflow only when the signs of a and b differ,
// so the sign of b alone tells which limit was passed.
BattleNumber Subtract(BattleNumber a, BattleNumber b) {
  BattleNumber difference = 0;
  if (__builtin_sub_overflow(a, b, &difference))
    return b < 0 ? std::numeric_limits<BattleNumber>::max()
                 : std::numeric_limits<BattleNumber>::min();
  return difference;
}

// Saturates as Subtract does. On overflow neither factor is zero, so unequal signs mean the true
// product lies below the minimum.
BattleNumber Multiply(BattleNumber a, BattleNumber b) {
  BattleNumber product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<BattleNumber>::min()
                              : std::numeric_limits<BattleNumber>::max();
  return product;
}

// v percent of x: the 64-bit product, as a float, times 0.01, truncated.
BattleNumber Percent(BattleNumber v, BattleNumber x) {
  // Multiplying before scaling keeps the fraction until the last step: 50 percent of 200 is 10000
  // x 0.01 = 100.
  return ToBattleNumber(static_cast<float>(Multiply(v, x)) * 0.01f);
}

// x times a factor below 1 in double precision, truncated; the result always fits.
BattleNumber ScaleDouble(BattleNumber x, double factor) {
  return static_cast<BattleNumber>(static_cast<double>(x) * factor);
}

// x minus its share in single precision, truncated.
BattleNumber CutFloat(BattleNumber x, float share) {
  // The share is truncated, not the result: 9 with a share of 0.2 loses 1 (1.8 cut) and leaves 8,
  // where ScaleDouble by 0.8 would give 7.
  return Subtract(x, ToBattleNumber(static_cast<float>(x) * share));
}

}  // namespace

// ---- the per-inspection state of the line pass

struct BattleInspector::Line {
  int32_t who = 0;
  Word word = Word::other;
  // A view into the log's own text, so the log must stay alive and unchanged while the pass runs.
  std::string_view argument;  // the second word, empty when there is none
  std::optional<float> when;  // the clock, when it reads as a number
};

// Lives for one LinePass call and refers to the log instead of copying it. `lines` runs parallel
// to the log, so one position serves for both.
struct BattleInspector::Pass {
  explicit Pass(const std::vector<LogElement>& log) : log(log) {}

  const std::vector<LogElement>& log;
  std::vector<Line> lines;
  // Positions of the Attack and Skill lines met so far.
  std::vector<size_t> attackList;
  std::vector<size_t> skillList;

  // The index (Lookup::indexed). The latest Attack (Skill) line of each id that may be a partner
  // (every list entry but the first).
  std::unordered_map<int32_t, size_t> attackPartner;
  std::unordered_map<int32_t, size_t> skillPartner;
  // The first position from 1 on of each id's excusing line.
  std::unordered_map<int32_t, size_t> attackExcuse;
  std::unordered_map<int32_t, size_t> skillExcuse;
  // Each id's line positions in order.
  std::unordered_map<int32_t, std::vector<size_t>> positions;
  // Where the run of lines whose clocks do not go forward ends, from each position, or the
  // first line on the way whose clock does not read. Built at the first "Dead" line.
  struct RunEnd {
    // Inclusive: it equals the starting position when the next clock is later.
    size_t end = 0;
    std::optional<size_t> unreadable;
  };
  // Being empty marks it as not yet built; a built table has one entry for each log line.
  std::vector<RunEnd> runEnds;

  // The hit points of the death test's last replay, for its message.
  std::vector<BattleNumber> trace;
};

// ---- InspectorTables

InspectorTables InspectorTables::Current() {
  return {BattleInspector::units, BattleInspector::stages, BattleInspector::chips,
          ObeliskInspector::obelisks};
}

// ---- UnitTable

BattleInspector::UnitStaticData* BattleInspector::UnitTable::Find(int32_t instanceId) {
  // `index_` maps an id to a position in `entries_`. The pointer leads into `entries_`, which Add
  // grows and Clear empties, so the tests look units up afresh for each line.
  auto it = index_.find(instanceId);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const BattleInspector::UnitStaticData* BattleInspector::UnitTable::Find(int32_t instanceId) const {
  auto it = index_.find(instanceId);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool BattleInspector::UnitTable::Add(int32_t instanceId, UnitStaticData unit) {
  // The current size is the position the new entry is about to take, so the index is written
  // before the append. A known id leaves both containers as they were.
  if (!index_.try_emplace(instanceId, entries_.size()).second) return false;
  entries_.emplace_back(instanceId, std::move(unit));
  return true;
}

// Both containers go together, or the index would point at entries that are gone.
void BattleInspector::UnitTable::Clear() {
  entries_.clear();
  index_.clear();
}

// ---- BattleInspector

BattleInspector::BattleInspector() = default;

// Keeps the address of `tables`, so they must outlive the inspector. `ownSink_` is set even for an
// empty sink, which therefore silences the reports instead of falling back to the shared `log`.
BattleInspector::BattleInspector(const InspectorTables& tables, Sink sink)
    : tables_(&tables), sink_(std::move(sink)), ownSink_(true) {}

const std::unordered_map<std::string, BattleInspector::UnitStaticData>& BattleInspector::unitTable()
    const {
  // The tables given at construction win; without them the static ones are read at the time of
  // each call, so later changes to them are seen.
  return tables_ ? tables_->units : units;
}
const std::unordered_map<std::string, BattleInspector::StageStaticData>&
BattleInspector::stageTable() const {
  return tables_ ? tables_->stages : stages;
}
const std::unordered_map<std::string, BattleInspector::ChipStaticData>& BattleInspector::chipTable()
    const {
  return tables_ ? tables_->chips : chips;
}

void BattleInspector::Report(std::string_view message) const {
  const Sink& sink = ownSink_ ? sink_ : log;
  if (sink) sink(message);
}

// Scores are summed in 64 bits and narrowed here, so a large sum stops at the limit of int instead
// of changing sign.
int BattleInspector::Clamp(int64_t score) {
  return static_cast<int>(
      std::clamp<int64_t>(score, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Resets what an earlier inspection left, so one object can inspect several logs in turn. The
// reset happens before the null test, so a failed start leaves no old units or stage behind.
bool BattleInspector::Begin(const BattleLog* log, std::vector<Chip>&& chips) {
  battleLog = log;
  chipsInInventory = std::move(chips);
  myUnitKeyValuePairs.Clear();
  enemyUnitKeyValuePairs.Clear();
  stage = nullptr;
  if (battleLog) return true;
  Report("로그 없음");
  return false;
}

int BattleInspector::Inspect(const BattleLog* battleLog, std::vector<Chip> chipsInInventory) {
  if (!Begin(battleLog, std::move(chipsInInventory))) return PERFECT_ODDITY;
  // An arena battle leaves `stage` null, which skips the enemy test below, while the line pass and
  // the duration test still apply.
  const bool arena = this->battleLog->clearedStageName == PVP;
  if (!arena) {
    auto it = stageTable().find(this->battleLog->clearedStageName);
    if (it == stageTable().end()) return PERFECT_ODDITY;
    stage = &it->second;
  }
  const int64_t sum = LinePass();
  if (stage) {
    // Has to follow the line pass, which fills the enemy table from the birth lines.
    for (const StaticData::PhaseStaticData& phase : stage->Phases)
      for (const std::string& key : phase.UnitTypes)
        if (RequireEnemy(key)) return PERFECT_ODDITY;
  }
  if (DurationTest()) return PERFECT_ODDITY;
  return Clamp(sum);
}

// Tests presence, not number, and looks at the enemy table alone: a unit of the same type on my
// side does not satisfy the key.
int BattleInspector::RequireEnemy(const std::string& key) {
  for (const auto& entry : enemyUnitKeyValuePairs.entries())
    if (entry.second.UnitType == key) return 0;
  Report(key + " 없음");
  Report("엉뚱한 유닛");
  return PERFECT_ODDITY;
}

int BattleInspector::DurationTest() {
  const std::string& text = battleLog->elapsedTime;
  std::optional<float> elapsed = ReadNumber<float>(text);
  if (!elapsed) {
    Report(engine::Str("elapsedTime \"", text, "\" is not a number"));
    return PERFECT_ODDITY;
  }
  // Exactly 1 passes.
  if (*elapsed < 1.0f) {
    Report("클리어시간 " + text + " 너무 짧음");
    return PERFECT_ODDITY;
  }
  return 0;
}

BattleInspector::UnitStaticData* BattleInspector::GetUnitData(int32_t instanceId) {
  // Birth refuses an id that either table already holds, so an id has one owner and the order of
  // the two lookups does not change the result.
  if (UnitStaticData* own = myUnitKeyValuePairs.Find(instanceId)) return own;
  return enemyUnitKeyValuePairs.Find(instanceId);
}

// My units are searched before the enemies and each table in birth order, so the first match wins
// when several units share a type. Entries are walked read-only, hence the second lookup by id for
// a pointer that can be written through.
BattleInspector::UnitStaticData* BattleInspector::GetUnitData(std::string_view unitKey) {
  for (UnitTable* table : {&myUnitKeyValuePairs, &enemyUnitKeyValuePairs})
    for (const auto& entry : table->entries())
      if (entry.second.UnitType == unitKey) return table->Find(entry.first);
  return nullptr;
}

// An agility of 1000 halves the base cooldown, and 250 turns 1.0 into 0.8. The agility comes from
// FieldStat, which chips do not touch; a chip can still change the base cooldown itself.
float BattleInspector::NormalAttackCooldown(const UnitStaticData& unit) {
  const float agility = unit.FieldStat ? static_cast<float>(unit.FieldStat->Agility) : 0.0f;
  return unit.BaseNormalAttackCooldown / (agility / 1000.0f + 1.0f);
}

// The pointer leads into the stored inventory and is good until the next Begin replaces it.
const Chip* BattleInspector::GetChip(int64_t chipId) const {
  for (const Chip& chip : chipsInInventory)
    if (chip.id == chipId) return &chip;
  return nullptr;
}

namespace {

// "line 12 (who -5, "Hit x By -7 False")": how the messages about malformed lines name them.
std::string NameLine(size_t position, const LogElement& line) {
  return engine::Str("line ", position, " (who ", line.who, ", \"", line.what, "\")");
}

}  // namespace

// Runs in three steps: parse the whole log, index it when asked, then score line by line. Parsing
// comes first because the death test also reads lines after the one being scored.
int64_t BattleInspector::LinePass() {
  myUnitKeyValuePairs.Clear();
  enemyUnitKeyValuePairs.Clear();
  Pass pass(battleLog->characterLogs);
  const size_t count = pass.log.size();
  pass.lines.resize(count);
  for (size_t p = 0; p < count; ++p) {
    const LogElement& element = pass.log[p];
    Line& line = pass.lines[p];
    line.who = element.who;
    std::string_view what = element.what;
    const size_t blank = what.find(' ');
    // Without a blank, substr with npos takes the whole text as the word.
    line.word = WordOf(what.substr(0, blank));
    if (blank != std::string_view::npos) {
      std::string_view rest = what.substr(blank + 1);
      // "Hit 30 By -7 False" gives the argument "30".
      line.argument = rest.substr(0, rest.find(' '));
    }
    // An unreadable clock is no error yet; it counts only when a test needs that line's time.
    line.when = ReadNumber<float>(element.when);
  }
  // The index replaces the backward scans in IntervalTest and the forward scans in DeathTest. Both
  // modes must give the same scores, so a change to a rule belongs in both branches.
  if (lookup_ == Lookup::indexed) {
    for (size_t p = 0; p < count; ++p) {
      const Line& line = pass.lines[p];
      pass.positions[line.who].push_back(p);
      if (p == 0) continue;  // the excuse search never reaches line 0
      // try_emplace keeps the earliest line, which is enough to answer whether an excuse exists
      // before a given position.
      if (line.word == Word::changeAttackSpeed) pass.attackExcuse.try_emplace(line.who, p);
      if (line.word == Word::changeSkillCooldownTime) pass.skillExcuse.try_emplace(line.who, p);
    }
  }

  int64_t sum = 0;
  for (size_t p = 0; p < count; ++p) {
    int score = 0;
    switch (pass.lines[p].word) {
      case Word::myUnitBirth: score = Birth(pass, p, true); break;
      case Word::enemyUnitBirth: score = Birth(pass, p, false); break;
      case Word::setLevel: score = SetLevel(pass, p); break;
      case Word::chip: score = ApplyChip(pass, p); break;
      case Word::attack: score = IntervalTest(pass, p, false); break;
      case Word::skill: score = IntervalTest(pass, p, true); break;
      case Word::dead: score = DeathTest(pass, p); break;
      case Word::buff: score = CheckBuff(); break;
      case Word::ultimate: score = CheckUltimate(); break;
      case Word::hit: score = CheckHit(); break;
      case Word::dodge: score = CheckDodge(); break;
      // Heal, SummonerDead and SelfDestruct score nothing here; DeathTest reads them when it
      // replays their unit. The two Change words matter only as excuses in IntervalTest.
      default: break;
    }
    sum = AddBattleNumbers(sum, score);
  }
  return sum;
}

int BattleInspector::Birth(Pass& pass, size_t p, bool own) {
  const Line& line = pass.lines[p];
  // The record's name is the key's first two "_" parts: "MAID_ROVEZOD_NAME" -> "MAID_ROVEZOD".
  const std::string_view key = line.argument;
  const size_t first = key.find('_');
  if (first == std::string_view::npos) {
    Report(NameLine(p, pass.log[p]) + ": the unit key has one part");
    return PERFECT_ODDITY;
  }
  // A key of two parts has no second "_"; npos then makes substr take the whole key.
  const size_t second = key.find('_', first + 1);
  auto it = unitTable().find(std::string(key.substr(0, second)));
  if (it == unitTable().end()) return PERFECT_ODDITY;
  // Searches both tables, so an id cannot be born once on each side.
  if (GetUnitData(line.who)) {
    Report(NameLine(p, pass.log[p]) + ": a second birth line for this id");
    return PERFECT_ODDITY;
  }
  // A fresh copy of the record: no level and no chips yet.
  UnitStaticData unit = it->second;
  // InitialStat stays as the base for SetLevel. Chips later alter the speed, cooldowns and splash
  // radius of this copy, not of the table's record.
  unit.RuntimeStat.reset();
  unit.FieldStat.reset();
  (own ? myUnitKeyValuePairs : enemyUnitKeyValuePairs).Add(line.who, std::move(unit));
  return 0;
}

int BattleInspector::SetLevel(Pass& pass, size_t p) {
  const Line& line = pass.lines[p];
  // The birth line must have come earlier in the log, or there is no unit to level.
  UnitStaticData* unit = GetUnitData(line.who);
  if (!unit) return PERFECT_ODDITY;
  // Reading an unsigned type makes "-3" unreadable instead of a huge level.
  std::optional<uint32_t> level = ReadNumber<uint32_t>(line.argument);
  if (!level) {
    Report(NameLine(p, pass.log[p]) + ": the level is not a number");
    return PERFECT_ODDITY;
  }
  if (!unit->InitialStat) {
    Report(NameLine(p, pass.log[p]) + ": the unit record " + unit->UnitType + " has no stat");
    return PERFECT_ODDITY;
  }
  Stat initial = StatMethods::StatDataToStat(unit->InitialStat).value();
  Stat scaled = StatMethods::Scale(initial, *level);
  // Two copies start out equal and then part ways: chips add to RuntimeStat, while FieldStat keeps
  // the plain level values for the attack cooldown and the HP replay.
  unit->RuntimeStat = StatMethods::StatToStatData(&scaled).value();
  unit->FieldStat = unit->RuntimeStat;
  return 0;
}

int BattleInspector::ApplyChip(Pass& pass, size_t p) {
  const Line& line = pass.lines[p];
  std::optional<int64_t> chipId = ReadNumber<int64_t>(line.argument);
  if (!chipId) {
    Report(NameLine(p, pass.log[p]) + ": the chip id is not a number");
    return PERFECT_ODDITY;
  }
  const Chip* chip = GetChip(*chipId);
  // A chip missing from the inventory is mapped to the end iterator, so the single test below
  // covers both an unowned chip and an unknown type.
  auto definition = chip ? chipTable().find(chip->type) : chipTable().end();
  if (definition == chipTable().end()) {
    Report("칩제이슨 없음");
    return PERFECT_ODDITY;
  }
  UnitStaticData* unit = GetUnitData(line.who);
  if (!unit) {
    Report("유닛제이슨 없음");
    return PERFECT_ODDITY;
  }
  if (!unit->RuntimeStat) {
    Report(NameLine(p, pass.log[p]) + ": a chip before the unit's level");
    return PERFECT_ODDITY;
  }
  const ChipStaticData& data = definition->second;
  // The chip's strength: a constant of 10, a coefficient of 5 and 3 upgrades give 25. The cases
  // below use it as a flat amount or as a percentage.
  const BattleNumber v =
      AddBattleNumbers(data.Constant, Multiply(data.Coefficient, chip->upgradeCount));
  // A reference, so the cases write straight into the unit's chip-adjusted stats. Several chips
  // apply in log order, and a percentage works on what earlier chips left.
  StatStaticData& r = *unit->RuntimeStat;
  switch (data.AffectedStatType) {
    case AffectedStatTypeEnum::hp: r.Hp = AddBattleNumbers(r.Hp, v); break;
    case AffectedStatTypeEnum::attackRange: r.AttackRange += static_cast<float>(v); break;
    case AffectedStatTypeEnum::attackPower:
      r.AttackPower = AddBattleNumbers(r.AttackPower, v);
      break;
    case AffectedStatTypeEnum::magicAttackPower:
      r.MagicAttackPower = AddBattleNumbers(r.MagicAttackPower, v);
      break;
    case AffectedStatTypeEnum::defense: r.Defense = AddBattleNumbers(r.Defense, v); break;
    case AffectedStatTypeEnum::magicDefense:
      r.MagicDefense = AddBattleNumbers(r.MagicDefense, v);
      break;
    case AffectedStatTypeEnum::dexterity: r.Dexterity = AddBattleNumbers(r.Dexterity, v); break;
    case AffectedStatTypeEnum::agility: r.Agility = AddBattleNumbers(r.Agility, v); break;
    case AffectedStatTypeEnum::all:
      // Adds the flat amount to the seven integer stats; the attack range is a float and stays as
      // it is.
      for (int64_t* stat : {&r.Hp, &r.AttackPower, &r.MagicAttackPower, &r.Defense, &r.MagicDefense,
                            &r.Dexterity, &r.Agility})
        *stat = AddBattleNumbers(*stat, v);
      break;
    case AffectedStatTypeEnum::devil:
      // HP drops to a fifth, 1000 to 200, while both attack powers gain v percent: with v = 50,
      // 200 becomes 300.
      r.Hp = ScaleDouble(r.Hp, 0.2);
      r.AttackPower = AddBattleNumbers(r.AttackPower, Percent(v, r.AttackPower));
      r.MagicAttackPower = AddBattleNumbers(r.MagicAttackPower, Percent(v, r.MagicAttackPower));
      break;
    case AffectedStatTypeEnum::tower:
      // Speed falls to a tenth and the range grows by v percent: a range of 4 with v = 50 becomes
      // about 6.
      unit->Speed = unit->Speed * 0.1f;
      r.AttackRange = r.AttackRange + r.AttackRange * static_cast<float>(v) * 0.01f;
      break;
    case AffectedStatTypeEnum::splashRadius:
      // One point of v is a tenth of radius, so 5 adds 0.5.
      unit->SplashRadius = unit->SplashRadius + static_cast<float>(v) * 0.1f;
      break;
    case AffectedStatTypeEnum::hermit:
      r.Dexterity = CutFloat(r.Dexterity, 0.2f);
      r.Agility = AddBattleNumbers(r.Agility, Percent(v, r.Agility));
      break;
    case AffectedStatTypeEnum::magician: {
      const float c = unit->BaseNormalAttackCooldown;
      // A quarter longer between attacks in exchange for the magic gain. IntervalTest sees the new
      // base for attack lines that follow this one.
      unit->BaseNormalAttackCooldown = c + c * 0.25f;
      r.MagicAttackPower = AddBattleNumbers(r.MagicAttackPower, Percent(v, r.MagicAttackPower));
      break;
    }
    case AffectedStatTypeEnum::strength: {
      const float c = unit->BaseNormalAttackCooldown;
      unit->BaseNormalAttackCooldown = c + c * 0.3f;
      r.AttackPower = AddBattleNumbers(r.AttackPower, Percent(v, r.AttackPower));
      break;
    }
    case AffectedStatTypeEnum::highpriestess: {
      const float c = unit->ActiveSkillCooldownTime;
      // The negative factor shortens the skill cooldown: v = 20 turns 10 into about 8.
      unit->ActiveSkillCooldownTime = c + c * (static_cast<float>(v) * -0.01f);
      break;
    }
    case AffectedStatTypeEnum::fool: {
      const float c = unit->BaseNormalAttackCooldown;
      // Here v shortens the attack cooldown by v percent, and the dexterity pays for it.
      unit->BaseNormalAttackCooldown = c + c * static_cast<float>(v) * -0.01f;
      r.Dexterity = CutFloat(r.Dexterity, 0.15f);
      break;
    }
    case AffectedStatTypeEnum::lovers:
      r.Agility = ScaleDouble(r.Agility, 0.7);
      r.Hp = AddBattleNumbers(r.Hp, Percent(v, r.Hp));
      break;
    default: Report("아예 없는 타입의 칩임"); return PERFECT_ODDITY;
  }
  return 0;
}

// Attack and Skill share the test but keep separate lists, partners and excuses. The time since
// the unit's previous such line must reach the cooldown, unless an earlier line for that unit
// changed the speed or cooldown.
int BattleInspector::IntervalTest(Pass& pass, size_t p, bool skill) {
  const Line& line = pass.lines[p];
  std::vector<size_t>& list = skill ? pass.skillList : pass.attackList;
  auto& partners = skill ? pass.skillPartner : pass.attackPartner;
  // The test runs first; the line joins its list whatever it scored. The list's first entry is
  // never anyone's partner.
  auto test = [&]() -> int {
    UnitStaticData* unit = GetUnitData(line.who);
    if (!unit) return PERFECT_ODDITY;
    // Skills use the stored cooldown directly; normal attacks replace it with the agility-adjusted
    // one, which needs the level.
    float cooldown = unit->ActiveSkillCooldownTime;
    if (!skill) {
      if (!unit->FieldStat) {
        Report(NameLine(p, pass.log[p]) + ": an attack before the unit's level");
        return PERFECT_ODDITY;
      }
      cooldown = NormalAttackCooldown(*unit);
    }
    std::optional<size_t> partner;
    if (lookup_ == Lookup::indexed) {
      auto it = partners.find(line.who);
      if (it != partners.end()) partner = it->second;
    } else {
      // The condition tests k before the decrement, so the scan runs from the newest entry down to
      // index 1 and leaves out entry 0.
      for (size_t k = list.size(); k-- > 1;)
        if (pass.lines[list[k]].who == line.who) {
          partner = list[k];
          break;
        }
    }
    // With no earlier line to measure from, there is nothing to test.
    if (!partner) return 0;
    for (size_t at : {p, *partner})
      if (!pass.lines[at].when) {
        Report(NameLine(at, pass.log[at]) + ": the clock is not a number");
        return PERFECT_ODDITY;
      }
    const float d = *line.when - *pass.lines[*partner].when;
    // Clocks 10.0 and 10.5 with a cooldown of 0.8 give 0.5, which is too soon; a gap equal to the
    // cooldown passes.
    if (!(d < cooldown)) return 0;

    const Word excuse = skill ? Word::changeSkillCooldownTime : Word::changeAttackSpeed;
    bool excused = false;
    if (lookup_ == Lookup::indexed) {
      auto& excuses = skill ? pass.skillExcuse : pass.attackExcuse;
      auto it = excuses.find(line.who);
      // The index covers the whole log, so an excuse recorded after this line has to be ruled out
      // by position.
      excused = it != excuses.end() && it->second < p;
    } else {
      for (size_t j = p; j-- > 1;)
        if (pass.lines[j].who == line.who && pass.lines[j].word == excuse) {
          excused = true;
          break;
        }
    }
    if (excused) return 0;
    if (skill)
      Report(engine::Str(line.who, "의 ", pass.log[p].when, "스킬 기록 수상함. 소요시간이 ",
                         FloatText(d)));
    return MAJOR_ODDITY;
  };
  const int score = test();
  // Must run before push_back: the list is still empty for its first line, which keeps that line
  // out of the partner map just as the scan leaves out entry 0.
  if (!list.empty()) partners[line.who] = p;
  list.push_back(p);
  return score;
}

// Finds the last line that belongs to the moment of death, then replays the unit's hits and heals
// up to it. The death is plausible when the HP ends at 0 or below.
int BattleInspector::DeathTest(Pass& pass, size_t p) {
  const Line& line = pass.lines[p];
  const int32_t who = line.who;
  UnitStaticData* unit = GetUnitData(who);
  if (!unit) return PERFECT_ODDITY;
  if (!unit->FieldStat || !unit->RuntimeStat) {
    Report(NameLine(p, pass.log[p]) + ": a death before the unit's level");
    return PERFECT_ODDITY;
  }
  const size_t count = pass.lines.size();
  auto unreadableClock = [&](size_t at) {
    Report(NameLine(at, pass.log[at]) + ": the clock is not a number");
    return PERFECT_ODDITY;
  };

  // The lines recorded at the same clock after the "Dead" line (its killing hit) count too.
  size_t last = p;
  if (lookup_ == Lookup::indexed) {
    if (pass.runEnds.empty()) {
      pass.runEnds.resize(count);
      // Walks backwards because an entry takes over the finished result of the next one. With
      // clocks 1, 2, 2, 3, position 1 inherits the end 2 from position 2, while position 0 ends at
      // itself.
      for (size_t q = count; q-- > 0;) {
        Pass::RunEnd& run = pass.runEnds[q];
        run.end = q;
        // The last line has no successor to compare with, so its own clock is not needed.
        if (q + 1 == count) continue;
        if (!pass.lines[q].when) {
          run.unreadable = q;
        } else if (!pass.lines[q + 1].when) {
          run.unreadable = q + 1;
        } else if (*pass.lines[q + 1].when <= *pass.lines[q].when) {
          run = pass.runEnds[q + 1];
        }
      }
    }
    const Pass::RunEnd& run = pass.runEnds[p];
    if (run.unreadable) return unreadableClock(*run.unreadable);
    last = run.end;
  } else {
    // The same walk without the table: it goes on while the next clock is not later and fails at
    // the first unreadable clock it needs.
    while (last + 1 < count) {
      if (!pass.lines[last].when) return unreadableClock(last);
      if (!pass.lines[last + 1].when) return unreadableClock(last + 1);
      if (!(*pass.lines[last + 1].when <= *pass.lines[last].when)) break;
      ++last;
    }
  }

  // Replays the unit's HP from its level stat without chips, heals capped at its stat with chips.
  BattleNumber& hp = unit->FieldStat->Hp;
  const BattleNumber cap = unit->RuntimeStat->Hp;
  pass.trace.clear();
  // An empty result means go on. A returned score, even 0, ends the replay, because the callers
  // test whether the optional holds a value.
  auto step = [&](size_t at) -> std::optional<int> {  // a score ends the replay
    const Line& l = pass.lines[at];
    switch (l.word) {
      case Word::hit:
      case Word::heal: {
        std::optional<int64_t> amount = ReadNumber<int64_t>(l.argument);
        if (!amount) {
          Report(NameLine(at, pass.log[at]) + ": the amount is not a number");
          return PERFECT_ODDITY;
        }
        if (l.word == Word::hit) {
          hp = Subtract(hp, *amount);
          pass.trace.push_back(hp);
          if (hp == 0) return 0;
        } else {
          // With 80 HP and a cap of 100, a heal of 50 gives 100, not 130.
          hp = std::min(AddBattleNumbers(hp, *amount), cap);
          pass.trace.push_back(hp);
        }
        return std::nullopt;
      }
      case Word::summonerDead:
      case Word::selfDestruct:
        // These deaths need no damage, so the HP is set to 0 outright and the final test accepts
        // the death.
        hp = 0;
        pass.trace.push_back(hp);
        return 0;
      default: return std::nullopt;
    }
  };
  std::optional<int> stopped;
  if (lookup_ == Lookup::indexed) {
    for (size_t at : pass.positions[who]) {
      // Positions are stored in ascending order, so the first one past `last` ends the walk.
      if (at > last) break;
      if ((stopped = step(at))) break;
    }
  } else {
    for (size_t at = 0; at <= last; ++at) {
      if (pass.lines[at].who != who) continue;
      if ((stopped = step(at))) break;
    }
  }
  // An unreadable amount outranks the HP result and was already reported; a stop with 0 falls
  // through to the test below.
  if (stopped && *stopped == PERFECT_ODDITY) return PERFECT_ODDITY;
  if (hp <= 0) return 0;
  std::string message = engine::Str(who, " 아직 죽을 떄 아님");
  // Lists the HP after each replayed step, so the report shows how the unit came to be still
  // alive.
  for (BattleNumber value : pass.trace) message += engine::Str(" ", value);
  Report(message);
  return MAJOR_ODDITY;
}

// ---- ObeliskInspector

int ObeliskInspector::Inspect(const BattleLog* battleLog, std::vector<Chip> chipsInInventory) {
  // Begin resets the shared state but not this pointer, so it is cleared here, before any early
  // return.
  obelisk = nullptr;
  if (!Begin(battleLog, std::move(chipsInInventory))) return PERFECT_ODDITY;
  const auto& floors = tables_ ? tables_->obelisks : obelisks;
  auto it = floors.find(this->battleLog->clearedStageName);
  // There is no arena exception here: a name without a floor record fails before the lines are
  // read.
  if (it == floors.end()) return PERFECT_ODDITY;
  obelisk = &it->second;
  const int64_t sum = LinePass();
  // Follows the line pass for the same reason as the stage test: the enemy table is filled there.
  for (const auto& [key, level] : obelisk->EnemyUnits)
    if (RequireEnemy(key)) return PERFECT_ODDITY;
  if (DurationTest()) return PERFECT_ODDITY;
  return Clamp(sum);
}

}  // namespace Vestrel::Common::Logics::Battle
