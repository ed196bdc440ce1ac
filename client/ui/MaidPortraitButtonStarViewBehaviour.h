#pragma once
// MaidPortraitButtonStarViewBehaviour: the stars of a maid's portrait button over a fixed list of
// images (six in the templates): ShowStars(max, value) shows images 0 .. min(value, max) - 1 full,
// the following ones up to max - 1 blank, and hides every further image.

#include <cstdint>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class MaidPortraitButtonStarViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MaidPortraitButtonStarViewBehaviour, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Image>> starImages = std::vector<engine::Ref<engine::Image>>(6);
  engine::Ref<engine::Sprite> fullStarSprite;
  engine::Ref<engine::Sprite> blankStarSprite;

  void ShowStars(uint32_t max, uint32_t value);
};

}  // namespace Vestrel
