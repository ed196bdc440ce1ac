#pragma once
// AudioManager: remembers the sound source of its object when created, for the code that plays
// sounds through it.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class AudioManager : public engine::Behaviour {
  VESTREL_OBJECT(AudioManager, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
};

}  // namespace Vestrel
