#pragma once
// Tutorial overlays: a dialog box with typed texts over a dimming curtain, and a highlight placed
// on the control to press next. TutorialViewBehaviour sequences the texts; each screen has a
// subclass that chooses the step and where to point.
//
// Text n of step s is the translation key `tutorialTextKey` + s + "_" + n (n from 1, decimal); a
// step's texts end at the first n the translations lack (tested before translating, so nothing
// is logged). The key is tested in the current language: a text missing in one language ends the
// step there.
//
// Base start-up (lobby, supply, manage maids), run once when the screen has been created: nothing
// when the player has finished the tutorial (or no player is signed in); otherwise the step from
// GetTutorialIndex, the box shown, OnDialogButtonClick made the dialog button's listener and
// called once for the first text.
//
// LobbyTutorialViewBehaviour, step derived at every visit: 1 without the tutorial maid
// ("MAID_ROVEZOD_NAME"), 2 while no owned maid has EXP, else 3, which reports the tutorial
// finished (DoneTutorial behind the loading overlay; on failure the error box, and the next visit
// reports again). After a step's last text the highlight points at the supply, manage-maids or
// battle button.
//
// SupplyTutorialViewBehaviour: step 1 points at the tutorial draw, step 2 (the maid is owned) at
// the back button; confirming the draw result derives the step again and restarts at text 1. A
// finished player sees no tutorial draw button.
//
// DispatchTutorialViewBehaviour, PvpLobbyTutorialViewBehaviour: once per device, remembered by
// the preference key written (integer 1) after the last text; they ignore the tutorial flag.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vestrel {

class TypeWriter;

class TutorialViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(TutorialViewBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Button> dialogButton;
  engine::Ref<engine::GameObject> dialogBox;
  engine::Ref<engine::GameObject> curtain;
  engine::Ref<TypeWriter> tutorialTypeWriter;
  engine::Ref<engine::GameObject> highlight;
  uint32_t textIndex = 0;
  uint32_t tutorialIndex = 0;
  std::string tutorialTextKey;

  void Start() override { StartUp(); }

  virtual void StartUp();
  virtual uint32_t GetTutorialIndex() { return 0; }
  virtual void OnDialogButtonClick() {}

  std::optional<std::string> GetNextTutorialText();
  void ShowBox();
  void HideBox();
  void CheckTutorialOver();
  void CheckTutorialOverCallback(const std::string& reply);

  // The key of text `text` of step `step`.
  std::string TextKey(uint32_t step, uint32_t text) const;
  // Shows the highlight at the world position of `target`; nothing without a target.
  void PointAt(const engine::GameObject* target);
  // Types `text` with the tutorial's type writer.
  void Type(const std::string& text);

 protected:
  // The player has finished the tutorial, or there is no player to guide.
  static bool TutorialFinished();
  void HideHighlight();
};

class LobbyTutorialViewBehaviour : public TutorialViewBehaviour {
  VESTREL_OBJECT(LobbyTutorialViewBehaviour, TutorialViewBehaviour)
 public:
  static constexpr const char* TUTORIAL_GACHA_MAID_NAME = "MAID_ROVEZOD_NAME";

  engine::Ref<engine::GameObject> supplyButton;
  engine::Ref<engine::GameObject> manageMaidButton;
  engine::Ref<engine::GameObject> battleButton;

  void StartUp() override;
  uint32_t GetTutorialIndex() override;
  void OnDialogButtonClick() override;
  // The EXP of the first owned maid that has any, else 0.
  static int64_t HighestEXP();
};

class SupplyTutorialViewBehaviour : public TutorialViewBehaviour {
  VESTREL_OBJECT(SupplyTutorialViewBehaviour, TutorialViewBehaviour)
 public:
  engine::Ref<engine::Button> gachaConfirm;
  engine::Ref<engine::GameObject> gachaAgain;
  engine::Ref<engine::Button> summonButton;  // the tutorial draw
  engine::Ref<engine::GameObject> back;

  void StartUp() override;
  uint32_t GetTutorialIndex() override;
  void OnDialogButtonClick() override;
  void OnGachaConfirm();

 private:
  void OnSummonPressed();
};

// The once-per-device overlays of the dispatch screen and the arena lobby.
class OneTimeTutorialViewBehaviour : public TutorialViewBehaviour {
  VESTREL_OBJECT(OneTimeTutorialViewBehaviour, TutorialViewBehaviour)
 public:
  std::string tutorialOverText;  // the preference key

  void StartUp() override;
  uint32_t GetTutorialIndex() override { return 1; }
  void OnDialogButtonClick() override;

 protected:
  std::string textKey_;
};

class DispatchTutorialViewBehaviour : public OneTimeTutorialViewBehaviour {
  VESTREL_OBJECT(DispatchTutorialViewBehaviour, OneTimeTutorialViewBehaviour)
 public:
  DispatchTutorialViewBehaviour() {
    tutorialOverText = "DISPATCH_TUTORIAL_OVER";
    textKey_ = "TUTORIAL_DIALOG_DISPATCH_";
  }
};

class PvpLobbyTutorialViewBehaviour : public OneTimeTutorialViewBehaviour {
  VESTREL_OBJECT(PvpLobbyTutorialViewBehaviour, OneTimeTutorialViewBehaviour)
 public:
  PvpLobbyTutorialViewBehaviour() {
    tutorialOverText = "PVPLOBBY_TUTORIAL_OVER";
    textKey_ = "TUTORIAL_DIALOG_ARENA_";
  }
};

}  // namespace Vestrel
