/*
 * Groups one character's audio references by the occasion on which they are meant to be heard,
 * with numbered members where an occasion has several clips. Catalogue entries refer to a pack
 * through HumanoidCatalog::voicePack.
 */
#pragma once
// MaidVoicePack: a maid's 24 voice clips; any may be empty.

#include "data/definitions/AssetRefs.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class MaidVoicePack : public engine::DataAsset {
  VESTREL_OBJECT(MaidVoicePack, engine::DataAsset)
 public:
  // A clip added to this list also needs a line in VESTREL_TYPE(MaidVoicePack), or member-wise
  // copies will miss it.
  AudioClipRef get;
  AudioClipRef gameOn;
  AudioClipRef tap1;
  AudioClipRef tap2;
  AudioClipRef drag1;
  AudioClipRef drag2;
  AudioClipRef battleStart;
  AudioClipRef battleSelect1;
  AudioClipRef battleSelect2;
  AudioClipRef command1;
  AudioClipRef command2;
  AudioClipRef active1;
  AudioClipRef active2;
  AudioClipRef active3;
  AudioClipRef ultimate1;
  AudioClipRef ultimate2;
  AudioClipRef ultimate3;
  AudioClipRef victory;
  AudioClipRef death;
  AudioClipRef dispatchStart;
  AudioClipRef dispatchEnd;
  AudioClipRef upgrade;
  AudioClipRef trustMax;
  AudioClipRef manageMaidsSelect;
};

}  // namespace Vestrel
