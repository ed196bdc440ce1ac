#pragma once
// RectTransform: the Transform of an interface element, a rectangle placed relative to its
// parent's rectangle.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                 the point of the own rectangle that the position names, as a fraction
//   anchoredPosition      the pivot's offset from the anchor point (the anchor box point at the
//                         pivot's fraction)
//   sizeDelta             the own size minus the anchor box's size (the plain size when both
//                         anchors coincide; the inset when they stretch)
//   rect                  the own rectangle in local space, relative to the pivot
//
// Equal anchors keep a fixed size; spread anchors stretch with the parent. A parent that is not
// a RectTransform counts as an empty rectangle at its origin.
//
// The rectangle's fields are the truth; the Transform's local position follows them. Changing
// the parent's size moves and resizes the children at once. Moving the element through the
// Transform setters (SetPosition, SetLocalPosition, SetParent keeping the world position) is
// noticed at the next RectTransform call, which takes the new place as its anchored position.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera;

class RectTransform : public Transform {
  VESTREL_OBJECT(RectTransform, Transform)
 public:
  enum class Axis : int { Horizontal = 0, Vertical = 1 };
  enum class Edge : int { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to the anchor box's corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  Rect rect() const;
  // Makes the size on one axis `size` without moving the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in local / world space: bottom-left, bottom-right, top-right, top-left.
  void GetLocalCorners(Vector3 out[4]) const;
  void GetWorldCorners(Vector3 out[4]) const;

  // The point of this rectangle's plane under a screen point, in local space. `camera` null
  // means a screen-space overlay (world space is screen space). False when the view ray misses
  // the plane.
  bool ScreenPointToLocalPoint(Vector2 screen, const Camera* camera, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen, const Camera* camera) const;

  // Places the Transform from the fields if that is pending (a copied or loaded element).
  void Refresh() const { Sync(); }
  void Awake() override { Sync(); }

  // The parent's rectangle (empty when the parent is not a RectTransform).
  Rect ParentRect() const;

 private:
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Brings anchoredPosition in line with moves made through the Transform setters.
  void Sync() const;
  // Places the Transform from the fields.
  void Apply() const;
  // Before this rectangle changes: every descendant takes in its pending moves.
  void PrepareTree() const;
  // After it changed: every descendant is placed again.
  void ApplyTree() const;
  template <typename F>
  void Change(F&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};

  mutable bool applied_ = false;
  mutable Vector3 appliedLocal_;
  mutable Ref<Transform> appliedParent_;
};

}  // namespace engine
