#pragma once
// ScrollRect: moves a content rectangle inside a viewport, by dragging and by the mouse wheel,
// horizontally, vertically or both.
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps the viewport inside the
// content; Elastic lets a drag pull past the edge with growing resistance and springs back
// (over about `elasticity` seconds of unscaled time, so scroll views work while the game is
// paused). Content smaller than the viewport stays at its start.
//
// normalizedPosition: (0, 0) shows the content's left and bottom edges, (1, 1) its right and top
// edges; setting it scrolls there. onValueChanged is raised with it whenever the content moves.
// The wheel scrolls `scrollSensitivity` canvas units per notch; with only one axis enabled the
// wheel's other axis scrolls it too. The viewport defaults to the scroll view's own rectangle.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  VESTREL_OBJECT(ScrollRect, Behaviour)
 public:
  enum class MovementType : int { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rt) { content_ = Ref<RectTransform>(rt); }
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* rt) { viewport_ = Ref<RectTransform>(rt); }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float s) { elasticity_ = s; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  WidgetEvent<Vector2>& onValueChanged() { return onValueChanged_; }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  Box ViewBounds() const;
  Box ContentBounds() const;  // in viewport space, at least as large as the view
  // How far the content must move to be in bounds after moving by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float value, int axis);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  float scrollSensitivity_ = 20;
  WidgetEvent<Vector2> onValueChanged_;

  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 springVelocity_;
};

}  // namespace engine
