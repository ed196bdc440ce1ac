#pragma once
// SoundVolumeSliderBehaviour: on a volume slider, plays a sample sound once each time the pointer
// lets go of the slider, so the player hears the new volume.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class SoundVolumeSliderBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SoundVolumeSliderBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> sampleAudioClip;

  void Awake() override;
  // The slider's release: plays the sample once.
  void PlaySample();
};

}  // namespace Vestrel
