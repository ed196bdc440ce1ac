#pragma once
// PanelCloser: the close control of a panel made from a template or placed in a scene (the
// description popup, the package opening panel, the grade disassembly's confirmation): Close()
// hides the panel, or destroys it when it is a copy made for one showing (`destroy`).

#include "engine/core/Behaviour.h"

namespace Vestrel {

class PanelCloser : public engine::Behaviour {
  VESTREL_OBJECT(PanelCloser, engine::Behaviour)
 public:
  bool destroy = false;

  void Close();
};

}  // namespace Vestrel
