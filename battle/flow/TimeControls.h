#pragma once
// The battle's time controls. Game time runs at the engine's time scale: 1 or 2 (the chosen speed,
// kept in the preference "timeScale"), 0 (paused, an ultimate's freeze, a dialogue) or 0.5 (the
// last kill's slow motion).
//
// FasterToggleBehaviour (on the speed toggle): restores the stored speed at start and shows the
// toggle on when the scale is not 1; a change sets 2 (on) or 1 (off) and stores it; a win sets 1
// (the preference keeps the chosen speed).
// PauseToggleBehaviour (on the pause toggle): on saves the scale and sets 0 (and shows the pause
// panel), off gives the saved scale back; it also tells BattlePause whether the battle is paused.
// Both toggles are not interactable while an ultimate runs (the speed toggle's "NormalSpeedImage"
// turns gray), so neither overwrites the freeze's own restore value.
// TimeScaleSetter restores the stored speed when its object is created; ForceTimeScaleToOne sets 1
// when it starts; SetTimeScale::Set sets the given scale (bound to a control or an animation).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class FasterToggleBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FasterToggleBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Toggle> fasterToggle;
  engine::Ref<engine::Image> onImage;
  std::string dataName = "timeScale";

  void Start() override;
  void OnValueChanged();
  void OnStageClear();
  engine::Routine MonitorUltimateUsage();
};

class PauseToggleBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(PauseToggleBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::Toggle> pauseToggle;
  float previousTimeScale = 1.0f;

  void Start() override;
  void OnValueChanged();
  engine::Routine MonitorUltimateUsage();
  void OnDestroy() override;
};

class TimeScaleSetter : public engine::Behaviour {
  VESTREL_OBJECT(TimeScaleSetter, engine::Behaviour)
 public:
  // Kept for the scene files; the restore does not use it.
  engine::Ref<engine::Toggle> fasterToggle;

  void Awake() override;
};

class ForceTimeScaleToOne : public engine::Behaviour {
  VESTREL_OBJECT(ForceTimeScaleToOne, engine::Behaviour)
 public:
  void Start() override;
};

class SetTimeScale : public engine::Behaviour {
  VESTREL_OBJECT(SetTimeScale, engine::Behaviour)
 public:
  void Set(float timeScale);
};

}  // namespace Vestrel
