#pragma once
// VolumeSliderScript: the settings screen's music and effects sliders. Their values are linear
// gains (as stored under "musicVol" and "seVol"); each change sets the mixer parameter of the same
// name to the gain in decibels, as AudioVolumeSetter does for the stored values. Nothing is stored
// here: the settings screen stores the volumes.

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace Vestrel {

class VolumeSliderScript : public engine::Behaviour {
  VESTREL_OBJECT(VolumeSliderScript, engine::Behaviour)
 public:
  // Null: the game mixer (AudioVolumeSetter::GameMixer).
  engine::Ref<engine::AudioMixer> mixer;
  engine::Ref<engine::Slider> musicVolumeSlider;
  engine::Ref<engine::Slider> sfxVolumeSlider;

  void MusicVolumeChange();
  void SFXVolumeChange();

 private:
  void Apply(const char* parameter, const engine::Ref<engine::Slider>& slider);
};

}  // namespace Vestrel
