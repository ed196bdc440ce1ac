/*
 * Links the release of the slider on its own object to a one-shot sound; without a slider nothing
 * is bound.
 */
#include "client/ui/SoundVolumeSliderBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace Vestrel {

void SoundVolumeSliderBehaviour::Awake() {
  // Bound to the release, not to value changes, so a long drag gives one sample at its end. The
  // value passed along is ignored.
  if (engine::Slider* slider = GetComponent<engine::Slider>())
    slider->onPointerRelease().Add(engine::Ref<engine::Object>(this),
                                   [this](float) { PlaySample(); });
}

void SoundVolumeSliderBehaviour::PlaySample() {
  if (engine::AudioSource* source = audioSource.Get())
    if (sampleAudioClip) source->PlayOneShot(sampleAudioClip);
}

VESTREL_TYPE(SoundVolumeSliderBehaviour) {
  type.Field("audioSource", &SoundVolumeSliderBehaviour::audioSource);
  type.Field("sampleAudioClip", &SoundVolumeSliderBehaviour::sampleAudioClip);
}

}  // namespace Vestrel
