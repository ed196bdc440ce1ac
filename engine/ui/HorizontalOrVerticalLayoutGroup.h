#pragma once
// Horizontal and vertical layout groups: children in a row (left to right) or a column (top to
// bottom), `spacing` apart, inside the padding.
//
// With childControlWidth / childControlHeight the group sets the children's sizes on that axis
// from their layout sizes (minimum, preferred, then flexible share of the surplus); without it
// the children keep their sizes and are only placed. childForceExpand makes every child take a
// share of the surplus space (its cell; the child itself grows only when controlled).

#include "engine/ui/LayoutGroupBase.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroupBase {
  VESTREL_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroupBase)
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool v) { childControlWidth_ = v; }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool v) { childControlHeight_ = v; }
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  virtual bool isVertical() const = 0;

 private:
  void ChildSizes(const RectTransform* child, int axis, float& min, float& preferred,
                  float& flexible) const;
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);

  float spacing_ = 0;
  bool childControlWidth_ = false;
  bool childControlHeight_ = false;
  bool childForceExpandWidth_ = false;
  bool childForceExpandHeight_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  VESTREL_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  VESTREL_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 protected:
  bool isVertical() const override { return true; }
};

}  // namespace engine
