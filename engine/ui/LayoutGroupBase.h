#pragma once
// LayoutGroupBase: the shared part of the layout groups. A layout group places (and, where it
// controls them, sizes) the active children of its element, and offers the sizes that holds them
// as its own layout sizes, so a ContentSizeFitter or a parent group can follow the content.
// Children are anchored to the group's top-left corner while it places them.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

struct RectOffset {
  VESTREL_RECORD(RectOffset)
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroupBase : public Behaviour, public ILayoutElement, public ILayoutController {
  VESTREL_OBJECT(LayoutGroupBase, Behaviour)
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

  ~LayoutGroupBase() override;
  void OnEnable() override;
  void OnDisable() override;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

 protected:
  RectTransform* rectTransform() const;
  const std::vector<RectTransform*>& rectChildren() const { return children_; }
  void SetTotals(int axis, float min, float preferred, float flexible);
  // 0, 0.5 or 1: where the alignment puts surplus space on an axis.
  float AlignmentOnAxis(int axis) const;
  // Where content of `requiredSpace` (padding not included) starts on an axis.
  float StartOffset(int axis, float requiredSpace) const;
  // Anchors the child to the top-left and places it `pos` from that corner; `size` < 0 keeps
  // its size on that axis.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
  static float ChildSize(const RectTransform* child, int axis);

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> children_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
