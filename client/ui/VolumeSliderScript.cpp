/*
 * Passes slider positions on to an audio mixer: the two change handlers differ only in the
 * parameter name and slider they give to Apply.
 */
#include "client/ui/VolumeSliderScript.h"

#include "client/ui/AudioVolumeSetter.h"
#include "engine/audio/Decibels.h"

namespace Vestrel {

void VolumeSliderScript::MusicVolumeChange() {
  Apply(AudioVolumeSetter::MUSIC_VOLUME, musicVolumeSlider);
}

void VolumeSliderScript::SFXVolumeChange() { Apply(AudioVolumeSetter::SE_VOLUME, sfxVolumeSlider); }

void VolumeSliderScript::Apply(const char* parameter, const engine::Ref<engine::Slider>& slider) {
  const engine::Slider* source = slider.Get();
  // The mixer set on the component wins; otherwise the game mixer is asked for again on every
  // change.
  engine::AudioMixer* target = mixer ? mixer.Get() : AudioVolumeSetter::GameMixer();
  if (!source || !target) return;
  // A gain of 1 is 0 dB and 0.5 is about -6 dB.
  target->SetFloat(parameter, engine::LinearToDecibels(source->value()));
}

VESTREL_TYPE(VolumeSliderScript) {
  type.Field("mixer", &VolumeSliderScript::mixer);
  type.Field("musicVolumeSlider", &VolumeSliderScript::musicVolumeSlider);
  type.Field("sfxVolumeSlider", &VolumeSliderScript::sfxVolumeSlider);
  type.Method("MusicVolumeChange", &VolumeSliderScript::MusicVolumeChange);
  type.Method("SFXVolumeChange", &VolumeSliderScript::SFXVolumeChange);
}

}  // namespace Vestrel
