/*
 * Finds the scroll view on its own object at creation and forwards each new content element to it;
 * without one, SetContent does nothing.
 */
#include "client/ui/SetScrollViewContent.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void SetScrollViewContent::Awake() { scrollRect = GetComponent<engine::ScrollRect>(); }

void SetScrollViewContent::SetContent(engine::RectTransform* rectTransform) {
  if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetContent(rectTransform);
}

VESTREL_TYPE(SetScrollViewContent) { type.Field("scrollRect", &SetScrollViewContent::scrollRect); }

}  // namespace Vestrel
