/*
 * Holds a group's level in decibels and follows the parent links up to the root, both to build its
 * path and to combine the levels into one linear gain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(AudioMixerGroup) {}

AudioMixerGroup::AudioMixerGroup() { UseAssetInstanceId(); }

std::string AudioMixerGroup::path() const {
  std::string out = name();
  for (const AudioMixerGroup* g = parent_; g; g = g->parent_) out = g->name() + "/" + out;
  return out;
}

bool AudioMixerGroup::SetVolume(float decibels) {
  if (!ClampDecibels(decibels)) {
    Log::Warning(Str("audio mixer group '", path(), "': refused a level that is not a number"));
    return false;
  }
  volumeDb_ = decibels;
  return true;
}

// Gains multiply where decibels add: -20 dB under -20 dB gives 0.1 × 0.1 = 0.01.
float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DecibelsToLinear(g->volumeDb_);
  return gain;
}

}  // namespace engine
