/*
 * Adds up frame time while playing and, unless looping, hides the object through Stop once the
 * duration is reached.
 */
#include "engine/render/EffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

VESTREL_TYPE(EffectPlayer) {
  type.Field("duration", &EffectPlayer::duration_);
  type.Field("loop", &EffectPlayer::loop_);
  type.Field("useUnscaledTime", &EffectPlayer::useUnscaledTime_);
}

void EffectPlayer::Play() {
  elapsed_ = 0;
  playing_ = true;
}

void EffectPlayer::Stop() {
  playing_ = false;
  if (gameObject()) gameObject()->SetActive(false);
}

void EffectPlayer::Update() {
  if (!playing_) return;
  elapsed_ += useUnscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Reaching the duration exactly ends the effect, so a duration of 0 ends at the first Update.
  if (loop_ || elapsed_ < duration_) return;
  Stop();
}

}  // namespace engine
