/*
 * Builds the squad pickers' portrait buttons, tracks picks and hands the chosen maid keys on.
 * Awake fills the button list and gives it to the sorter; each showing then sorts it again. Taps
 * arrive in SlotClicked, which keeps the pick list and the numbers on the buttons in step, and
 * restoring a saved squad replays such taps. On leaving, the stage and arena pickers give
 * PickedKeys to their screen, while the obelisk picker puts them in the scene carrier. The entry
 * row turns keys back into portraits.
 */
#include "collection/MaidSelectCanvasBehaviour.h"

#include <algorithm>

#include "battle/flow/SceneData.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

// The cast also gives null for a null receiver, so an unset screen and one of the wrong type both
// end in the log. An empty squad is handed over like any other.
void HandTo(engine::Component* receiver, const std::vector<std::string>& keys) {
  if (auto* screen = dynamic_cast<IMaidEntryReceiver*>(receiver))
    screen->SetMaidEntryPortraits(keys);
  else
    engine::Log::Error("squad picker: no screen to take the squad");
}

}  // namespace

// ---- base

void MaidSelectCanvasBehaviour::Awake() {
  // A virtual call, so the obelisk picker's own filtering runs from here. The back button is
  // likewise bound once: the call through the member pointer reaches the variant's override.
  LoadMaidPortraits();
  if (engine::Button* back = backButton.Get())
    back->onClick().Add(this, &MaidSelectCanvasBehaviour::BackButtonClicked);
}

void MaidSelectCanvasBehaviour::OnEnable() { Resort(); }

void MaidSelectCanvasBehaviour::Resort() {
  MaidPortraitsSorter* sorter = maidPortraitsSorter.Get();
  if (!sorter) return;
  // The sort has to come first, because it would scatter picks already moved to the front.
  sorter->Sort(sorter->maidSortCriteria(), true);
  sorter->SelectedFirst();
}

// Returns null and lists nothing when a part is missing. The copy and its button are listed
// together after the checks, so index i means the same portrait in both lists.
MaidPortraitButtonBehaviour* MaidSelectCanvasBehaviour::AddPortrait(const std::string& maidKey) {
  engine::GameObject* panel = maidPanel.Get();
  engine::GameObject* prefab = maidPortraitButton.Get();
  if (!panel || !prefab) {
    engine::Log::Error("squad picker: no panel or portrait template");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab, panel->transform());
  copy->SetActive(true);
  auto* button = copy->GetComponent<MaidPortraitButtonBehaviour>();
  if (!button) {
    engine::Log::Error("squad picker: the portrait template has no portrait button");
    engine::Destroy(copy);
    return nullptr;
  }
  maidPortraitInstances.emplace_back(copy);
  maidPortraitButtonBehaviours.emplace_back(button);
  button->Initialize(this, maidKey, 0);
  return button;
}

void MaidSelectCanvasBehaviour::LoadMaidPortraits() {
  if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get())
    for (const Client::MaidInstantiationData& record : maids->TotalPlayerMaids)
      if (record.unit) AddPortrait(record.unit->unitKey);
  // The sorter gets the list once it is filled. On this first pass no button is picked, so
  // SelectedFirst just applies the creation order on screen.
  if (MaidPortraitsSorter* sorter = maidPortraitsSorter.Get()) {
    sorter->Set(maidPortraitButtonBehaviours);
    sorter->SelectedFirst();
  }
}

void MaidSelectCanvasBehaviour::BackButtonClicked() { gameObject()->SetActive(false); }

// Removes gone buttons before numbering, which keeps the numbers free of gaps. If picks 1, 2, 3
// lose the second, the third becomes 2.
void MaidSelectCanvasBehaviour::RenumberPicks() {
  std::erase_if(selectedMaidPortraitButtons, [](const auto& b) { return !b; });
  for (size_t i = 0; i < selectedMaidPortraitButtons.size(); ++i)
    selectedMaidPortraitButtons[i]->Renumber(static_cast<int32_t>(i + 1));
}

// Works as a toggle: a picked button is released, another is appended if there is room. The pick
// list decides which case applies, not the number on the button.
void MaidSelectCanvasBehaviour::SlotClicked(MaidPortraitButtonBehaviour* button) {
  if (!button) return;
  auto picked = std::find(selectedMaidPortraitButtons.begin(), selectedMaidPortraitButtons.end(),
                          engine::Ref<MaidPortraitButtonBehaviour>(button));
  if (picked != selectedMaidPortraitButtons.end()) {
    selectedMaidPortraitButtons.erase(picked);
    // The released button has left the list, so RenumberPicks no longer reaches it and its number
    // must be cleared here.
    button->Renumber(0);
    RenumberPicks();
    return;
  }
  RenumberPicks();  // a pick whose button is gone frees its place
  if (static_cast<int32_t>(selectedMaidPortraitButtons.size()) >= MAX_SELECTABLE_MAIDS) return;
  selectedMaidPortraitButtons.emplace_back(button);
  // The size already counts the new pick: with two picks before, the button gets 3.
  button->Renumber(static_cast<int32_t>(selectedMaidPortraitButtons.size()));
}

MaidPortraitButtonBehaviour* MaidSelectCanvasBehaviour::GetMaidPortraitButton(
    const std::string& maidKey) const {
  for (const auto& button : maidPortraitButtonBehaviours)
    if (button && button->MaidKey() == maidKey) return button.Get();
  return nullptr;
}

std::vector<std::string> MaidSelectCanvasBehaviour::PickedKeys() const {
  std::vector<std::string> keys;
  for (const auto& button : selectedMaidPortraitButtons)
    if (button) keys.push_back(button->MaidKey());
  return keys;
}

// ---- stage select

std::vector<std::string> StageSelectSceneMaidSelectCanvas::RememberedSquad() const {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  return maids ? maids->LastSquad : std::vector<std::string>{};
}

// Replays the saved squad as taps, so limit and numbering apply as usual. Keys without a button
// are skipped and leave no gap. Because a second tap unpicks, this needs distinct keys and an
// empty pick list.
void StageSelectSceneMaidSelectCanvas::RestoreSquad() {
  for (const std::string& key : RememberedSquad())
    if (MaidPortraitButtonBehaviour* button = GetMaidPortraitButton(key)) SlotClicked(button);
  // Taps do not move buttons, so the restored picks come to the front only through this sort.
  Resort();
}

void StageSelectSceneMaidSelectCanvas::Start() { RestoreSquad(); }

// The picks stay on the buttons while the picker is hidden. A missing receiver is logged, and the
// picker closes all the same.
void StageSelectSceneMaidSelectCanvas::BackButtonClicked() {
  HandTo(stageSelectCanvas.Get(), PickedKeys());
  if (engine::GameObject* back = selectStageBackButton.Get()) back->SetActive(true);
  gameObject()->SetActive(false);
}

// ---- arena

void PvpMaidSelectCanvasBehaviour::Start() {
  if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get()) {
    // Takes a copy, so the loop does not depend on the stored squad staying unchanged during the
    // taps.
    const std::vector<std::string> squad = maids->LastArenaSquad;
    for (const std::string& key : squad)
      if (MaidPortraitButtonBehaviour* button = GetMaidPortraitButton(key)) SlotClicked(button);
  }
  Resort();
}

void PvpMaidSelectCanvasBehaviour::BackButtonClicked() {
  HandTo(pvpLobbyCanvas.Get(), PickedKeys());
  gameObject()->SetActive(false);
}

// ---- obelisk

void ObeliskLobbyMaidSelectBehaviour::Awake() {
  // The base set-up builds the portraits, with the guarding maids already left out, before the
  // challenge button is bound.
  MaidSelectCanvasBehaviour::Awake();
  if (engine::Button* challenge = challengeButton.Get())
    challenge->onClick().Add(this, &ObeliskLobbyMaidSelectBehaviour::Challenge);
}

// Matches by record id, not by maid key. It is asked while the portraits are built, so a keeper
// added afterwards does not remove a button already made.
bool ObeliskLobbyMaidSelectBehaviour::IsOccupied(int64_t maidId) {
  const auto& keepers = Client::MyInfo::obeliskKeeperMaids;
  return std::any_of(keepers.begin(), keepers.end(),
                     [&](const auto& keeper) { return keeper.maidId == maidId; });
}

void ObeliskLobbyMaidSelectBehaviour::LoadMaidPortraits() {
  if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get())
    for (const Client::MaidInstantiationData& record : maids->TotalPlayerMaids)
      if (record.unit && !IsOccupied(record.id)) AddPortrait(record.unit->unitKey);
  if (MaidPortraitsSorter* sorter = maidPortraitsSorter.Get()) {
    sorter->Set(maidPortraitButtonBehaviours);
    sorter->SelectedFirst();
  }
}

void ObeliskLobbyMaidSelectBehaviour::Start() {
  Resort();
  UpdateChallengeButton();
}

// Dropping gone buttons first matters: otherwise a list of dead handles would count as a squad and
// leave the button usable.
void ObeliskLobbyMaidSelectBehaviour::UpdateChallengeButton() {
  RenumberPicks();
  if (engine::Button* challenge = challengeButton.Get())
    challenge->SetInteractable(!selectedMaidPortraitButtons.empty());
}

void ObeliskLobbyMaidSelectBehaviour::SlotClicked(MaidPortraitButtonBehaviour* button) {
  MaidSelectCanvasBehaviour::SlotClicked(button);
  // Has to follow the base call, since it reads the pick list which that call changes.
  UpdateChallengeButton();
}

void ObeliskLobbyMaidSelectBehaviour::BackButtonClicked() { gameObject()->SetActive(false); }

void ObeliskLobbyMaidSelectBehaviour::Challenge() {
  // PickedKeys skips gone buttons, so the keys can be empty even when the pick list is not.
  std::vector<std::string> keys = PickedKeys();
  if (keys.empty()) return;  // the button is not usable then
  // The carrier is filled before the scene change is requested, so floor and squad are in place by
  // then. Without a transition object they stay there and the error is logged.
  ObeliskSceneData& data = SceneData::Carrier<ObeliskSceneData>();
  data.floor = obeliskFloorDataModel;
  data.maids = std::move(keys);
  if (ScreenTransition* transition = ScreenTransition::Find())
    transition->LoadScene(OBELISK_SCENE);
  else
    engine::Log::Error(engine::Str("obelisk picker: no \"", ScreenTransition::OBJECT_NAME,
                                   "\" to open ", OBELISK_SCENE));
}

// ---- entry row

void MaidEntryPortraitsHandler::SetMaidEntryPortraits(const std::vector<std::string>& maidKeys) {
  // Hides the images first, so a shorter squad leaves no portrait from the last one. With 3 keys
  // and 5 images, images 0 to 2 are shown again; keys beyond the last image are kept in maidEntry
  // but not drawn.
  maidEntry = maidKeys;
  for (const auto& image : maidEntryPortraitImages)
    if (image) image->gameObject()->SetActive(false);
  for (size_t i = 0; i < maidEntry.size() && i < maidEntryPortraitImages.size(); ++i) {
    engine::Image* image = maidEntryPortraitImages[i].Get();
    if (!image) continue;
    image->gameObject()->SetActive(true);
    // The base portrait is tested even when a worn skin would supply the picture.
    if (!MaidPortraitButtonBehaviour::BasePortrait(maidEntry[i])) {
      AlertBoxCreator::CreateAlertBox(NO_PORTRAIT_ALERT);
      continue;
    }
    image->SetSprite(MaidPortraitButtonBehaviour::WornPortrait(maidEntry[i]));
  }
}

// The button and pick lists are not registered, as they are filled at run time.
VESTREL_TYPE(MaidSelectCanvasBehaviour) {
  type.Field("maidPanel", &MaidSelectCanvasBehaviour::maidPanel);
  type.Field("backButton", &MaidSelectCanvasBehaviour::backButton);
  type.Field("maidPortraitButton", &MaidSelectCanvasBehaviour::maidPortraitButton);
  type.Field("maidPortraitsSorter", &MaidSelectCanvasBehaviour::maidPortraitsSorter);
  type.Method("BackButtonClicked", &MaidSelectCanvasBehaviour::BackButtonClicked);
}

VESTREL_TYPE(StageSelectSceneMaidSelectCanvas) {
  type.Field("stageSelectCanvas", &StageSelectSceneMaidSelectCanvas::stageSelectCanvas);
  type.Field("selectStageBackButton", &StageSelectSceneMaidSelectCanvas::selectStageBackButton);
}

VESTREL_TYPE(PvpMaidSelectCanvasBehaviour) {
  type.Field("pvpLobbyCanvas", &PvpMaidSelectCanvasBehaviour::pvpLobbyCanvas);
}

VESTREL_TYPE(ObeliskLobbyMaidSelectBehaviour) {
  type.Field("challengeButton", &ObeliskLobbyMaidSelectBehaviour::challengeButton);
  type.Field("obeliskFloorDataModel", &ObeliskLobbyMaidSelectBehaviour::obeliskFloorDataModel);
  type.Method("Challenge", &ObeliskLobbyMaidSelectBehaviour::Challenge);
}

}  // namespace Vestrel
