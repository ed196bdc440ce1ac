#pragma once
// MixerForceAssigner: objects loaded from bundles reference their own copy of the mixer; when
// created, this points its object's sound source at the game mixer's first group of the same name
// as the one it names, so the stored volumes reach it. A source without a group, or a name the
// game mixer lacks, is left as it is.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class MixerForceAssigner : public engine::Behaviour {
  VESTREL_OBJECT(MixerForceAssigner, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
};

}  // namespace Vestrel
