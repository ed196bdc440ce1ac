/*
 * Describes one character for the catalogue with plain values held in the entry itself, plus a
 * reference to a separate voice pack asset, so a member-wise copy shares the pack.
 */
#pragma once
// HumanoidCatalog: one entry of the maid catalogue.

#include <cstdint>
#include <string>

#include "data/CommonTypes.h"
#include "data/definitions/MaidVoicePack.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class HumanoidCatalog : public engine::DataAsset {
  VESTREL_OBJECT(HumanoidCatalog, engine::DataAsset)
 public:
  int32_t dogamNumber = 0;
  Vestrel::Common::Species species = Vestrel::Common::Species::maid;
  std::string englishNameUpper;
  int32_t height = 0;
  int32_t weight = 0;
  int32_t bustSize = 0;
  engine::Ref<MaidVoicePack> voicePack;
};

}  // namespace Vestrel
