#pragma once
// Auto-play: while its toggle is on it presses, through the buttons' own click, the ultimate
// button (child "Button") of every maid button that is shown and interactable. Two presses are at
// least GAP seconds of real time and GAP seconds of game time apart, so the next press waits for
// the freeze of the last ultimate to end. Nothing is pressed before BattleStart, after Win or
// Lose, or while game time stands still (a pause, a dialogue).
//
// AutoPlayBehaviour: the story battles' variant, the own buttons only. Its toggle's state is kept
// in the preference "autoPlayOn" ("True"/"False"); switching it on after the start raises AutoOn
// (a selected maid is unselected by her button).
// PvpAutoPlayBehaviour: the arena's; always starts on, each pass casts the first ready own
// ultimate, then the first ready one of the opponent (the hidden buttons); off, neither side casts.
// ObeliskAutoPlayBehaviour: the obelisk's; the enemy maids cast whether the toggle is on or not.
//
// The operations the variants replace are virtual, in this order: the start step, OnBattleStart,
// PressUltimateButtons.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class MaidButtonBehaviour;

class AutoPlayBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AutoPlayBehaviour, engine::Behaviour)
 public:
  static constexpr float GAP = 0.2f;
  static constexpr const char* AUTO_ON = "autoPlayOn";

  static engine::Event<> AutoOn;

  engine::Ref<engine::Toggle> autoplayToggle;
  engine::Ref<engine::GameObject> maidButtonPanel;
  std::vector<engine::Ref<MaidButtonBehaviour>> maidButtonBehaviours;
  std::vector<engine::Ref<engine::Button>> ultimateButtons;
  std::vector<engine::Ref<engine::GameObject>> maidButtonAutos;
  engine::Ref<engine::CanvasGroup> maidButtonPanelCanvasGroup;
  bool battleStart = false;
  bool gameOver = false;
  bool realTimePassed = false;
  bool scaledTimePassed = false;

  void Start() override { StartStep(); }
  virtual void StartStep();
  virtual void OnBattleStart();
  virtual engine::Routine PressUltimateButtons();

  void OnValueChange(bool value);
  void OnBattleOver();
  bool IsOn() const { return autoplayToggle && autoplayToggle->isOn(); }

  // "True"/"False" in any case; anything else (or nothing) is off.
  static bool ParseStored(const std::string& text);

 protected:
  // Steps 1 (the listeners) and 3 (the canvas group) of the start step, and the gap timers.
  void Listen();
  void StartTimers();
  // The maid buttons under `panel`, in child order.
  static std::vector<engine::Ref<MaidButtonBehaviour>> ButtonsOf(engine::GameObject* panel);
  // The child "Button" of each maid button (null, with an error, where there is none).
  static std::vector<engine::Ref<engine::Button>> UltimateButtonsOf(
      const std::vector<engine::Ref<MaidButtonBehaviour>>& buttons);
  // Shown, interactable, and game time runs.
  static bool Ready(engine::Button* button);
  // The first ready button's index, or -1.
  static int FirstReady(const std::vector<engine::Ref<engine::Button>>& buttons);
  // Clicks the button and waits out the gap (also when the click is refused).
  engine::Routine PressAndWait(engine::Ref<engine::Button> button);

 private:
  engine::Routine RealTimer();
  engine::Routine ScaledTimer();
};

class PvpAutoPlayBehaviour : public AutoPlayBehaviour {
  VESTREL_OBJECT(PvpAutoPlayBehaviour, AutoPlayBehaviour)
 public:
  engine::Ref<engine::GameObject> opponentMaidButtonPanel;
  std::vector<engine::Ref<MaidButtonBehaviour>> opponentMaidButtonBehaviours;
  std::vector<engine::Ref<engine::Button>> opponentUltimateButtons;

  void StartStep() override;
  engine::Routine PressUltimateButtons() override;
};

class ObeliskAutoPlayBehaviour : public AutoPlayBehaviour {
  VESTREL_OBJECT(ObeliskAutoPlayBehaviour, AutoPlayBehaviour)
 public:
  engine::Ref<engine::GameObject> opponentMaidButtonPanel;
  std::vector<engine::Ref<MaidButtonBehaviour>> opponentMaidButtonBehaviours;
  std::vector<engine::Ref<engine::Button>> opponentUltimateButtons;

  engine::Routine PressUltimateButtons() override;
};

}  // namespace Vestrel
