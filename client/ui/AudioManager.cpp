/*
 * Looks up the AudioSource on its own object at Awake, replacing the field's earlier value.
 */
#include "client/ui/AudioManager.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void AudioManager::Awake() {
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

VESTREL_TYPE(AudioManager) { type.Field("audioSource", &AudioManager::audioSource); }

}  // namespace Vestrel
