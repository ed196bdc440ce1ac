/*
 * Builds a row of stars from template copies and clears it when the row is disabled. ShowStars
 * only adds children, so a second call without a disable in between lengthens the row.
 */
#include "client/ui/StarViewBehaviour.h"

#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

void StarViewBehaviour::ShowStars(uint32_t max, uint32_t value) {
  engine::GameObject* full = LoadedData::FindUIPrefab(FULL_STAR);
  engine::GameObject* blank = LoadedData::FindUIPrefab(BLANK_STAR);
  if (value > max) {
    engine::Log::Debug("값이 max값보다 클 수 없습니다");
    return;
  }
  if (!full || !blank) {
    // Names one template; when both are missing, that is FULL_STAR.
    engine::Log::Error(engine::Str("StarViewBehaviour: the interface bundle has no \"",
                                   full ? BLANK_STAR : FULL_STAR, "\" template"));
    return;
  }
  // A max of 3 and a value of 2 give two full stars, then one blank.
  for (uint32_t i = 0; i < max; ++i) engine::Instantiate(i < value ? *full : *blank, transform());
}

void StarViewBehaviour::OnDisable() {
  engine::Transform* own = transform();
  // The rising index relies on Destroy leaving the child list unchanged during the loop.
  for (int i = 0; i < own->childCount(); ++i) engine::Destroy(own->GetChild(i)->gameObject());
}

VESTREL_TYPE(StarViewBehaviour) {}

}  // namespace Vestrel
