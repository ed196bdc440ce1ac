/*
 * Sets the alpha threshold for touches on an image, once on creation in one class and on every
 * enabling in the other.
 */
#include "client/ui/InverseAlphaRaycast.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void InverseAlphaRaycast::Awake() {
  // Image is the field here, engine::Image the type.
  if (!Image) Image = GetComponent<engine::Image>();
  if (engine::Image* image = Image.Get()) image->SetAlphaHitTestMinimumThreshold(THRESHOLD);
}

void NonRectangularButtons::OnEnable() {
  if (engine::Image* image = GetComponent<engine::Image>())
    image->SetAlphaHitTestMinimumThreshold(THRESHOLD);
}

VESTREL_TYPE(InverseAlphaRaycast) { type.Field("Image", &InverseAlphaRaycast::Image); }
VESTREL_TYPE(NonRectangularButtons) {}

}  // namespace Vestrel
