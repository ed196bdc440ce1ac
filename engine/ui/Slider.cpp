/*
 * Holds a value in a range and mirrors it in the anchors of the fill and handle rectangles. Value
 * and range changes pass through Set, which clamps, redraws and then notifies. Pointer input goes
 * the other way: UpdateDrag turns a screen point into a 0..1 fraction and hands it to
 * SetNormalizedValue, while pressing_ ties drags and the release event to a press that began on
 * the slider.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

VESTREL_TYPE(Slider) {
  type.Field("minValue", &Slider::minValue_);
  type.Field("maxValue", &Slider::maxValue_);
  type.Field("wholeNumbers", &Slider::wholeNumbers_);
  type.Field("value", &Slider::value_);
  type.Field("direction", &Slider::direction_);
  type.Field("fillRect", &Slider::fillRect_);
  type.Field("handleRect", &Slider::handleRect_);
  type.Field("onValueChanged", &Slider::onValueChanged_);
}

float Slider::ClampValue(float v) const {
  // NaN would pass through std::clamp unchanged; infinities also fall back to minValue_.
  if (!std::isfinite(v)) v = minValue_;
  // The range may run backwards, and std::clamp requires lo <= hi.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  // Rounding can leave the range: with a maximum of 2.5, 2.5 rounds to 3 and comes back to 2.5.
  return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  if (clamped == value_) {
    // The same value can sit at another fraction after a range change, so the visuals are
    // refreshed even without an event.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

// Works for a backwards range too: 7 between 10 and 0 gives -3 / -10 = 0.3.
float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
  fillRect_ = Ref<RectTransform>(rt);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
  handleRect_ = Ref<RectTransform>(rt);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // A value written straight into the field (template loading) is brought into range.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

// Moves anchors along the slider's axis and keeps the cross axis as set. At 0.25 the fill spans
// 0..0.25, or 0.75..1 when reversed, and the handle's two anchors meet at the value.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    if (reversed()) {
      (a == 0 ? lo.x : lo.y) = 1 - n;
      (a == 0 ? hi.x : hi.y) = 1;
    } else {
      (a == 0 ? lo.x : lo.y) = 0;
      (a == 0 ? hi.x : hi.y) = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    float at = reversed() ? 1 - n : n;
    (a == 0 ? lo.x : lo.y) = at;
    (a == 0 ? hi.x : hi.y) = at;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = nullptr;
  // The handle's parent comes first because the handle's anchors are fractions of that rectangle,
  // so the handle lands under the pointer.
  if (RectTransform* h = handleRect_.Get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect_.Get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) area = dynamic_cast<RectTransform*>(transform());
  if (!area) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(data.position, data.pressEventCamera(), local)) return;
  Rect r = area->rect();
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With the area starting at -100 and 200 wide, a local x of -50 gives 50 / 200 = 0.25, or 0.75
  // when reversed.
  float n = ((a == 0 ? local.x - r.x : local.y - r.y)) / size;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  pressing_ = true;
  UpdateDrag(data);
}

void Slider::OnPointerUp(PointerEventData& data) {
  Selectable::OnPointerUp(data);
  // A release without an accepted press raises nothing.
  if (!pressing_) return;
  pressing_ = false;
  onPointerRelease_.Invoke(value_);
}

// Lets the handle follow from the first movement, without waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable() || !pressing_) return;
  UpdateDrag(data);
}

}  // namespace engine
