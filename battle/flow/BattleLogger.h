#pragma once
// BattleLogger: the battle log's entry point. Every unit, buff, crowd control and area effect
// raises `logEvent` with its writer's instance id and the line's exact text; the logger of the
// running battle scene listens and records the line with its battle clock. Raising it with no
// listener writes nothing and fails nothing.
//
// The first word of each line and its blank-separated numbers are read by the log checker shared
// with the server: writers keep their texts exactly as documented where they write them.

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Vestrel {

class BattleLogger {
 public:
  // The writer of lines that belong to no unit (an area effect's "Destroyed " line). No object
  // ever has this instance id.
  static constexpr int32_t aoeCode = 77777;

  // (who, what). Process-wide: created once, never cleared; listeners bound to scene objects
  // are skipped once their object is gone.
  static engine::Event<int32_t, const std::string&> logEvent;

  // Raises logEvent.
  static void Log(int32_t who, const std::string& what) { logEvent.Invoke(who, what); }
};

}  // namespace Vestrel
