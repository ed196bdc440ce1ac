#pragma once
// The battle-log checker over a test fight's log (the maids' and the enemies' scripted fights):
// the unit records from the compiled-in static data, the log scored as an arena log (the fight
// follows no stage), and the checker's own lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/flow/BattleLog.h"
#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "tests/battle/framework/BattleTestWorld.h"

namespace FightChecker {

using Vestrel::Common::Logics::Battle::BattleInspector;

inline void FillUnitRecords() {
  BattleInspector::units.clear();
  engine::Result<std::vector<engine::TextAsset*>> texts =
      engine::Resources::LoadAll<engine::TextAsset>("TextAssets/JSON ScriptableObjects/Units");
  ASSERT_TRUE(texts.ok()) << texts.errorMessage();
  for (const engine::TextAsset* text : texts.value()) {
    engine::Result<BattleInspector::UnitStaticData> record =
        engine::FromJson<BattleInspector::UnitStaticData>(text->text(), text->name());
    ASSERT_TRUE(record.ok()) << record.errorMessage();
    BattleInspector::units.insert_or_assign(text->name(), record.value());
  }
}

inline void Reset() {
  BattleInspector::log = nullptr;
  BattleInspector::units.clear();
}

struct Verdict {
  int score = 0;
  std::vector<std::string> lines;
};

inline Verdict Score(const std::vector<LogLine>& log, const std::vector<float>& times) {
  Verdict verdict;
  BattleInspector::log = [&verdict](std::string_view text) { verdict.lines.emplace_back(text); };
  Vestrel::Common::Logics::Battle::BattleLog record;
  record.clearedStageName = "PVP";
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", times.empty() ? 0.0f : times.back());
  record.elapsedTime = elapsed;
  for (size_t i = 0; i < log.size(); ++i) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", times[i]);
    record.characterLogs.push_back({log[i].who, log[i].what, when});
  }
  BattleInspector inspector;
  verdict.score = inspector.Inspect(&record, {});
  BattleInspector::log = nullptr;
  return verdict;
}

}  // namespace FightChecker
