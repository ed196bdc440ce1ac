#pragma once
// Toggle: an on/off switch. A click flips it; SetIsOn sets it and raises onValueChanged when the
// value changes; SetIsOnWithoutNotify sets it silently. `graphic` (the check mark) is shown
// while on. In a ToggleGroup, switching one on switches the others off (they notify too, unless
// the change was made without notifying), and the group may refuse to leave all off.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  VESTREL_OBJECT(Toggle, Selectable)
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  WidgetEvent<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  WidgetEvent<bool> onValueChanged_;
};

}  // namespace engine
