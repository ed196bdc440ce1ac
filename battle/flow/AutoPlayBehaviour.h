#pragma once
// AutoPlayBehaviour: auto-play of the battle HUD. Switching it on raises the process-wide AutoOn
// (a selected maid is unselected by her button); while it is on it presses, through the buttons'
// own click, every shown and interactable ultimate button of `maidButtons` (the player's, or for
// an arena opponent the hidden ones), one after another with PRESS_INTERVAL real seconds between
// presses, so it also works while an ultimate holds game time.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class MaidButtonBehaviour;

class AutoPlayBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AutoPlayBehaviour, engine::Behaviour)
 public:
  static constexpr float PRESS_INTERVAL = 0.2f;

  static engine::Event<> AutoOn;

  bool isAutoOn = false;
  std::vector<engine::Ref<MaidButtonBehaviour>> maidButtons;

  void SwitchOn();
  void SwitchOff();
  engine::Routine PressUltimates();

 private:
  engine::RoutineHandle presses_;
};

}  // namespace Vestrel
