#include "battle/flow/BattleLogger.h"

#include "engine/core/EngineContext.h"

namespace Vestrel {

engine::Event<int32_t, const std::string&> BattleLogger::logEvent;

VESTREL_ENGINE_STATE(BattleLogger::logEvent);

}  // namespace Vestrel
