#pragma once
// QuestionMarkBehaviour: a press-and-hold tooltip; the pointer pressed on the element shows the
// tooltip, released hides it. Without a tooltip it does nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Vestrel {

class QuestionMarkBehaviour : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
  VESTREL_OBJECT(QuestionMarkBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> tooltip;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace Vestrel
