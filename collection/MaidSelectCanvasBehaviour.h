#pragma once
// The squad pickers: a panel of portrait buttons of the player's maids from which a squad of up to
// MAX_SELECTABLE_MAIDS (5; the room-maid picker sets 8) is picked, numbered in pick order. A tap
// on a picked maid unpicks her and the numbers close the gap; a tap when the squad is full does
// nothing. Taps never move buttons: picked maids come first at the next re-sort.
//
// The portraits are built once, when the picker first becomes active; every showing re-sorts
// (the sorter's current criterion, then the picked first). The squad travels on as maid keys in
// pick order.
//
// Variants:
//   StageSelectSceneMaidSelectCanvas  restores the last story squad on the first frame after its
//                                     first showing; its back button hands the squad to the stage
//                                     screen and shows that screen's own back button again
//   PvpMaidSelectCanvasBehaviour      the same with the last arena squad and the arena lobby
//   ObeliskLobbyMaidSelectBehaviour   leaves out the maids that guard an obelisk floor; Challenge
//                                     fills the obelisk carrier on "DataHolder" and opens
//                                     "Obelisk"; the challenge button needs one pick at least
// MaidEntryPortraitsHandler: the lobby's row of entry portraits showing the current squad.
//
// The screens that take the squad (stage select, arena lobby) implement IMaidEntryReceiver.
// Held picks are handles: a button that is gone is skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Vestrel {

// A screen that shows a squad handed back by a picker.
class IMaidEntryReceiver {
 public:
  virtual ~IMaidEntryReceiver() = default;
  virtual void SetMaidEntryPortraits(const std::vector<std::string>& maidKeys) = 0;
};

class MaidSelectCanvasBehaviour : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(MaidSelectCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr int32_t DEFAULT_MAX_SELECTABLE_MAIDS = 5;

  engine::Ref<engine::GameObject> maidPanel;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::GameObject> maidPortraitButton;  // template
  engine::Ref<MaidPortraitsSorter> maidPortraitsSorter;
  std::vector<engine::Ref<engine::GameObject>> maidPortraitInstances;
  MaidPortraitButtonList maidPortraitButtonBehaviours;  // creation order; shared with the sorter
  MaidPortraitButtonList selectedMaidPortraitButtons;   // pick order: index i has number i + 1
  int32_t MAX_SELECTABLE_MAIDS = DEFAULT_MAX_SELECTABLE_MAIDS;

  // The set-up when the picker is created: the portraits, then the back button's binding.
  void Awake() override;
  // Each showing: re-sort (when the sorter is set), picked first.
  void OnEnable() override;

  virtual void LoadMaidPortraits();
  virtual void BackButtonClicked();
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;

  // The first button of the list with that key, or null.
  MaidPortraitButtonBehaviour* GetMaidPortraitButton(const std::string& maidKey) const;
  // The keys of the picked buttons in pick order.
  std::vector<std::string> PickedKeys() const;

 protected:
  // Makes one portrait button for `maidKey` under the panel and lists it.
  MaidPortraitButtonBehaviour* AddPortrait(const std::string& maidKey);
  void Resort();
  // Drops picks whose button is gone, keeping the numbers in step.
  void RenumberPicks();
};

// The stage select screen's picker.
class StageSelectSceneMaidSelectCanvas : public MaidSelectCanvasBehaviour {
  VESTREL_OBJECT(StageSelectSceneMaidSelectCanvas, MaidSelectCanvasBehaviour)
 public:
  engine::Ref<engine::Component> stageSelectCanvas;  // an IMaidEntryReceiver
  engine::Ref<engine::GameObject> selectStageBackButton;

  void Start() override;
  void BackButtonClicked() override;

 protected:
  // The remembered squad (story or arena).
  virtual std::vector<std::string> RememberedSquad() const;
  void RestoreSquad();
};

// The arena lobby's picker.
class PvpMaidSelectCanvasBehaviour : public MaidSelectCanvasBehaviour {
  VESTREL_OBJECT(PvpMaidSelectCanvasBehaviour, MaidSelectCanvasBehaviour)
 public:
  engine::Ref<engine::Component> pvpLobbyCanvas;  // an IMaidEntryReceiver

  void Start() override;
  void BackButtonClicked() override;
};

// The obelisk lobby's picker.
class ObeliskLobbyMaidSelectBehaviour : public MaidSelectCanvasBehaviour {
  VESTREL_OBJECT(ObeliskLobbyMaidSelectBehaviour, MaidSelectCanvasBehaviour)
 public:
  static constexpr const char* OBELISK_SCENE = "Obelisk";

  engine::Ref<engine::Button> challengeButton;
  engine::Ref<ObeliskFloorDataModel> obeliskFloorDataModel;

  void Awake() override;
  void Start() override;
  void Set(ObeliskFloorDataModel* floor) { obeliskFloorDataModel = floor; }
  void UpdateChallengeButton();
  static bool IsOccupied(int64_t maidId);
  void Challenge();

  void LoadMaidPortraits() override;
  void BackButtonClicked() override;
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;
};

// The lobby's row of entry portraits (a plain object of the lobby screen).
class MaidEntryPortraitsHandler {
 public:
  static constexpr const char* NO_PORTRAIT_ALERT = "CANNOT_FIND_MAID_PORTRAIT_ALERT_BOX";

  MaidEntryPortraitsHandler(engine::Ref<engine::GameObject> entryPanel,
                            std::vector<engine::Ref<engine::Image>> maidEntryPortraitImages)
      : maidEntryPortraitImages(std::move(maidEntryPortraitImages)),
        entryPanel(std::move(entryPanel)) {}

  std::vector<engine::Ref<engine::Image>> maidEntryPortraitImages;
  engine::Ref<engine::GameObject> entryPanel;
  std::vector<std::string> maidEntry;

  // Shows image i for key i (the worn skin's portrait, else the base one); hides the rest. A key
  // without a base portrait raises the alert and leaves its image as it was.
  void SetMaidEntryPortraits(const std::vector<std::string>& maidKeys);
};

}  // namespace Vestrel
