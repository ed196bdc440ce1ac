#pragma once
// AudioSet: a list of sound clips; unit definitions use one for hit sounds and one for death
// sounds.

#include <vector>

#include "data/definitions/AssetRefs.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class AudioSet : public engine::DataAsset {
  VESTREL_OBJECT(AudioSet, engine::DataAsset)
 public:
  std::vector<AudioClipRef> audioClips;
};

}  // namespace Vestrel
