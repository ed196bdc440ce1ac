#pragma once
// The battle log: one line per unit action, recorded with the battle clock. The checker scores
// it, the result screens send it whole inside the end calls, and the logger also keeps it as a
// file. Written and read as JSON by its member names; shared with the server's checker.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DateTime.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::Logics::Battle {

// One line: `who` is the writer's instance id (or the zone code 77777), `what` a line word and
// its arguments separated by single blanks, `when` the battle clock with two decimals ("12.30").
struct LogElement {
  VESTREL_RECORD(LogElement)

  int32_t who = 0;
  std::string what;
  std::string when;

  bool operator==(const LogElement&) const = default;
};

struct BattleLog {
  VESTREL_RECORD(BattleLog)

  engine::DateTime battleFinishTime;
  std::string elapsedTime;  // two decimals
  std::string clearedStageName;
  std::vector<LogElement> characterLogs;  // in the order recorded

  bool operator==(const BattleLog&) const = default;
};

}  // namespace Vestrel::Common::Logics::Battle
