#pragma once
// What the battle-log fuzz target does with one input, shared with the test that replays its seed
// corpus (tests/data/battle/BattleLogCorpusTest.cpp). The input is the text of a battle log as a
// client sends it to the server; it is scored by the story and the obelisk checker, each with the
// per-id index and with the plain scan, over small tables that cover every chip effect. Nothing
// may crash, hang or leak, and the two lookups must agree, whatever the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/Log.h"

namespace Vestrel::Common::Logics::Battle::fuzz {

// The tables of the fixture logs (tests/fixtures/battle/tables.json), and one chip "CHIP_T<n>" of
// every effect n (0 to 17, and 18, which has none).
inline const InspectorTables& FuzzTables() {
  static const InspectorTables tables = [] {
    InspectorTables t;
    auto unit = [&](const char* name, StaticData::StatStaticData stat, float attackCooldown,
                    float skillCooldown) {
      StaticData::UnitStaticData u;
      u.UnitType = std::string(name) + "_NAME";
      u.InitialStat = stat;
      u.Speed = 1.5f;
      u.SplashRadius = 1;
      u.BaseNormalAttackCooldown = attackCooldown;
      u.ActiveSkillCooldownTime = skillCooldown;
      t.units[name] = u;
    };
    unit("MAID_ROVEZOD",
         {.Hp = 1000,
          .AttackRange = 2,
          .AttackPower = 200,
          .MagicAttackPower = 50,
          .Defense = 40,
          .MagicDefense = 30,
          .Dexterity = 100,
          .Agility = 100,
          .IncrementalHP = 12.5f},
         1, 10);
    unit("SUMMON_CAT", {.Hp = 100, .AttackPower = 20, .Agility = 500}, 4, 0);
    unit("NURSE_SYRINGE", {.Hp = 300, .AttackPower = 30, .IncrementalHP = 10}, 0, 0);
    unit("BOSS_N1", {.Hp = 2000, .AttackPower = 80}, 0, 0);
    t.units["NURSE_HOLLOW"].UnitType = "NURSE_HOLLOW_NAME";  // a record without a stat
    StaticData::StageStaticData stage;
    stage.Phases = {{0, 1, {"NURSE_SYRINGE_NAME"}},
                    {30, 1, {"NURSE_SYRINGE_NAME", "BOSS_N1_NAME"}}};
    t.stages["1-1"] = stage;
    t.obelisks["OF_1_0"].EnemyUnits = {{"NURSE_SYRINGE_NAME", 5}};
    auto chip = [&](const std::string& key, int32_t type, int32_t constant, int32_t coefficient) {
      StaticData::ChipStaticData c;
      c.ItemType = key;
      c.AffectedStatType = static_cast<StaticData::AffectedStatTypeEnum>(type);
      c.Constant = constant;
      c.Coefficient = coefficient;
      t.chips[key] = c;
    };
    chip("CHIP_CUPS_2", 0, 30, 0);
    chip("CHIP_DEVIL", 9, 30, 0);
    for (int32_t n = 0; n <= 18; ++n) chip("CHIP_T" + std::to_string(n), n, 5 + n, 3);
    return t;
  }();
  return tables;
}

// The fixture inventory (ids 11 to 13) and chip n of every effect under id n.
inline const std::vector<Chip>& FuzzChips() {
  static const std::vector<Chip> chips = [] {
    std::vector<Chip> list = {{.id = 11, .isEquipped = true, .type = "CHIP_CUPS_2"},
                              {.id = 12, .upgradeCount = 2, .type = "CHIP_DEVIL"},
                              {.id = 13, .type = "CHIP_WANDS_9"}};
    for (uint32_t n = 0; n <= 18; ++n)
      list.push_back({.id = n, .upgradeCount = n, .type = "CHIP_T" + std::to_string(n)});
    return list;
  }();
  return chips;
}

// The story checker's score of the input, or -1 when the input is no battle log.
inline int ExerciseBattleLog(const uint8_t* data, size_t size) {
  static const bool silenced =
      (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
  (void)silenced;
  engine::Result<BattleLog> log = engine::FromJson<BattleLog>(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz battle log");
  if (!log) return -1;
  int storyScore = 0;
  for (bool obelisk : {false, true}) {
    int scores[2] = {};
    std::vector<std::string> messages[2];
    for (int plain = 0; plain < 2; ++plain) {
      auto sink = [&](std::string_view message) { messages[plain].emplace_back(message); };
      BattleInspector story(FuzzTables(), sink);
      ObeliskInspector floor(FuzzTables(), sink);
      BattleInspector& inspector = obelisk ? floor : story;
      inspector.SetLookup(plain ? BattleInspector::Lookup::plainScan
                                : BattleInspector::Lookup::indexed);
      scores[plain] = inspector.Inspect(&log.value(), FuzzChips());
    }
    // The index must never change a score or a message.
    if (scores[0] != scores[1] || messages[0] != messages[1]) __builtin_trap();
    if (!obelisk) storyScore = scores[0];
  }
  return storyScore;
}

}  // namespace Vestrel::Common::Logics::Battle::fuzz
