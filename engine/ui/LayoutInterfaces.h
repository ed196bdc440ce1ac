#pragma once
// The two sides of automatic layout.
//
// ILayoutElement: a component that has sizes to offer (texts, images, layout groups). Layout
// asks it first to compute them (CalculateLayoutInput*, children before parents), then reads
// them. A value below 0 means "no opinion"; the minimum, preferred and flexible sizes of an
// element are the largest values its components offer.
//
// ILayoutController: a component that sets sizes and places (layout groups set their children,
// content size fitters set their own element). Called parents before children, the horizontal
// pass before the vertical one, so heights can follow widths (wrapped text).

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of their own element (size fitters) run before the others on the same object.
  virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
