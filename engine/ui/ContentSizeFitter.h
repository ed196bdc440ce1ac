#pragma once
// ContentSizeFitter: sizes its own element to its content's layout size on each axis where asked
// (the minimum or the preferred size of the element's layout components: a layout group's
// children, a text's lines). Typical use: the content of a scroll view grows with its list.

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutController {
  VESTREL_OBJECT(ContentSizeFitter, Behaviour)
 public:
  enum class FitMode : int { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode m) { verticalFit_ = m; }

  ~ContentSizeFitter() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool controlsSelf() const override { return true; }

 private:
  void Fit(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
