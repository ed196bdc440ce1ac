/*
 * Keeps the game speed and the pause flag as static state. RestoreStoredSpeed fills the speeds
 * from a preference, and SetPauseOn reads unpausedTimeScale on resuming, so the restore belongs
 * before the first resume.
 */
#include "battle/flow/MyTimeScale.h"

#include <charconv>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

float MyTimeScale::unpausedTimeScale = 1.0f;
float MyTimeScale::battleSpeed = 1.0f;
bool BattlePause::pauseOn = false;

VESTREL_ENGINE_STATE(MyTimeScale::unpausedTimeScale, MyTimeScale::battleSpeed,
                     BattlePause::pauseOn);

std::optional<float> MyTimeScale::RestoreStoredSpeed(std::string_view key) {
  engine::Preferences& preferences = engine::Preferences::Shared();
  if (!preferences.HasKey(key)) {
    preferences.SetFloat(key, 1.0f);
    unpausedTimeScale = 1.0f;
    battleSpeed = 1.0f;
    engine::Time::SetTimeScale(1.0f);
    return std::nullopt;
  }
  // A value stored as another kind reads as 0: wrong as well.
  const float stored = preferences.GetFloat(key, 0.0f);
  unpausedTimeScale = stored;
  // Exact comparison works here because 1 and 2 have exact float values. A stored 1.5 is returned
  // and battleSpeed keeps its former value.
  if (stored != 1.0f && stored != 2.0f) return stored;
  battleSpeed = stored;
  engine::Time::SetTimeScale(stored);
  return std::nullopt;
}

std::string MyTimeScale::Text(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so `end` bounds the string; on an error the text is
  // empty.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

void BattlePause::SetPauseOn(bool on) {
  pauseOn = on;
  engine::Time::SetTimeScale(on ? 0.0f : MyTimeScale::unpausedTimeScale);
}

}  // namespace Vestrel
