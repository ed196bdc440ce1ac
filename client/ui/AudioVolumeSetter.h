#pragma once
// AudioVolumeSetter: applies the stored volumes to the game mixer when it is created.
//
// Three volumes are stored in the preferences as linear gains: "seVol" (sound effects, default
// 1), "musicVol" (music, default 0.5) and "voiceVol" (voices, default 1.3). A missing value is
// stored as its default; a value outside [0, MAX_VOLUME] (or not a number) is clamped and stored
// back. The mixer parameter of the same name is set to 20 log10(value) dB; a stored 0 is silence.

#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioMixer;
}

namespace Vestrel {

class AudioVolumeSetter : public engine::Behaviour {
  VESTREL_OBJECT(AudioVolumeSetter, engine::Behaviour)
 public:
  static constexpr const char* SE_VOLUME = "seVol";
  static constexpr const char* MUSIC_VOLUME = "musicVol";
  static constexpr const char* VOICE_VOLUME = "voiceVol";
  static constexpr float SE_DEFAULT = 1.0f;
  static constexpr float MUSIC_DEFAULT = 0.5f;
  static constexpr float VOICE_DEFAULT = 1.3f;
  // +20 dB, the mixer's highest level.
  static constexpr float MAX_VOLUME = 10.0f;

  void Awake() override;

  // Stores the defaults where nothing is stored, clamps what is, and sets the mixer parameters.
  static void ApplyStoredVolumes(engine::AudioMixer& mixer);
  // The stored linear volume of `key`, clamped to [0, MAX_VOLUME]; `fallback` when not a number.
  static float StoredVolume(std::string_view key, float fallback);

  // The mixer the game's sources play through: the catalogue's, else the compiled-in resource
  // "AudioMixer" (before the catalogue has loaded). Null, with a log line, when neither exists.
  static engine::AudioMixer* GameMixer();
};

}  // namespace Vestrel
