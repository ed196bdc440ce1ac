/*
 * Flips a flag on click and shows it through the graphic's alpha, with the group having a say
 * before and after the change. Changes go through Set; SetGroup and the enable and disable hooks
 * keep the group's registration in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

VESTREL_TYPE(Toggle) {
  type.Field("isOn", &Toggle::isOn_);
  type.Field("graphic", &Toggle::graphic_);
  type.Field("group", &Toggle::group_);
  type.Field("onValueChanged", &Toggle::onValueChanged_);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = Ref<Graphic>(g);
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = Ref<ToggleGroup>(group);
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    // Joining while on tells the group at once, so it can settle which toggle stays on; OnEnable
    // does the same without notifying.
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.Get();
  // An inactive group or toggle doesn't take part, so its state changes freely.
  bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !on && !g->allowSwitchOff()) {
    // The last toggle on in a group that must keep one on stays on.
    bool othersOn = false;
    for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
    if (!othersOn) return;
  }
  // Stored before the group and the listeners are told, so code they run reads the new state.
  isOn_ = on;
  if (inGroup && on) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
