/*
 * Scales a position given by the caller before applying it to the element: with coefficient 0.5,
 * (100, 40) becomes (50, 20).
 */
#include "client/ui/RectTransformMoving.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void RectTransformMoving::Awake() {
  // The cast gives null for any other kind of transform, and SetAnchoredPosition then does
  // nothing.
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
}

void RectTransformMoving::SetAnchoredPosition(engine::Vector2 newPosition) {
  if (engine::RectTransform* rt = rectTransform.Get())
    rt->SetAnchoredPosition({coefficient * newPosition.x, coefficient * newPosition.y});
}

VESTREL_TYPE(RectTransformMoving) {
  type.Field("rectTransform", &RectTransformMoving::rectTransform);
  type.Field("coefficient", &RectTransformMoving::coefficient);
}

}  // namespace Vestrel
