#pragma once
// AudioSet: a list of sound clips; unit definitions use one for hit sounds and one for death
// sounds.

#include <vector>

#include "data/definitions/AssetRefs.h"
#include "data/definitions/DataAsset.h"

class AudioSet : public DataAsset {
  VESTREL_OBJECT(AudioSet, DataAsset)
 public:
  std::vector<AudioClipRef> audioClips;
};
