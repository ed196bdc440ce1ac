#pragma once
// AudioMixer: an asset holding a tree of groups (the root is the master group) and a set of
// exposed parameters, each a name bound to one group's level in decibels. Game code moves levels
// only through the parameters ("musicVol" = -6.02 dB); levels above 0 dB are allowed.
//
// The asset is JSON, in the engine's asset shape:
//   { "type": "AudioMixer", "name": "AudioMixer",
//     "fields": {
//       "master": { "name": "Master", "volume": 0,
//                   "children": [ { "name": "Music" }, { "name": "Sound Effects", "volume": -3 } ]
//                   },
//       "exposedParameters": [ { "name": "musicVol", "group": "Master/Music" } ] } }
// "volume" is in decibels (default 0). Group names are non-empty and hold no "/"; sibling names
// are distinct, so every path names one group. A parameter names its group by full path.
//
// Ownership: the loader's caller owns the mixer (a bundle, the data catalogue); the mixer owns its
// groups. Frame loop only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

class AudioMixer : public Object {
  VESTREL_OBJECT(AudioMixer, Object)
 public:
  // Groups nest at most this deep; a deeper file is refused rather than recursed into.
  static constexpr int MAX_DEPTH = 32;

  // A mixer with only a master group named "Master" and no parameters.
  AudioMixer();
  ~AudioMixer() override;

  // Parses the JSON text of a mixer asset. Errors name what is wrong and where.
  static Result<std::unique_ptr<AudioMixer>> FromJson(std::string_view text);
  static Result<std::unique_ptr<AudioMixer>> LoadFile(const std::string& path);

  AudioMixerGroup* master() const { return groups_.front().get(); }
  // Every group, master first, then breadth-first in the order children are listed.
  std::vector<AudioMixerGroup*> groups() const;
  // Adds a group under `parent` (a group of this mixer). Null, with a log line, when the name is
  // empty, holds "/", or a sibling already has it.
  AudioMixerGroup* AddGroup(AudioMixerGroup* parent, std::string name, float volumeDb = 0.0f);

  // Groups matching `subPath`, breadth-first: a group matches when the path's segments are the
  // last segments of the group's path. "Sound Effects" finds every group of that name,
  // "Master/Music" only that one; an empty path finds every group.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

  // Binds a parameter name to a group's level. False (and a log line) when the name is empty or
  // taken, or the group is not this mixer's.
  bool ExposeParameter(std::string name, AudioMixerGroup* group);
  // Sets an exposed parameter in decibels, clamped to [SILENCE_DB, MAX_GAIN_DB] (minus infinity,
  // as 20·log10(0) gives, is silence). False for an unknown name or a NaN value.
  bool SetFloat(std::string_view name, float decibels);
  // The parameter's current level in decibels; nothing for an unknown name.
  std::optional<float> GetFloat(std::string_view name) const;
  std::vector<std::string> exposedParameterNames() const;

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
  };
  const Parameter* FindParameter(std::string_view name) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // master first, then in creation order
  std::vector<Parameter> parameters_;
};

}  // namespace engine
