/*
 * Drags, the wheel and the spring each work out a new anchored position for the content and hand
 * it to SetContentAnchoredPosition, which moves it and raises the event. Limits come from two
 * boxes in the viewport's local space: ViewBounds and ContentBounds feed CalculateOffset, which
 * says how far a move would leave the content out of bounds. A drag starts in OnBeginDrag, which
 * stores the reference points OnDrag needs; until OnEndDrag clears dragging_, LateUpdate leaves
 * the content alone, then springs elastic content back. The normalized setters place the content
 * directly from the same boxes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

VESTREL_TYPE(ScrollRect) {
  type.Field("content", &ScrollRect::content_);
  type.Field("viewport", &ScrollRect::viewport_);
  type.Field("horizontal", &ScrollRect::horizontal_);
  type.Field("vertical", &ScrollRect::vertical_);
  type.Field("movementType", &ScrollRect::movementType_);
  type.Field("elasticity", &ScrollRect::elasticity_);
  type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity_);
  type.Field("onValueChanged", &ScrollRect::onValueChanged_);
}

namespace {

// This overload returns a reference, so the per-axis loops can write through it; the const one
// below also accepts temporaries such as size().
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance of an elastic pull past the edge: grows toward the view's size, never reaches it.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100 and a pull of 100, the factor is 1 - 1/1.55, so about 35.5 units are given.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A damped spring step. The caller keeps `velocity` between frames, one per axis, since the motion
// continues from it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has reached or passed the target from the side it started on; stopping
  // there prevents an oscillation around the edge.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

// Null when no viewport is set and the own transform isn't a RectTransform, so callers check the
// result.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
  RectTransform* view = viewRect();
  Rect r = view ? view->rect() : Rect();
  return {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMax())};
}

// Takes the four corners through world space, so content that is scaled or rotated against the
// view still gets an enclosing box. Without content it returns the view's box, which reads as
// nothing to scroll.
ScrollRect::Box ScrollRect::ContentBounds() const {
  RectTransform* view = viewRect();
  RectTransform* content = content_.Get();
  Box view_ = ViewBounds();
  if (!view || !content) return view_;
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  // Starts inside out, so the first corner sets both ends.
  Box b{Vector2(1e30f, 1e30f), Vector2(-1e30f, -1e30f)};
  for (const Vector3& c : corners) {
    Vector3 p = view->InverseTransformPoint(c);
    b.min = Vector2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
    b.max = Vector2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
  }
  // Content smaller than the view is padded to the view's size around its pivot.
  Vector2 excess = view_.size() - b.size();
  Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (At(excess, axis) <= 0) continue;
    // With a view 100 high, content 60 high and pivot y 1, all 40 spare units go below, which
    // keeps the content at the top edge.
    At(b.min, axis) -= At(excess, axis) * At(pivot, axis);
    At(b.max, axis) += At(excess, axis) * (1 - At(pivot, axis));
  }
  return b;
}

// Adds `delta` straight to view-space edges, which fits as long as the content's parent shares the
// view's scale and rotation. For a view of 0..100 and content of -50..150, a delta of 70 puts the
// low edge at 20 and gives an offset of -20. The padding in ContentBounds means both edges can't
// be inside the view at once, so one correction per axis is enough.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Box view = ViewBounds(), content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    float lo = At(content.min, axis) + At(delta, axis);
    float hi = At(content.max, axis) + At(delta, axis);
    if (lo > At(view.min, axis))
      At(offset, axis) = At(view.min, axis) - lo;
    else if (hi < At(view.max, axis))
      At(offset, axis) = At(view.max, axis) - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return;
  Vector2 current = content->anchoredPosition();
  // A disabled axis keeps its present coordinate, whatever the caller computed.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  // Listeners hear nothing when the content is already there, for example while a drag is held
  // against a clamped edge.
  if (position == current) return;
  content->SetAnchoredPosition(position);
  onValueChanged_.Invoke(normalizedPosition());
}

// The result isn't clamped: an elastic pull past an edge reads below 0 or above 1. A view of
// 0..100 over content of -50..150 has 100 hidden units and reads 0.5.
float ScrollRect::NormalizedOnAxis(int axis) const {
  Box view = ViewBounds(), content = ContentBounds();
  float hidden = At(content.size(), axis) - At(view.size(), axis);
  // Nothing is hidden, so dividing would fail; the answer is one end or the other.
  if (hidden <= 0.001f) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
  return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

// The inverse of NormalizedOnAxis: finds where the content's low edge belongs and shifts the
// anchored position by the difference. It neither clamps `value` nor looks at the axis flags.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* content = content_.Get();
  if (!content) return;
  Box view = ViewBounds(), bounds = ContentBounds();
  float hidden = At(bounds.size(), axis) - At(view.size(), axis);
  float targetMin = At(view.min, axis) - value * hidden;
  Vector2 position = content->anchoredPosition();
  At(position, axis) += targetMin - At(bounds.min, axis);
  if (std::fabs(At(position, axis) - At(content->anchoredPosition(), axis)) > 0.001f) {
    content->SetAnchoredPosition(position);
    // Speed left from an earlier spring would otherwise carry over to the new place.
    springVelocity_ = Vector2();
    onValueChanged_.Invoke(normalizedPosition());
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}
// Each axis moves on its own, so a change on both raises the event twice, the first time with the
// old y.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedOnAxis(p.x, 0);
  SetNormalizedOnAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  // Stops the spring's momentum before a drag; dragging_ is still false here, so LateUpdate can go
  // on pulling from rest.
  springVelocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  RectTransform* view = viewRect();
  RectTransform* content = content_.Get();
  if (!view || !content) return;
  // Measured in the view's space, because the content's own space moves along with the drag.
  if (!view->ScreenPointToLocalPoint(data.position, data.pressEventCamera(), pointerStartLocal_))
    return;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerEventData::InputButton::Left) return;
  RectTransform* view = viewRect();
  RectTransform* content = content_.Get();
  if (!view || !content) return;
  Vector2 local;
  if (!view->ScreenPointToLocalPoint(data.position, data.pressEventCamera(), local)) return;
  // Computed from the drag's start, not added up per event, so after an overshoot the content
  // meets the pointer again once it returns.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // Brings the position fully in bounds; the elastic case then gives part of the pull back. The
  // offset points back inside and RubberDelta keeps its sign, so subtracting moves outward again.
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* content = content_.Get();
  if (!content || !isActiveAndEnabled()) return;
  // The wheel turned away from the user shows what lies above: the content moves down.
  Vector2 delta = data.scrollDelta;
  delta.y = -delta.y;
  // With one axis enabled, the stronger wheel direction drives it: a delta of (3, -1) on a
  // vertical view becomes (0, 3).
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content is held at the edge here too; the rubber pull belongs to drags.
  if (movementType_ != MovementType::Unrestricted)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content || dragging_ || movementType_ != MovementType::Elastic) return;
  // A zero delta asks how far out of bounds the content is now.
  Vector2 offset = CalculateOffset(Vector2());
  if (offset.sqrMagnitude() < 1e-6f) {
    springVelocity_ = Vector2();
    return;
  }
  float dt = Time::unscaledDeltaTime();
  Vector2 position = content->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    if (At(offset, axis) == 0) continue;
    // The target is worked out afresh each frame, so content or a view resized during the spring
    // is followed; just the velocity carries over.
    float target = At(position, axis) + At(offset, axis);
    At(position, axis) =
        SmoothDamp(At(position, axis), target, At(springVelocity_, axis), elasticity_, dt);
    // The damped approach would creep on in ever smaller steps, raising the event each time; the
    // last half unit is jumped.
    if (std::fabs(At(position, axis) - target) < 0.5f) {
      At(position, axis) = target;
      At(springVelocity_, axis) = 0;
    }
  }
  SetContentAnchoredPosition(position);
}

}  // namespace engine
