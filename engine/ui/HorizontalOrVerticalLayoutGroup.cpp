/*
 * Measures and places children in a row or a column, one axis at a time. The Calculate passes sum
 * up the children's sizes and store the totals; the SetLayout passes read those totals back to
 * share out the real size, so each axis must be calculated before it is set. ChildSizes feeds both
 * passes, which keeps the measured and the placed sizes in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(HorizontalOrVerticalLayoutGroup) {
  type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
  type.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_);
  type.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_);
  type.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_);
  type.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_);
}
VESTREL_TYPE(HorizontalLayoutGroup) {}
VESTREL_TYPE(VerticalLayoutGroup) {}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Only the horizontal pass runs the base class's step, and it does so before measuring.
  LayoutGroupBase::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
  bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  if (control) {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // An uncontrolled child is rigid: its present size is both minimum and preferred.
    min = preferred = ChildSize(child, axis);
    flexible = 0;
  }
  // Force expand raises the weight to at least 1; a child that asks for 3 keeps 3.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  float pad = axis == 0 ? padding().horizontal() : padding().vertical();
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True when measuring across the stacking direction: the height of a row or the width of a
  // column.
  bool alongOtherAxis = isVertical() != (axis == 1);
  const auto& children = rectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    float min, preferred, flexible;
    ChildSizes(children[i], axis, min, preferred, flexible);
    if (alongOtherAxis) {
      // Across the stack the largest child decides; along it sizes and gaps add up. With padding
      // 10, spacing 5 and children of 50 and 30, the total is 60 across and 95 along.
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + (i > 0 ? spacing_ : 0);
      totalPreferred += preferred + (i > 0 ? spacing_ : 0);
      totalFlexible += flexible;
    }
  }
  SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect own = rt->rect();
  float size = axis == 0 ? own.width : own.height;
  bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical() != (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      ChildSizes(child, axis, min, preferred, flexible);
      // A flexible child fills the inner space, a rigid one stops at its preferred size. With 80
      // inside, minimum 20 and preferred 50, that gives 80 or 50.
      float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float offset = (required - ChildSize(child, axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offset);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding().left : padding().top;
  float totalMin = axis == 0 ? minWidth() : minHeight();
  float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
  float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
  float flexibleMultiplier = 0;
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      float pad = axis == 0 ? padding().horizontal() : padding().vertical();
      // Nothing can take the surplus, so the whole block is aligned instead. StartOffset gets the
      // content size without the padding.
      pos = StartOffset(axis, totalPreferred - pad);
    } else {
      // Surplus per unit of weight: 100 spare over a total weight of 2 gives 50 each.
      flexibleMultiplier = surplus / totalFlexible;
    }
  }
  float minMaxLerp = 0;
  // Tells how far the children grow from minimum to preferred. Totals of 100 and 200 in a size of
  // 150 give 0.5, so a child of 40 to 80 gets 60. Below the total minimum it stays 0 and the
  // children overflow. Equal totals are skipped to avoid dividing by zero.
  if (totalMin != totalPreferred)
    minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned within its cell.
      float offset = (childSize - ChildSize(child, axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offset);
    }
    // Advances by the cell, not by the child's own size, so a small uncontrolled child still uses
    // up its share.
    pos += childSize + spacing_;
  }
}

}  // namespace engine
