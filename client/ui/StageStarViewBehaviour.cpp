/*
 * Draws a rating by swapping sprites on existing images, so repeated calls create and destroy no
 * objects.
 */
#include "client/ui/StageStarViewBehaviour.h"

#include "engine/core/Log.h"

namespace Vestrel {

void StageStarViewBehaviour::ShowStars(uint32_t count) {
  if (count > starImages.size()) {
    engine::Log::Debug(engine::Str("별의 갯수는 ", starImages.size(), " 개를 넘길 수 없습니다."));
    return;
  }
  // With five images and a count of 3, indexes 0 to 2 get the full sprite, 3 and 4 the blank one.
  for (size_t i = 0; i < starImages.size(); ++i)
    if (engine::Image* image = starImages[i].Get())
      image->SetSprite(i < count ? fullStar.Get() : blankStar.Get());
}

VESTREL_TYPE(StageStarViewBehaviour) {
  type.Field("starImages", &StageStarViewBehaviour::starImages);
  type.Field("fullStar", &StageStarViewBehaviour::fullStar);
  type.Field("blankStar", &StageStarViewBehaviour::blankStar);
}

}  // namespace Vestrel
