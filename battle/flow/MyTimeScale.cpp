#include "battle/flow/MyTimeScale.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"

namespace Vestrel {

float MyTimeScale::unpausedTimeScale = 1.0f;
bool BattlePause::pauseOn = false;

VESTREL_ENGINE_STATE(MyTimeScale::unpausedTimeScale, BattlePause::pauseOn);

void BattlePause::SetPauseOn(bool on) {
  pauseOn = on;
  engine::Time::SetTimeScale(on ? 0.0f : MyTimeScale::unpausedTimeScale);
}

}  // namespace Vestrel
