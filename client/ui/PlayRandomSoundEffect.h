#pragma once
// PlayRandomSoundEffect: each time it is enabled, plays one of its clips, chosen uniformly at
// random, once on its sound source.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class PlayRandomSoundEffect : public engine::Behaviour {
  VESTREL_OBJECT(PlayRandomSoundEffect, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::Ref<engine::AudioClip>> audioClip;

  void OnEnable() override;
};

}  // namespace Vestrel
