#pragma once
// Button: raises onClick when clicked while interactable (press and release on it, no drag in
// between). Click() does the same from code (auto-play presses buttons this way): it raises
// onClick only when the button is interactable and active; onClick().Invoke() raises it
// unconditionally. onClick holds both the template's bindings by method name (the reflected
// "onClick" field) and the listeners code adds (WidgetEvent.h).

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  VESTREL_OBJECT(Button, Selectable)
 public:
  WidgetEvent<>& onClick() { return onClick_; }
  // True when the click went through.
  bool Click();

  void OnPointerClick(PointerEventData& data) override;

 private:
  WidgetEvent<> onClick_;
};

}  // namespace engine
