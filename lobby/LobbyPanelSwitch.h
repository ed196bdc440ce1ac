#pragma once
// LobbyPanelSwitch: opens and closes one panel of the lobby (the board with the touch blocker
// behind it), for the layout's open and close buttons.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class LobbyPanelSwitch : public engine::Behaviour {
  VESTREL_OBJECT(LobbyPanelSwitch, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> blocker;  // may be unset

  void Open();
  void Close();
};

}  // namespace Vestrel
