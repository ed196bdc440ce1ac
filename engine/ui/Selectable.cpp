/*
 * Keeps hover and press as two flags and derives the target graphic's tint from them and the
 * interactable state. UpdateVisual recomputes the tint from scratch, so handlers just change a
 * flag and call it, in any order.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

VESTREL_TYPE(Selectable) {
  type.Field("interactable", &Selectable::interactable_);
  type.Field("targetGraphic", &Selectable::targetGraphic_);
  type.Field("normalColor", &Selectable::normalColor_);
  type.Field("highlightedColor", &Selectable::highlightedColor_);
  type.Field("pressedColor", &Selectable::pressedColor_);
  type.Field("disabledColor", &Selectable::disabledColor_);
}

void Selectable::Awake() {
  // The usual set-up: the widget's own image shows its state.
  if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  // Drops a held press, so turning the widget on again doesn't show it pressed; the hover flag
  // stays, as the pointer may still be over it.
  if (!v) pointerDown_ = false;
  UpdateVisual();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::SetColors(Color normal, Color highlighted, Color pressed, Color disabled) {
  normalColor_ = normal;
  highlightedColor_ = highlighted;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  UpdateVisual();
}

void Selectable::UpdateVisual() {
  Graphic* g = targetGraphic_.Get();
  if (!g) return;
  // Order matters: disabled wins over the pointer states. A press dragged off the widget shows
  // normal, and shows pressed again if the pointer returns before release.
  Color c = !IsInteractable()                ? disabledColor_
            : pointerDown_ && pointerInside_ ? pressedColor_
            : pointerInside_                 ? highlightedColor_
                                             : normalColor_;
  g->SetTintMultiplier(c);
}

void Selectable::OnDisable() {
  // Both flags would otherwise outlive the disabled period and tint the widget when it is enabled
  // again.
  pointerDown_ = pointerInside_ = false;
  UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  pointerDown_ = true;
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Doesn't ask IsInteractable, so a press ends even if the widget was disabled meanwhile.
  if (data.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisual();
}

}  // namespace engine
