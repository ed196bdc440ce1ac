/*
 * While enabled, stays registered with LayoutRebuilder and, when called for an axis, resizes its
 * own rectangle to the size LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(ContentSizeFitter) {
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit_);
  type.Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

// Unregisters here too, so that no pointer to a dead fitter stays behind if OnDisable did not run.
ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::UnregisterController(this); }
void ContentSizeFitter::OnEnable() { LayoutRebuilder::RegisterController(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::UnregisterController(this); }

void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
  // An unconstrained axis keeps the size it has.
  if (mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                        : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
