#pragma once
// MyDispatches: the dispatch missions that are running, built from the snapshot and changed by
// the dispatch screen after the server confirmed a start or a reward. A mission's length is read
// from its compiled-in static record ("TextAssets/JSON ScriptableObjects/Dispatches/<key>") on
// every question, on the server clock (MyInfo::NowTime). Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Models.h"
#include "engine/assets/TimeSpan.h"

namespace Vestrel::Client {

class MyDispatches {
 public:
  static constexpr const char* DISPATCH_RECORDS = "TextAssets/JSON ScriptableObjects/Dispatches/";

  explicit MyDispatches(const std::vector<Models::Dispatch>& dispatches) : dispatches(dispatches) {}

  std::vector<Models::Dispatch> dispatches;

  // Whether some running mission has run strictly longer than its length. A mission without a
  // readable static record is logged and counts as not complete.
  bool ThereIsACompletedDispatch() const;
  // NowTime - start of the first running mission of that key; zero (and !exists) when none.
  engine::TimeSpan ElapsedTimeLength(std::string_view dispatchName, bool& exists) const;
  // Unit keys of the dispatched maids (an id of no owned maid gives an absent entry).
  std::vector<std::optional<std::string>> GetOccupiedMaids() const;
  std::vector<std::optional<std::string>> GetOccupiedMaids(std::string_view dispatchName) const;
  // Records a start confirmed by the server: id 0 and the local start time until the next
  // snapshot brings the server's record.
  void DispatchStarted(std::string_view dispatchName, const std::vector<int64_t>& maidIds);
  // Removes the first running mission of that key; the error box when none runs.
  void DispatchFinished(std::string_view dispatchName);
  int64_t GetDispatchID(std::string_view dispatchName) const;  // -1 when not running

  // The mission's length in seconds from its static record, or nothing.
  static std::optional<float> TimeLength(std::string_view dispatchName);
};

}  // namespace Vestrel::Client
