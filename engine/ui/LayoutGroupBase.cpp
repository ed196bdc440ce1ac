/*
 * Gathers a group's active children, keeps its size totals, and turns top-left positions into
 * child anchors, sizes and anchored positions. The horizontal input step refills the child list,
 * so it must run before rectChildren() is read. Enabling and disabling put the group on and off
 * LayoutRebuilder's list.
 */
#include "engine/ui/LayoutGroupBase.h"

#include <algorithm>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(RectOffset) {
  type.Field("left", &RectOffset::left);
  type.Field("right", &RectOffset::right);
  type.Field("top", &RectOffset::top);
  type.Field("bottom", &RectOffset::bottom);
}

VESTREL_TYPE(LayoutGroupBase) {
  type.Field("padding", &LayoutGroupBase::padding_);
  type.Field("childAlignment", &LayoutGroupBase::childAlignment_);
}

RectTransform* LayoutGroupBase::rectTransform() const {
  return FastCast<RectTransform>(transform());
}

// That list holds raw pointers, so a destroyed group must leave it; removing it twice does no
// harm.
LayoutGroupBase::~LayoutGroupBase() { LayoutRebuilder::UnregisterController(this); }
void LayoutGroupBase::OnEnable() { LayoutRebuilder::RegisterController(this); }
void LayoutGroupBase::OnDisable() { LayoutRebuilder::UnregisterController(this); }

void LayoutGroupBase::CalculateLayoutInputHorizontal() {
  children_.clear();
  for (const auto& child : gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* rt = FastCast<RectTransform>(child->transform())) children_.push_back(rt);
  }
}

void LayoutGroupBase::SetTotals(int axis, float min, float preferred, float flexible) {
  totalMin_[axis] = min;
  // A minimum of 80 with a preferred 50 is stored as 80 for both.
  totalPreferred_[axis] = std::max(preferred, min);
  totalFlexible_[axis] = flexible;
}

float LayoutGroupBase::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment_);
  // Value 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Width 200, padding 10 + 10, content 100, centred: surplus 80, start 10 + 40 = 50. Content that
// is too big makes the surplus negative and, unless aligned to the start, begins before the
// padding.
float LayoutGroupBase::StartOffset(int axis, float requiredSpace) const {
  RectTransform* rt = rectTransform();
  float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  float required = requiredSpace + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroupBase::ChildSize(const RectTransform* child, int axis) {
  Rect r = child->rect();
  return axis == 0 ? r.width : r.height;
}

void LayoutGroupBase::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child) return;
  // With both anchors at one point, sizeDelta is the plain size, as the steps below rely on.
  child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  Vector2 delta = child->sizeDelta();
  if (size >= 0) {
    (axis == 0 ? delta.x : delta.y) = size;
    child->SetSizeDelta(delta);
  } else {
    size = axis == 0 ? delta.x : delta.y;
  }
  Vector2 p = child->anchoredPosition();
  Vector2 pivot = child->pivot();
  // `pos` counts downwards while y grows upwards: pos 10, size 40, pivot 0.5 gives -10 - 20 = -30.
  if (axis == 0)
    p.x = pos + size * pivot.x;
  else
    p.y = -pos - size * (1 - pivot.y);
  child->SetAnchoredPosition(p);
}

}  // namespace engine
