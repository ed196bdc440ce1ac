#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rectangle growing from one end
// and a handle at the value. The value is always clamped to the range (and rounded with
// `wholeNumbers`); onValueChanged is raised when it changes, not when SetValueWithoutNotify sets
// it. Changing the range clamps the value again (and notifies if that changes it).
//
// The pointer sets the value where it presses and drags (along the handle's parent rectangle,
// or the fill's, or the slider's own); onPointerRelease is raised with the value when the pointer
// lets go, for code that acts once per gesture (saving a volume).

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  VESTREL_OBJECT(Slider, Selectable)
 public:
  enum class Direction : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rt);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rt);

  WidgetEvent<float>& onValueChanged() { return onValueChanged_; }
  Event<float>& onPointerRelease() { return onPointerRelease_; }

  // The value clamped to the range and, with wholeNumbers, rounded.
  float ClampValue(float v) const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  bool reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  int axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  WidgetEvent<float> onValueChanged_;
  Event<float> onPointerRelease_;
  bool pressing_ = false;
};

}  // namespace engine
