/*
 * Runs two forms of a guided lesson by reacting to button clicks. ManageMaidsTutorialViewBehaviour
 * tracks its place in tutorialIndex (the step) and textIndex (the text within it): click handlers
 * set the pair, then OnDialogButtonClick types the next text and points at the control that goes
 * with the step. ManageMaidsTutorialStandaloneBehaviour keeps no such counters; its place is given
 * by the listeners added so far. Lists that fill later are polled by routines, which hook the new
 * entries once a child appears. Button Refs are checked before a listener is added, so an
 * unassigned button just goes without its hook.
 */
#include "lobby/story/ManageMaidsTutorial.h"

#include "client/state/MyInfo.h"
#include "client/state/Player.h"
#include "client/ui/Localizer.h"
#include "collection/ChipSlots.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "lobby/story/TypeWriter.h"

namespace Vestrel {

namespace {

// A missing parent counts as having no children, so a routine waiting for the first child simply
// goes on waiting.
int ChildCount(const engine::Ref<engine::GameObject>& parent) {
  const engine::GameObject* object = parent.Get();
  return object ? static_cast<int>(object->children().size()) : 0;
}

// Null passes through and an index past the end gives null, so calls can be nested:
// Child(Child(panel, 1), 0) is null when the panel has fewer than two children.
engine::GameObject* Child(const engine::GameObject* parent, size_t index) {
  if (!parent || index >= parent->children().size()) return nullptr;
  return parent->children()[index].get();
}

// The button of a list entry: on the entry or below it.
engine::Button* ButtonOf(const engine::GameObject* entry) {
  if (!entry) return nullptr;
  // The entry's own button wins over one further down, so a nested button is hooked only when the
  // entry has none itself.
  if (engine::Button* own = entry->GetComponent<engine::Button>()) return own;
  return entry->GetComponentInChildren<engine::Button>(true);
}

engine::GameObject* ObjectOf(const engine::Ref<engine::Button>& button) {
  engine::Button* b = button.Get();
  return b ? b->gameObject() : nullptr;
}

}  // namespace

// ---- ManageMaidsTutorialViewBehaviour

void ManageMaidsTutorialViewBehaviour::StartUp() {
  // Returns before any listener is added and before the base StartUp, so for a finished player
  // this class does nothing to the screen.
  if (TutorialFinished()) return;
  // Step and text number complete the key: step 2, text 1 gives TUTORIAL_DIALOG_MANAGEMAIDS_2_1.
  // It is set before the base StartUp at the end of this method.
  tutorialTextKey = "TUTORIAL_DIALOG_MANAGEMAIDS_";
  // The marker is switched on here only if portraits already exist; with an empty panel neither
  // the marker nor the portraits are touched.
  if (const engine::GameObject* panel = maidPanel.Get(); panel && !panel->children().empty()) {
    if (engine::GameObject* marker = highlight.Get()) marker->SetActive(true);
    for (const auto& child : panel->children()) {
      auto* portrait = child->GetComponent<MaidPortraitButtonBehaviour>();
      // Children without a portrait component, or whose portrait has no button, are passed over.
      if (engine::Button* button = portrait ? portrait->button.Get() : nullptr)
        button->onClick().Add(this, &ManageMaidsTutorialViewBehaviour::OnMaidPortraitButtonClick);
    }
  }
  using Self = ManageMaidsTutorialViewBehaviour;
  if (engine::Button* b = levelUpPanelOpenButton.Get())
    b->onClick().Add(this, &Self::OnLevelUpPanelOpenButtonClick);
  if (engine::Button* b = upArrowButton.Get()) b->onClick().Add(this, &Self::OnUpArrowClicked);
  if (engine::Button* b = levelUpConfirmButton.Get())
    b->onClick().Add(this, &Self::OnConfirmLevelUpClick);
  // Cancel shares the confirm handler, so the lesson moves on to the chip slots whether or not the
  // level-up was made.
  if (engine::Button* b = levelUpCancleButton.Get())
    b->onClick().Add(this, &Self::OnConfirmLevelUpClick);
  if (engine::Button* b = maidPopupBackButton.Get())
    b->onClick().Add(this, &Self::OnMaidPopupBackButtonClick);
  TutorialViewBehaviour::StartUp();
}

// Advances the lesson by one text and is shared by the dialog button, the step changes,
// WaitForClick and the entries of the chip picker. While the step still has texts, one is typed
// and the pointing for that step is done again. Step 2 has no branch because
// BattleReportPanelOpened does its pointing.
void ManageMaidsTutorialViewBehaviour::OnDialogButtonClick() {
  if (std::optional<std::string> text = GetNextTutorialText()) {
    Type(*text);
    if (tutorialIndex == 1)
      StartRoutine(FindMaidButton());
    else if (tutorialIndex == 3)
      StartRoutine(FindChipButton());
    else if (tutorialIndex == 4)
      PointAt(ObjectOf(backButton));
    return;
  }
  if (tutorialIndex != 3) return;  // steps 1, 2 and 4 keep their last text
  // The text counter restarts with the step, so the nested call asks for the first text of step 4.
  // The recursion goes one level deep at most: if step 4 has no text either, tutorialIndex is 4 by
  // then and the check above returns.
  textIndex = 0;
  tutorialIndex = 4;
  ShowBox();
  OnDialogButtonClick();
}

// Points at the first maid only once the panel has a child, as the portraits may be made after the
// first text is typed.
engine::Routine ManageMaidsTutorialViewBehaviour::FindMaidButton() {
  co_await engine::WaitUntil([self = engine::Ref<ManageMaidsTutorialViewBehaviour>(this)] {
    return !self || ChildCount(self->maidPanel) > 0;
  });
  PointAt(firstMaidPosition.Get());
}

// Unlike FindMaidButton it points without waiting for a panel; nothing runs after the one-frame
// suspension.
engine::Routine ManageMaidsTutorialViewBehaviour::FindChipButton() {
  PointAt(fistChipSlotPosition.Get());
  co_await engine::NextFrame();
}

// The box is hidden so that it does not cover the popup's controls, and the overclock button is
// disabled to leave the level-up as the way forward. Nothing in this class enables that button
// again.
void ManageMaidsTutorialViewBehaviour::OnMaidPortraitButtonClick() {
  HideBox();
  PointAt(levelupPosition.Get());
  if (engine::Button* overclock = overclockPanelOpenButton.Get()) overclock->SetInteractable(false);
}

void ManageMaidsTutorialViewBehaviour::OnLevelUpPanelOpenButtonClick() {
  // Only step 1 leads on from here. Opening the panel again during step 2 or later would otherwise
  // throw the lesson back to the first text of step 2.
  if (tutorialIndex != 1) return;
  textIndex = 0;
  tutorialIndex = 2;
  // The portrait click hid the box, so it has to come back before the text of step 2 is typed.
  ShowBox();
  OnDialogButtonClick();
  StartRoutine(BattleReportPanelOpened());
}

// Waits for the reports to be listed, then hooks the first button found on the panel or below it
// and points at the report. The next move of the marker comes from that button's click.
engine::Routine ManageMaidsTutorialViewBehaviour::BattleReportPanelOpened() {
  co_await engine::WaitUntil([self = engine::Ref<ManageMaidsTutorialViewBehaviour>(this)] {
    return !self || ChildCount(self->battleReportPanel) > 0;
  });
  if (engine::Button* slot = ButtonOf(battleReportPanel.Get()))
    slot->onClick().Add(this, &ManageMaidsTutorialViewBehaviour::BattleReportItemSlotClicked);
  PointAt(reportPosition.Get());
}

void ManageMaidsTutorialViewBehaviour::BattleReportItemSlotClicked() {
  PointAt(upButtonPosition.Get());
}

// Runs on each press of the arrow; repeated presses just set the same marker position and keep the
// box hidden until the level-up is confirmed or cancelled.
void ManageMaidsTutorialViewBehaviour::OnUpArrowClicked() {
  PointAt(levelupConfirmPosition.Get());
  HideBox();
}

void ManageMaidsTutorialViewBehaviour::OnConfirmLevelUpClick() {
  ShowBox();
  // Both counters are set before OnDialogButtonClick, which reads tutorialIndex to choose
  // FindChipButton; with the old step it would point elsewhere or not at all.
  textIndex = 0;
  tutorialIndex = 3;
  OnDialogButtonClick();
  StartRoutine(WaitForClick());
}

void ManageMaidsTutorialViewBehaviour::OnMaidPopupBackButtonClick() {
  PointAt(ObjectOf(backButton));
  // Hiding comes before the advance on purpose of order: if step 3 has run out of texts,
  // OnDialogButtonClick enters step 4 and its ShowBox has the last word. In the same way its
  // pointing overrides the one above.
  HideBox();
  OnDialogButtonClick();
}

// Takes step 3 from its first text to the next one in three waits: a mouse press or touch, a
// second child in the chip slot panel, and a first slot inside that child. Only then is there a
// slot button to hook.
engine::Routine ManageMaidsTutorialViewBehaviour::WaitForClick() {
  engine::Ref<ManageMaidsTutorialViewBehaviour> self(this);
  co_await engine::WaitUntil(
      [] { return engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0; });
  co_await engine::WaitUntil([self] { return !self || ChildCount(self->chipSlotPanel) > 1; });
  co_await engine::WaitUntil([self] {
    const engine::GameObject* slots = self ? Child(self->chipSlotPanel.Get(), 1) : nullptr;
    return !self || (slots && !slots->children().empty());
  });
  // The waits also end when this object has gone, so self must be checked before any member is
  // used.
  if (!self) co_return;
  // The slots sit in the panel's second child: with children A and B, where B holds S1 and S2,
  // this picks S1.
  engine::GameObject* firstSlot = Child(Child(chipSlotPanel.Get(), 1), 0);
  if (engine::Button* slot = ButtonOf(firstSlot))
    slot->onClick().Add(this, &ManageMaidsTutorialViewBehaviour::StartSelectChipWatch);
  OnDialogButtonClick();
}

// A click listener cannot run a routine by itself, so this wrapper hands it to StartRoutine.
void ManageMaidsTutorialViewBehaviour::StartSelectChipWatch() {
  StartRoutine(OnSelectChipOpened());
}

engine::Routine ManageMaidsTutorialViewBehaviour::OnSelectChipOpened() {
  if (onclickHandled) co_return;
  // Set before the wait, so a second slot click while the picker is still filling returns at once.
  // Otherwise each entry would get the listener twice and one choice would advance two texts.
  onclickHandled = true;
  co_await engine::WaitUntil([self = engine::Ref<ManageMaidsTutorialViewBehaviour>(this)] {
    return !self || ChildCount(self->selectChipPanelContent) > 0;
  });
  if (const engine::GameObject* content = selectChipPanelContent.Get()) {
    // Any entry counts as the choice, not just the one pointed at, so every entry with a button is
    // hooked.
    for (const auto& entry : content->children())
      if (engine::Button* button = ButtonOf(entry.get()))
        button->onClick().Add(this, &ManageMaidsTutorialViewBehaviour::OnDialogButtonClick);
  }
  PointAt(chipItemSlotPosition.Get());
}

// ---- ManageMaidsTutorialStandaloneBehaviour

void ManageMaidsTutorialStandaloneBehaviour::Place(const engine::GameObject* target) {
  engine::GameObject* marker = highlight.Get();
  // Without a target the marker stays where it is and is not toggled.
  if (!marker || !target) return;
  marker->SetActive(false);
  marker->SetActive(true);
  marker->transform()->SetPosition(target->transform()->position());
}

void ManageMaidsTutorialStandaloneBehaviour::TypeKey(std::string_view key) {
  // A key without a translation types an empty text instead of showing the raw key.
  if (TypeWriter* writer = tutorialTypeWriter.Get())
    writer->TypeWrite(Localizer::KeyToTerm(key).value_or(std::string()));
}

void ManageMaidsTutorialStandaloneBehaviour::ShowDialogBox(bool shown) {
  if (engine::GameObject* box = dialogBox.Get()) box->SetActive(shown);
}

void ManageMaidsTutorialStandaloneBehaviour::Start() {
  // No player loaded is treated like a finished tutorial: no box, no listener.
  if (!Client::MyInfo::Player || Client::MyInfo::Player->FinishedTutorial) return;
  ShowDialogBox(true);
  TypeKey(TranslationKey("TUTORIAL_DIALOG_MANAGEMAIDS_1_1"));
  Place(firstMaidPosition.Get());
  if (engine::Button* overclock = overclockButton.Get()) overclock->SetInteractable(false);
  // There is no wait here, unlike for the reports and the chips: the panel must already hold its
  // first portrait when Start runs, or the lesson stops after its first text.
  engine::Button* first = ButtonOf(Child(maidPanel.Get(), 0));
  if (!first) {
    engine::Log::Error("manage-maids tutorial: no maid portrait to point at");
    return;
  }
  first->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnMaidPortraitButtonClick);
}

void ManageMaidsTutorialStandaloneBehaviour::OnMaidPortraitButtonClick() {
  Place(levelupPosition.Get());
  if (engine::Button* b = levelUpPanelOpenButton.Get())
    b->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnLevelUpButtonPressed);
}

void ManageMaidsTutorialStandaloneBehaviour::OnLevelUpButtonPressed() {
  TypeKey(TranslationKey("TUTORIAL_DIALOG_MANAGEMAIDS_2_1"));
  Place(reportPosition.Get());
  // The marker already stands at the report position while the routine waits for an entry to hook.
  StartRoutine(BattleReportWait());
}

engine::Routine ManageMaidsTutorialStandaloneBehaviour::BattleReportWait() {
  co_await engine::WaitUntil([self = engine::Ref<ManageMaidsTutorialStandaloneBehaviour>(this)] {
    return !self || ChildCount(self->battleReportPanel) > 0;
  });
  if (engine::Button* slot = ButtonOf(Child(battleReportPanel.Get(), 0)))
    slot->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnBattleReportItemClick);
}

void ManageMaidsTutorialStandaloneBehaviour::OnBattleReportItemClick() {
  Place(upButtonPosition.Get());
  // The box stays hidden through the arrow stage until OnLevelUpConfirmButtonPressed shows it
  // again.
  ShowDialogBox(false);
  if (engine::Button* b = upArrowButton.Get())
    b->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnUpArrowButtonClick);
}

void ManageMaidsTutorialStandaloneBehaviour::OnUpArrowButtonClick() {
  Place(levelupConfirmPosition.Get());
  if (engine::Button* b = levelUpConfirmButton.Get())
    b->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnLevelUpConfirmButtonPressed);
}

void ManageMaidsTutorialStandaloneBehaviour::OnLevelUpConfirmButtonPressed() {
  ShowDialogBox(true);
  Place(fistChipSlotPosition.Get());
  TypeKey(TranslationKey("TUTORIAL_DIALOG_MANAGEMAIDS_3_1"));
  // The event belongs to the slot class and not to one slot, so it can be hooked before any slot
  // exists and no chip slot panel is needed.
  ChipsetSlotBehaviour::ClickEventForTutorial().Add(
      this, &ManageMaidsTutorialStandaloneBehaviour::OnFirstChipslotClick);
}

void ManageMaidsTutorialStandaloneBehaviour::OnFirstChipslotClick() {
  Place(chipItemSlotPosition.Get());
  TypeKey(TranslationKey("TUTORIAL_DIALOG_MANAGEMAIDS_3_2"));
  StartRoutine(SelectChipOpenWait());
}

engine::Routine ManageMaidsTutorialStandaloneBehaviour::SelectChipOpenWait() {
  co_await engine::WaitUntil([self = engine::Ref<ManageMaidsTutorialStandaloneBehaviour>(this)] {
    return !self || ChildCount(self->selectChipPanelContent) > 0;
  });
  // Only the first entry leads on to the last stage; the other form hooks them all.
  if (engine::Button* entry = ButtonOf(Child(selectChipPanelContent.Get(), 0)))
    entry->onClick().Add(this, &ManageMaidsTutorialStandaloneBehaviour::OnChipItemSlotClick);
}

// Last stage: it adds no further listener and leaves the box open with the marker on the back
// button.
void ManageMaidsTutorialStandaloneBehaviour::OnChipItemSlotClick() {
  TypeKey(TranslationKey("TUTORIAL_DIALOG_MANAGEMAIDS_4_1"));
  Place(ObjectOf(backButton));
}

// ---- reflection

#define VESTREL_TUTORIAL_PLACES(T)                                  \
  type.Field("maidPanel", &T::maidPanel);                           \
  type.Field("battleReportPanel", &T::battleReportPanel);           \
  type.Field("selectChipPanelContent", &T::selectChipPanelContent); \
  type.Field("levelUpPanelOpenButton", &T::levelUpPanelOpenButton); \
  type.Field("levelUpConfirmButton", &T::levelUpConfirmButton);     \
  type.Field("upArrowButton", &T::upArrowButton);                   \
  type.Field("backButton", &T::backButton);                         \
  type.Field("firstMaidPosition", &T::firstMaidPosition);           \
  type.Field("levelupPosition", &T::levelupPosition);               \
  type.Field("reportPosition", &T::reportPosition);                 \
  type.Field("upButtonPosition", &T::upButtonPosition);             \
  type.Field("levelupConfirmPosition", &T::levelupConfirmPosition); \
  type.Field("fistChipSlotPosition", &T::fistChipSlotPosition);     \
  type.Field("chipItemSlotPosition", &T::chipItemSlotPosition)

VESTREL_TYPE(ManageMaidsTutorialViewBehaviour) {
  using T = ManageMaidsTutorialViewBehaviour;
  // The shared struct has no registration of its own, so the macro repeats its fields for each of
  // the two types.
  VESTREL_TUTORIAL_PLACES(T);
  type.Field("chipSlotPanel", &T::chipSlotPanel);
  // The string is the registered field name, so its spelling has to stay in step with whatever
  // refers to it.
  type.Field("levelUpCancleButton", &T::levelUpCancleButton);
  type.Field("overclockPanelOpenButton", &T::overclockPanelOpenButton);
  type.Field("maidPopupBackButton", &T::maidPopupBackButton);
}

VESTREL_TYPE(ManageMaidsTutorialStandaloneBehaviour) {
  using T = ManageMaidsTutorialStandaloneBehaviour;
  VESTREL_TUTORIAL_PLACES(T);
  type.Field("dialogBox", &T::dialogBox);
  type.Field("tutorialTypeWriter", &T::tutorialTypeWriter);
  // Registered here because this form does not derive from TutorialViewBehaviour and declares its
  // own marker, box and writer.
  type.Field("highlight", &T::highlight);
  type.Field("overclockButton", &T::overclockButton);
}

#undef VESTREL_TUTORIAL_PLACES

}  // namespace Vestrel
