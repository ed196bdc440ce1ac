#pragma once
// SkinPackDataModel: one skin of a maid, with the figures, button and pictures it swaps in.

#include <string>

#include "data/definitions/AssetRefs.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class SkinPackDataModel : public engine::DataAsset {
  VESTREL_OBJECT(SkinPackDataModel, engine::DataAsset)
 public:
  std::string skinType;
  std::string maidType;        // unit key of the maid
  TemplateRef secretary;       // lobby figure
  TemplateRef battleSDPrefab;  // battle figure
  TemplateRef maidButton;      // battle button
  SpriteRef portraitSprite;
  SpriteRef skinThumbnail;
  // Skeletal-animation data of the small and of the full-body figure.
  SkeletonDataRef skeletonDataAsset;
  SkeletonDataRef fullBodySkeletonDataAsset;
};

}  // namespace Vestrel
