/*
 * Draws a clip anew on each enable, so successive sounds may differ or repeat.
 */
#include "client/ui/PlayRandomSoundEffect.h"

#include "engine/core/Random.h"

namespace Vestrel {

void PlayRandomSoundEffect::OnEnable() {
  engine::AudioSource* source = audioSource.Get();
  // The draw needs a non-empty list: its upper bound is excluded, giving 0 to size - 1.
  if (!source || audioClip.empty()) return;
  int index = engine::Random::Range(0, static_cast<int>(audioClip.size()));
  source->PlayOneShot(audioClip[static_cast<size_t>(index)]);
}

VESTREL_TYPE(PlayRandomSoundEffect) {
  type.Field("audioSource", &PlayRandomSoundEffect::audioSource);
  type.Field("audioClip", &PlayRandomSoundEffect::audioClip);
}

}  // namespace Vestrel
