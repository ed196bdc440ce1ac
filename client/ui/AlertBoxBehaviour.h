#pragma once
// AlertBoxBehaviour: on the root of every box template. The code that shows a box never destroys
// it, so each button of a box template has Close as its first click binding; the button's own
// action, added by the box creator, runs after it in the same click, while the box still exists
// (a destroyed object goes at the end of the frame).

#include "engine/core/Behaviour.h"

namespace Vestrel {

class AlertBoxBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AlertBoxBehaviour, engine::Behaviour)
 public:
  // Destroys the box.
  void Close();
};

}  // namespace Vestrel
