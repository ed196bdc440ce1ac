#pragma once
// The manage-maids tutorial: walks a new player through growing the maid of the tutorial draw by
// hanging listeners on the screen's buttons and moving the highlight from control to control
// while typed texts ("TUTORIAL_DIALOG_MANAGEMAIDS_" + step + "_" + n) explain each step. It never
// drives the screens and never talks to the server; both forms stay silent once the player has
// finished the tutorial.
//
// ManageMaidsTutorialViewBehaviour (on the tutorial base): step 1 open a maid and her level-up
// panel, 2 pick a report and raise its count, 3 a chip slot and the chip picker, 4 leave. Steps 1,
// 2 and 4 stop at their last text; step 3 runs on into step 4. Confirming or cancelling the
// level-up restarts step 3 at its first text and waits for the next press (WaitForClick), which
// advances the texts once more: a press on the dialog button itself advances twice. Portraits
// made after the start-up get no listener. The chip picker is hooked once per visit.
//
// ManageMaidsTutorialStandaloneBehaviour: a linear form with one fixed text per stage. Each stage
// adds the next stage's listener when it is reached and none is ever removed, so reaching a
// stage again adds its listener again and a later press repeats that stage once per listener.

#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "lobby/story/TutorialViewBehaviour.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vestrel {

class TypeWriter;

// The editor references both forms share.
struct ManageMaidsTutorialPlaces {
  engine::Ref<engine::GameObject> maidPanel;
  engine::Ref<engine::GameObject> battleReportPanel;
  engine::Ref<engine::GameObject> selectChipPanelContent;
  engine::Ref<engine::Button> levelUpPanelOpenButton;
  engine::Ref<engine::Button> levelUpConfirmButton;
  engine::Ref<engine::Button> upArrowButton;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::GameObject> firstMaidPosition;
  engine::Ref<engine::GameObject> levelupPosition;
  engine::Ref<engine::GameObject> reportPosition;
  engine::Ref<engine::GameObject> upButtonPosition;
  engine::Ref<engine::GameObject> levelupConfirmPosition;
  engine::Ref<engine::GameObject> fistChipSlotPosition;
  engine::Ref<engine::GameObject> chipItemSlotPosition;
};

class ManageMaidsTutorialViewBehaviour : public TutorialViewBehaviour,
                                         public ManageMaidsTutorialPlaces {
  VESTREL_OBJECT(ManageMaidsTutorialViewBehaviour, TutorialViewBehaviour)
 public:
  engine::Ref<engine::GameObject> chipSlotPanel;
  engine::Ref<engine::Button> levelUpCancleButton;
  engine::Ref<engine::Button> overclockPanelOpenButton;
  engine::Ref<engine::Button> maidPopupBackButton;
  bool onclickHandled = false;

  void StartUp() override;
  uint32_t GetTutorialIndex() override { return 1; }
  void OnDialogButtonClick() override;

  void OnMaidPortraitButtonClick();
  void OnLevelUpPanelOpenButtonClick();
  void BattleReportItemSlotClicked();
  void OnUpArrowClicked();
  void OnConfirmLevelUpClick();
  void OnMaidPopupBackButtonClick();

  engine::Routine FindMaidButton();
  engine::Routine FindChipButton();
  engine::Routine BattleReportPanelOpened();
  engine::Routine WaitForClick();
  engine::Routine OnSelectChipOpened();

 private:
  void StartSelectChipWatch();
};

class ManageMaidsTutorialStandaloneBehaviour : public engine::Behaviour,
                                               public ManageMaidsTutorialPlaces {
  VESTREL_OBJECT(ManageMaidsTutorialStandaloneBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> dialogBox;
  engine::Ref<TypeWriter> tutorialTypeWriter;
  engine::Ref<engine::GameObject> highlight;
  engine::Ref<engine::Button> overclockButton;

  void Start() override;

  void OnMaidPortraitButtonClick();
  void OnLevelUpButtonPressed();
  void OnBattleReportItemClick();
  void OnUpArrowButtonClick();
  void OnLevelUpConfirmButtonPressed();
  void OnFirstChipslotClick();
  void OnChipItemSlotClick();

  engine::Routine BattleReportWait();
  engine::Routine SelectChipOpenWait();

 private:
  // Hides and shows the highlight again (restarting its animation), then moves it.
  void Place(const engine::GameObject* target);
  void TypeKey(std::string_view key);
  void ShowDialogBox(bool shown);
};

}  // namespace Vestrel
