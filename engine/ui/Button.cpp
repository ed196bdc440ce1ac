/*
 * Funnels left-button pointer clicks and clicks made from code through one interactable check
 * before the onClick listeners run.
 */
#include "engine/ui/Button.h"

namespace engine {

VESTREL_TYPE(Button) { type.Field("onClick", &Button::onClick_); }

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Click();
}

}  // namespace engine
