/*
 * Fills four in-memory dictionaries from folders of JSON record files. Load passes one folder at a
 * time to the LoadFolder template, which turns each regular file into a record and stores it under
 * its path. A single Failures object goes through all four calls and decides the result. Nothing
 * is cleared first: a second Load adds to or replaces what is there, and entries whose files are
 * gone stay.
 */
#include "data/staticdata/StaticGameData.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/JsonRecords.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

std::map<std::string, Common::StaticData::ChipStaticData> StaticGameData::chips;
std::map<std::string, Common::StaticData::StageStaticData> StaticGameData::stages;
std::map<std::string, Common::StaticData::UnitStaticData> StaticGameData::units;
std::map<std::string, Common::StaticData::QuestStaticData> StaticGameData::quests;
// The records belong to the engine: its teardown empties them.
VESTREL_ENGINE_STATE(StaticGameData::chips, StaticGameData::stages, StaticGameData::units,
                     StaticGameData::quests);

namespace {

namespace fs = std::filesystem;

// Remembers the first failure of a load while every failure goes to the log.
struct Failures {
  std::optional<engine::Error> first;
  void Add(std::string message) {
    // Logged before the next line, which may move the text out of message.
    engine::Log::Error(message);
    if (!first) first = engine::Error{std::move(message)};
  }
};

template <typename Record>
void LoadFolder(const std::string& folder, std::map<std::string, Record>& into,
                Failures& failures) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) {
    failures.Add(
        engine::Str("static data: cannot read the folder \"", folder, "\": ", ec.message()));
    return;
  }
  for (const fs::directory_entry& entry : it) {
    // Subfolders are not entered, and an entry whose type cannot be read counts as not regular, so
    // it is passed over without a failure.
    if (!entry.is_regular_file(ec)) continue;
    const std::string path = entry.path().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open leaves `in` failed here. An empty file does not: it sets the fail
    // state of `text` only, and its empty string goes on to the parser.
    if (!in) {
      failures.Add(engine::Str("static data: cannot read \"", path, "\""));
      continue;
    }
    engine::Result<Record> record = engine::FromJson<Record>(text.str(), path);
    if (!record) {
      failures.Add(engine::Str("static data: ", record.errorMessage()));
      continue;
    }
    into.insert_or_assign(path, std::move(record.value()));
  }
}

}  // namespace

engine::Result<void> StaticGameData::Load(std::string_view root) {
  const std::string base = std::string(root) + "/JSON ScriptableObjects";
  Failures failures;
  LoadFolder(base + "/Items/Chips/", chips, failures);
  LoadFolder(base + "/Stages/", stages, failures);
  LoadFolder(base + "/Units/", units, failures);
  LoadFolder(base + "/Quests", quests, failures);
  if (failures.first) return *failures.first;
  return engine::Ok();
}

}  // namespace Vestrel::Client
