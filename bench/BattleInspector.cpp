// The battle-log checker on a 20,000-line story log of five maids against waves of ten enemies
// (goal: scoring it takes at most twice as long as nlohmann::json::parse of the log's text, which
// the server does before it scores). The plain scan, which walks the log back line by line as the
// rules are written, is measured beside the per-id index for comparison.

#include "data/logics/battle/BattleInspector.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/assets/JsonRecords.h"

namespace {

using namespace Vestrel::Common::Logics::Battle;
namespace StaticData = Vestrel::Common::StaticData;

constexpr size_t LINES = 20000;

const InspectorTables& Tables() {
  static const InspectorTables tables = [] {
    InspectorTables t;
    auto unit = [&](const char* name, int64_t hp, float skillCooldown) {
      StaticData::UnitStaticData u;
      u.UnitType = std::string(name) + "_NAME";
      u.InitialStat = StaticData::StatStaticData{.Hp = hp, .AttackPower = 100, .IncrementalHP = 20};
      u.BaseNormalAttackCooldown = 1;
      u.ActiveSkillCooldownTime = skillCooldown;
      t.units[name] = u;
    };
    unit("MAID_ROVEZOD", 5000, 10);
    unit("NURSE_SYRINGE", 800, 0);
    unit("BOSS_N1", 100000, 0);
    StaticData::StageStaticData stage;
    stage.Phases = {{0, 10, {"NURSE_SYRINGE_NAME"}}, {30, 10, {"BOSS_N1_NAME"}}};
    t.stages["1-1"] = stage;
    StaticData::ChipStaticData hp;
    hp.ItemType = "CHIP_CUPS_2";
    hp.Constant = 30;
    StaticData::ChipStaticData devil = hp;
    devil.ItemType = "CHIP_DEVIL";
    devil.AffectedStatType = StaticData::AffectedStatTypeEnum::devil;
    t.chips = {{"CHIP_CUPS_2", hp}, {"CHIP_DEVIL", devil}};
    return t;
  }();
  return tables;
}

const std::vector<Chip> CHIPS = {{.id = 11, .type = "CHIP_CUPS_2"},
                                 {.id = 12, .type = "CHIP_DEVIL"}};

// A fair story log: the maids' lines, then waves in which every enemy takes hits from the maids
// until it dies, among buffs, dodges and crowd control, with a skill now and then.
BattleLog MakeLog() {
  std::mt19937 random(24);
  BattleLog log;
  log.clearedStageName = "1-1";
  auto& lines = log.characterLogs;
  float clock = 0;
  auto add = [&](int32_t who, std::string what) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", clock);
    lines.push_back({who, std::move(what), when});
  };
  for (int32_t maid = -1; maid >= -5; --maid) {
    add(maid, "MyUnitBirth MAID_ROVEZOD_NAME");
    add(maid, "SetLevel 50");
    add(maid, "Chip 11");
    add(maid, "Chip 12");
  }
  float lastSkill = 0;
  int32_t next = -100;
  while (lines.size() < LINES) {
    const bool boss = lines.size() > LINES * 9 / 10;
    for (int k = 0; k < 10 && lines.size() < LINES; ++k) {
      const int32_t enemy = next--;
      add(enemy, boss ? "EnemyUnitBirth BOSS_N1_NAME" : "EnemyUnitBirth NURSE_SYRINGE_NAME");
      add(enemy, "SetLevel 10");
      const int64_t hp = boss ? 100180 : 980;
      int64_t dealt = 0;
      while (dealt < hp) {
        clock += 0.05f;
        const int32_t maid = -1 - static_cast<int32_t>(random() % 5);
        const int64_t damage = 50 + random() % 100;
        switch (random() % 8) {
          case 0: add(enemy, "Dodge By " + std::to_string(maid)); break;
          case 1: add(maid, "Buff On Placebo"); break;
          case 2: add(maid, "Hit 20 By " + std::to_string(enemy) + " False"); break;
          case 3: add(maid, "Heal 20"); break;
          case 4: add(enemy, "CC By " + std::to_string(maid)); break;
          default:
            if (dealt + damage >= hp) break;
            dealt += damage;
            add(enemy, "Hit " + std::to_string(damage) + " By " + std::to_string(maid) + " True");
        }
        if (dealt + 150 >= hp) {
          add(enemy, "Dead");
          add(enemy,
              "Hit " + std::to_string(hp - dealt) + " By " + std::to_string(maid) + " False");
          dealt = hp;
        }
        if (clock - lastSkill > 10.5f) {
          add(maid, "Skill");
          lastSkill = clock;
        }
      }
    }
  }
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", clock);
  log.elapsedTime = elapsed;
  return log;
}

void BM_ParseLogText(benchmark::State& state) {
  const std::string text = engine::ToJson(MakeLog());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(LINES));
}
BENCHMARK(BM_ParseLogText)->Unit(benchmark::kMillisecond);

void Inspect(benchmark::State& state, BattleInspector::Lookup lookup) {
  const BattleLog log = MakeLog();
  int score = 0;
  for (auto _ : state) {
    BattleInspector inspector(Tables(), {});
    inspector.SetLookup(lookup);
    score = inspector.Inspect(&log, CHIPS);
    benchmark::DoNotOptimize(score);
  }
  state.counters["score"] = score;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.characterLogs.size()));
}

void BM_InspectIndexed(benchmark::State& state) {
  Inspect(state, BattleInspector::Lookup::indexed);
}
BENCHMARK(BM_InspectIndexed)->Unit(benchmark::kMillisecond);

void BM_InspectPlainScan(benchmark::State& state) {
  Inspect(state, BattleInspector::Lookup::plainScan);
}
BENCHMARK(BM_InspectPlainScan)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
