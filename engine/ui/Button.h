#pragma once
// Button: raises onClick when clicked while interactable (press and release on it, no drag in
// between). Click() does the same from code (auto-play presses buttons this way): it raises
// onClick only when the button is interactable and active; onClick().Invoke() raises it
// unconditionally. Listeners are engine::Event listeners (see Event.h); bindings by method
// name made by template loading add to the same event.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  VESTREL_OBJECT(Button, Selectable)
 public:
  Event<>& onClick() { return onClick_; }
  // True when the click went through.
  bool Click();

  void OnPointerClick(PointerEventData& data) override;

 private:
  Event<> onClick_;
};

}  // namespace engine
