#pragma once
// AudioMixerGroup: one node of a mixer's group tree. Every voice routed to a group is scaled by the
// group's own level and by the level of each group above it, up to the mixer's master group.
// Levels are decibels (0 dB passes the signal unchanged; above 0 dB amplifies).
//
// Ownership: the AudioMixer owns its groups and tears them down with itself; sources keep a
// Ref<AudioMixerGroup>, which reads as gone once the mixer is.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
  VESTREL_OBJECT(AudioMixerGroup, Object)
 public:
  AudioMixerGroup();

  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& children() const { return children_; }
  // The slash path from the master group: "Master/Sound Effects".
  std::string path() const;

  // The group's own level in decibels, clamped to [SILENCE_DB, MAX_GAIN_DB]. A NaN level is
  // refused (false) and the old level kept.
  float volume() const { return volumeDb_; }
  bool SetVolume(float decibels);

  // The linear gain a voice routed here gets: the product of the levels from here to the master.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::vector<AudioMixerGroup*> children_;
  float volumeDb_ = 0.0f;
};

}  // namespace engine
