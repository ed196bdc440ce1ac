/*
 * Registers the members of one log line and of the whole log by name; these strings are the keys
 * the JSON form uses, so they must match on both sides.
 */
#include "battle/flow/BattleLog.h"

namespace Vestrel::Common::Logics::Battle {

VESTREL_TYPE(LogElement) {
  type.Field("who", &LogElement::who);
  type.Field("what", &LogElement::what);
  type.Field("when", &LogElement::when);
}

VESTREL_TYPE(BattleLog) {
  type.Field("battleFinishTime", &BattleLog::battleFinishTime);
  type.Field("elapsedTime", &BattleLog::elapsedTime);
  type.Field("clearedStageName", &BattleLog::clearedStageName);
  type.Field("characterLogs", &BattleLog::characterLogs);
}

}  // namespace Vestrel::Common::Logics::Battle
