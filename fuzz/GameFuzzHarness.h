#pragma once
// What the game's fuzz targets do with one input, shared with the test that replays their seed
// corpora (tests/fuzz/GameFuzzCorpusTest.cpp).
//
// - ExerciseWireRecords: the input is a server reply. Read it as each record the client decodes
//   replies into; a record that reads must write and read back to the same text.
// - ExerciseTranslationTable: the input is a translation table. Read every language column and
//   the key list; the entries must keep the format's promises (unique, non-empty keys; no escape
//   left in a text).
// Neither may crash, hang or leak, whatever the input. Both return a count of what read, and set
// `broken` when a promise does not hold (the fuzz targets abort then).

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ArenaController.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/CouponController.h"
#include "client/net/controllers/DispatchController.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/ItemController.h"
#include "client/net/controllers/MailController.h"
#include "client/net/controllers/MansionController.h"
#include "client/net/controllers/ObeliskController.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/UserController.h"
#include "client/ui/TranslationTable.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/Log.h"

namespace gamefuzz {

inline void SilenceLog() {
  static const bool silenced =
      (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
  (void)silenced;
}

// Reads `text` as a T; when it reads, writes it and reads that back, which must give the same
// text again. Returns whether the input read.
template <typename T>
bool ReadsAndRoundTrips(std::string_view text, bool& broken) {
  engine::Result<T> record = engine::FromJson<T>(text, "fuzz reply");
  if (!record) return false;
  const std::string written = engine::ToJson(record.value());
  engine::Result<T> again = engine::FromJson<T>(written, "fuzz reply written back");
  if (!again || engine::ToJson(again.value()) != written) broken = true;
  return true;
}

inline size_t ExerciseWireRecords(const uint8_t* data, size_t size, bool& broken) {
  using namespace Vestrel::Client::Controllers;
  using namespace Vestrel::Client::Models;
  SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool read[] = {
      ReadsAndRoundTrips<RequestTokenResult>(text, broken),
      ReadsAndRoundTrips<GameController::Total>(text, broken),
      ReadsAndRoundTrips<GameController::GachaNotiResult>(text, broken),
      ReadsAndRoundTrips<std::vector<Vestrel::Chip>>(text, broken),
      ReadsAndRoundTrips<Possessions::Item>(text, broken),
      ReadsAndRoundTrips<Possessions::Skin>(text, broken),
      ReadsAndRoundTrips<ItemController::OpenPackageResult>(text, broken),
      ReadsAndRoundTrips<QuestController::QuestReward>(text, broken),
      ReadsAndRoundTrips<std::vector<DispatchController::DispatchReward>>(text, broken),
      ReadsAndRoundTrips<std::vector<Mail>>(text, broken),
      ReadsAndRoundTrips<MailController::RewardMailResult>(text, broken),
      ReadsAndRoundTrips<CouponController::RewardCouponResult>(text, broken),
      ReadsAndRoundTrips<Mansion::Room>(text, broken),
      ReadsAndRoundTrips<MansionController::PlaceFurnitureResult>(text, broken),
      ReadsAndRoundTrips<BattleController::BattleResult>(text, broken),
      ReadsAndRoundTrips<ObeliskController::ObeliskResult>(text, broken),
      ReadsAndRoundTrips<ArenaController::StartResult>(text, broken),
      ReadsAndRoundTrips<ArenaController::EndResult>(text, broken),
      ReadsAndRoundTrips<std::vector<User>>(text, broken),
      ReadsAndRoundTrips<int64_t>(text, broken),
  };
  size_t count = 0;
  for (bool r : read) count += r;
  return count;
}

inline size_t ExerciseTranslationTable(const uint8_t* data, size_t size, bool& broken) {
  SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t entries = 0;
  for (int column = 0; column <= 4; ++column) {
    Vestrel::TranslationTable::Parsed parsed = Vestrel::TranslationTable::Parse(text, column);
    std::set<std::string_view> keys;
    for (const auto& [key, value] : parsed.entries) {
      if (key.empty() || !keys.insert(key).second) broken = true;
      if (key.find("\\n") != std::string::npos || value.find("\\n") != std::string::npos)
        broken = true;
    }
    for (const Vestrel::TranslationTable::Problem& problem : parsed.problems)
      if (problem.line < 2 || problem.message.empty()) broken = true;
    entries += parsed.entries.size();
  }
  (void)Vestrel::TranslationTable::Keys(text);
  return entries;
}

}  // namespace gamefuzz
