#pragma once
// The battle-log checker, shared with the server: it rebuilds every unit of a battle log from its
// birth, level and chip lines and scores the lines a fair battle cannot produce. 0 is a clean log,
// MAJOR_ODDITY (5) each suspicious line, PERFECT_ODDITY (100) a log that cannot be true; the client
// calls a log valid below 50. The server scores the same log with the same rules, so the rules are
// kept exactly, blind spots included (see Inspect).
//
//   BattleInspector inspector;  // the process-wide tables and sink
//   int score = inspector.Inspect(&log, chips);
//
// The static-data tables are process-wide: the data catalogue clears and refills them at the end
// of every load (LoadedData.h); between loads they are read only. A checker object serves one
// inspection (Inspect may be called again; it starts over) and reads the tables it was made with;
// the stand-in server, which scores on its own threads, makes its checkers over a copy of its own.
//
// Bad input never throws or crashes: whatever a log holds, Inspect returns a score. A number the
// rules must read and cannot (a clock text, a level, a chip id, an amount), a unit key of one part,
// a "Chip", "Attack" or "Dead" line before its unit's "SetLevel" line and a second birth line for
// an id each score 100 with a message naming the line. Products and sums saturate at the 64-bit
// limits.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/flow/BattleLog.h"
#include "data/logics/battle/Chip.h"
#include "data/staticdata/ItemStaticData.h"
#include "data/staticdata/ObeliskFloorStaticData.h"
#include "data/staticdata/StageStaticData.h"
#include "data/staticdata/UnitStaticData.h"

namespace Vestrel::Common::Logics::Battle {

// The static data an inspection reads, as one value: what a caller that keeps its own copy of the
// process-wide tables holds (the stand-in server does).
struct InspectorTables {
  std::unordered_map<std::string, StaticData::UnitStaticData> units;
  std::unordered_map<std::string, StaticData::StageStaticData> stages;
  std::unordered_map<std::string, StaticData::ChipStaticData> chips;
  std::unordered_map<std::string, StaticData::ObeliskFloorStaticData> obelisks;

  // A copy of the process-wide tables as they are now.
  static InspectorTables Current();
};

class BattleInspector {
 public:
  using UnitStaticData = StaticData::UnitStaticData;
  using StageStaticData = StaticData::StageStaticData;
  using ChipStaticData = StaticData::ChipStaticData;
  using Sink = std::function<void(std::string_view)>;

  static constexpr int PERFECT_ODDITY = 100;
  static constexpr int MAJOR_ODDITY = 5;

  // Unit asset name (the first two parts of the unit key, "MAID_ROVEZOD") -> unit record.
  static std::unordered_map<std::string, UnitStaticData> units;
  // Stage asset name ("1-1") -> stage record.
  static std::unordered_map<std::string, StageStaticData> stages;
  // Chip key -> chip record.
  static std::unordered_map<std::string, ChipStaticData> chips;
  // Where the checker reports what it finds; empty (nothing reported) until the catalogue points
  // it at the debug log.
  static std::function<void(std::string_view)> log;

  // How the tests find earlier lines. `indexed` keeps per-id lists of positions; `plainScan`
  // walks the log back line by line as the rules are written. Both give the same scores and
  // messages; the plain scan is kept as the reference the index is tested against.
  enum class Lookup { indexed, plainScan };

  // The units rebuilt from one log: instance id -> unit, in the order of their birth lines.
  class UnitTable {
   public:
    UnitStaticData* Find(int32_t instanceId);
    const UnitStaticData* Find(int32_t instanceId) const;
    // False (and nothing added) when the id is already in the table.
    bool Add(int32_t instanceId, UnitStaticData unit);
    void Clear();
    const std::vector<std::pair<int32_t, UnitStaticData>>& entries() const { return entries_; }

   private:
    std::vector<std::pair<int32_t, UnitStaticData>> entries_;
    std::unordered_map<int32_t, size_t> index_;
  };

  // Over the process-wide tables and sink (as they are when Inspect runs).
  BattleInspector();
  // Over the caller's tables, which must outlive the checker, and a sink of its own (empty:
  // nothing reported).
  BattleInspector(const InspectorTables& tables, Sink sink);
  virtual ~BattleInspector() = default;
  BattleInspector(const BattleInspector&) = delete;
  BattleInspector& operator=(const BattleInspector&) = delete;

  void SetLookup(Lookup lookup) { lookup_ = lookup; }

  // The score of `battleLog` (null: "no log", 100) with the chips the player's maids (and in the
  // arena the opponent's) may wear. The log must outlive the checker's use of it.
  virtual int Inspect(const BattleLog* battleLog, std::vector<Chip> chipsInInventory);

  // The rebuilt unit with that id, own units first; null when there is none.
  UnitStaticData* GetUnitData(int32_t instanceId);
  // The first rebuilt unit (own units first, then enemies, each in birth order) whose UnitType
  // equals the key; null when there is none.
  UnitStaticData* GetUnitData(std::string_view unitKey);
  // BaseNormalAttackCooldown / (FieldStat.Agility / 1000 + 1) in single precision, the agility
  // read as a float as the battle units read it (not divided as an integer). The unit must have
  // its FieldStat (its "SetLevel" line).
  static float NormalAttackCooldown(const UnitStaticData& unit);
  // The first chip of the chip list with that id; null when there is none.
  const Chip* GetChip(int64_t chipId) const;

  // The lines that are collected but never scored.
  int CheckHit() const { return 0; }
  int CheckDodge() const { return 0; }
  int CheckUltimate() const { return 0; }
  int CheckBuff() const { return 0; }

  // The state of the last inspection.
  const BattleLog* battleLog = nullptr;
  std::vector<Chip> chipsInInventory;
  UnitTable myUnitKeyValuePairs;
  UnitTable enemyUnitKeyValuePairs;
  const StageStaticData* stage = nullptr;

 protected:
  // Runs the line pass over `battleLog` and returns its sum (saturated); the unit tables are
  // emptied first.
  int64_t LinePass();
  // 100 with "<key> 없음" and "엉뚱한 유닛" when no rebuilt enemy has the UnitType `key`, else 0.
  int RequireEnemy(const std::string& key);
  // 100 when the log's elapsedTime reads below 1.0 (or does not read), else 0.
  int DurationTest();
  // Starts an inspection: keeps the log and the chips; false (after the message) when there is
  // no log.
  bool Begin(const BattleLog* log, std::vector<Chip>&& chips);
  void Report(std::string_view message) const;
  static int Clamp(int64_t score);

  const std::unordered_map<std::string, UnitStaticData>& unitTable() const;
  const std::unordered_map<std::string, StageStaticData>& stageTable() const;
  const std::unordered_map<std::string, ChipStaticData>& chipTable() const;

  const InspectorTables* tables_ = nullptr;  // null: the process-wide tables
  Sink sink_;
  bool ownSink_ = false;

 private:
  struct Line;
  struct Pass;
  int Birth(Pass& pass, size_t p, bool own);
  int SetLevel(Pass& pass, size_t p);
  int ApplyChip(Pass& pass, size_t p);
  int IntervalTest(Pass& pass, size_t p, bool skill);
  int DeathTest(Pass& pass, size_t p);

  Lookup lookup_ = Lookup::indexed;
};

// The checker's variant for obelisk floors: the floor's enemies instead of a stage's waves.
class ObeliskInspector : public BattleInspector {
 public:
  using ObeliskFloorStaticData = StaticData::ObeliskFloorStaticData;

  // Floor asset name ("OF_3_0") -> floor record.
  static std::unordered_map<std::string, ObeliskFloorStaticData> obelisks;

  using BattleInspector::BattleInspector;

  int Inspect(const BattleLog* battleLog, std::vector<Chip> chipsInInventory) override;

  const ObeliskFloorStaticData* obelisk = nullptr;
};

}  // namespace Vestrel::Common::Logics::Battle
