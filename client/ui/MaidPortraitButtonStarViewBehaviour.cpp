/*
 * Draws a rating as a row of images, switching each image's object on or off and choosing a sprite
 * for those that stay on.
 */
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Vestrel {

void MaidPortraitButtonStarViewBehaviour::ShowStars(uint32_t max, uint32_t value) {
  // With six images, max 5 and value 3, images 0 to 2 get the full sprite, 3 and 4 the blank one,
  // and image 5 is deactivated.
  uint32_t full = std::min(value, max);
  for (size_t i = 0; i < starImages.size(); ++i) {
    engine::Image* image = starImages[i].Get();
    if (!image) continue;
    bool shown = i < max;
    image->gameObject()->SetActive(shown);
    if (shown) image->SetSprite(i < full ? fullStarSprite.Get() : blankStarSprite.Get());
  }
}

VESTREL_TYPE(MaidPortraitButtonStarViewBehaviour) {
  type.Field("starImages", &MaidPortraitButtonStarViewBehaviour::starImages);
  type.Field("fullStarSprite", &MaidPortraitButtonStarViewBehaviour::fullStarSprite);
  type.Field("blankStarSprite", &MaidPortraitButtonStarViewBehaviour::blankStarSprite);
}

}  // namespace Vestrel
