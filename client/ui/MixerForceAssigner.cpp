/*
 * Rebinds a sound source, once in Awake, from the mixer group it was set up with to its namesake
 * in the game mixer.
 */
#include "client/ui/MixerForceAssigner.h"

#include "client/ui/AudioVolumeSetter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

void MixerForceAssigner::Awake() {
  // The lookup replaces whatever the registered field held, so the source found through this
  // object is the one rebound.
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  engine::AudioSource* source = audioSource.Get();
  if (!source || !source->outputAudioMixerGroup) return;
  engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer();
  if (!mixer) return;
  std::vector<engine::AudioMixerGroup*> groups =
      mixer->FindMatchingGroups(source->outputAudioMixerGroup->name());
  if (!groups.empty())
    source->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(groups.front());
}

VESTREL_TYPE(MixerForceAssigner) { type.Field("audioSource", &MixerForceAssigner::audioSource); }

}  // namespace Vestrel
