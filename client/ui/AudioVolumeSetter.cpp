/*
 * Brings the stored volumes into range and passes them to the mixer as decibels. Awake finds a
 * mixer through GameMixer and, if there is one, runs ApplyStoredVolumes over the VOLUMES table.
 * Each key there names both a preference and a mixer parameter, so the two must stay the same.
 */
#include "client/ui/AudioVolumeSetter.h"

#include <algorithm>
#include <cmath>

#include "data/catalogue/LoadedData.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

namespace {
struct StoredVolumeSpec {
  const char* key;
  float fallback;
};
constexpr StoredVolumeSpec VOLUMES[] = {
    {AudioVolumeSetter::SE_VOLUME, AudioVolumeSetter::SE_DEFAULT},
    {AudioVolumeSetter::MUSIC_VOLUME, AudioVolumeSetter::MUSIC_DEFAULT},
    {AudioVolumeSetter::VOICE_VOLUME, AudioVolumeSetter::VOICE_DEFAULT},
};
}  // namespace

void AudioVolumeSetter::Awake() {
  if (engine::AudioMixer* mixer = GameMixer()) ApplyStoredVolumes(*mixer);
}

float AudioVolumeSetter::StoredVolume(std::string_view key, float fallback) {
  engine::Preferences& preferences = engine::Preferences::Shared();
  float value = preferences.GetFloat(key, fallback);
  // Tested before the clamp, because clamp would let a NaN through: its comparisons with NaN are
  // false.
  if (std::isnan(value)) return fallback;
  return std::clamp(value, 0.0f, MAX_VOLUME);
}

void AudioVolumeSetter::ApplyStoredVolumes(engine::AudioMixer& mixer) {
  engine::Preferences& preferences = engine::Preferences::Shared();
  for (const StoredVolumeSpec& volume : VOLUMES) {
    // Storing the default first lets the steps below treat a new key like an existing one.
    if (!preferences.HasKey(volume.key)) preferences.SetFloat(volume.key, volume.fallback);
    float stored = preferences.GetFloat(volume.key, volume.fallback);
    float value = StoredVolume(volume.key, volume.fallback);
    // Written as a negated equality so that a stored NaN, which equals nothing, is also replaced.
    // A stored 12 becomes 10, is logged and written back.
    if (!(stored == value)) {
      engine::Log::Warning(engine::Str("AudioVolumeSetter: stored \"", volume.key, "\" ", stored,
                                       " is out of range; using ", value));
      preferences.SetFloat(volume.key, value);
    }
    // A value of 0.5 gives about -6 dB, 1 gives 0 dB and 10 gives +20 dB. A missing parameter is
    // logged and the remaining volumes are still applied.
    if (!mixer.SetFloat(volume.key, engine::LinearToDecibels(value)))
      engine::Log::Error(
          engine::Str("AudioVolumeSetter: the mixer has no parameter \"", volume.key, "\""));
  }
}

engine::AudioMixer* AudioVolumeSetter::GameMixer() {
  if (engine::AudioMixer* mixer = LoadedData::audioMixer.Get()) return mixer;
  engine::Result<engine::AudioMixer*> resource =
      engine::Resources::Load<engine::AudioMixer>(LoadedData::AUDIO_MIXER);
  if (resource) return resource.value();
  engine::Log::Error("AudioVolumeSetter: no mixer: " + resource.errorMessage());
  return nullptr;
}

VESTREL_TYPE(AudioVolumeSetter) {}

}  // namespace Vestrel
