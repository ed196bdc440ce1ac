/*
 * Switches the dot's whole game object on and off; a missing dot is skipped, and the button is
 * still handed back.
 */
#include "client/ui/DotableObject.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

engine::WidgetEvent<>* DotableObject::ShowDot() {
  if (engine::Image* dot = redDot.Get()) dot->gameObject()->SetActive(true);
  engine::Button* b = button.Get();
  // The address of the button's own event, so handlers added through it land on the button.
  return b ? &b->onClick() : nullptr;
}

void DotableObject::HideDot() {
  if (engine::Image* dot = redDot.Get()) dot->gameObject()->SetActive(false);
}

VESTREL_TYPE(DotableObject) {
  type.Field("button", &DotableObject::button);
  type.Field("redDot", &DotableObject::redDot);
  type.Method("HideDot", &DotableObject::HideDot);
}

}  // namespace Vestrel
