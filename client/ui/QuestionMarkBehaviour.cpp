/*
 * Turns the tooltip object on at pointer down and off at pointer up, keeping no state beyond the
 * object's own active flag.
 */
#include "client/ui/QuestionMarkBehaviour.h"

namespace Vestrel {

void QuestionMarkBehaviour::OnPointerDown(engine::PointerEventData&) {
  if (engine::GameObject* t = tooltip.Get()) t->SetActive(true);
}

void QuestionMarkBehaviour::OnPointerUp(engine::PointerEventData&) {
  if (engine::GameObject* t = tooltip.Get()) t->SetActive(false);
}

VESTREL_TYPE(QuestionMarkBehaviour) { type.Field("tooltip", &QuestionMarkBehaviour::tooltip); }

}  // namespace Vestrel
