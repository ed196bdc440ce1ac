#include "battle/flow/BattleLogger.h"

engine::Event<int32_t, const std::string&> BattleLogger::logEvent;
