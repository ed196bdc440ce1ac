#pragma once
// The checker's fixture data (tests/fixtures/battle): the static-data tables, the player's chips
// and the small battle logs, shared by the checker's tests and the stand-in server's.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/JsonRecords.h"

namespace Vestrel::Common::Logics::Battle::fixtures {

inline std::string ReadBattleFixture(const std::string& name) {
  std::ifstream in(std::string(VESTREL_FIXTURES_DIR) + "/battle/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tables of tables.json and the chips of its inventory (ids 11 to 13).
struct InspectorFixture {
  InspectorTables tables;
  std::vector<Chip> inventory;
};

template <typename Record>
void ReadFixtureTable(const engine::Json& object, std::unordered_map<std::string, Record>& table) {
  for (const auto& [key, value] : object.items()) {
    engine::Result<Record> record = engine::FromJsonValue<Record>(value, key);
    EXPECT_TRUE(record.ok()) << record.errorMessage();
    if (record.ok()) table.emplace(key, std::move(record.value()));
  }
}

inline const InspectorFixture& FixtureTables() {
  static const InspectorFixture fixture = [] {
    InspectorFixture f;
    engine::Json json = engine::Json::parse(ReadBattleFixture("tables.json"));
    ReadFixtureTable(json["units"], f.tables.units);
    ReadFixtureTable(json["stages"], f.tables.stages);
    ReadFixtureTable(json["chips"], f.tables.chips);
    ReadFixtureTable(json["obelisks"], f.tables.obelisks);
    f.inventory = engine::FromJsonValue<std::vector<Chip>>(json["inventory"]).value();
    return f;
  }();
  return fixture;
}

inline BattleLog LoadBattleLog(const std::string& name) {
  engine::Result<BattleLog> log = engine::FromJson<BattleLog>(ReadBattleFixture(name), name);
  EXPECT_TRUE(log.ok()) << log.errorMessage();
  return log.ok() ? log.value() : BattleLog{};
}

}  // namespace Vestrel::Common::Logics::Battle::fixtures
