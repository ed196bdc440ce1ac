#pragma once
// StageStarViewBehaviour: a fixed row of star images; ShowStars(count) gives the first `count`
// the full sprite and the rest the blank one. A count above the number of images writes a debug
// line and changes nothing.

#include <cstdint>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class StageStarViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(StageStarViewBehaviour, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Image>> starImages;
  engine::Ref<engine::Sprite> fullStar;
  engine::Ref<engine::Sprite> blankStar;

  void ShowStars(uint32_t count);
};

}  // namespace Vestrel
