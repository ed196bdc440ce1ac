/*
 * Draws a maid's chip slots as a row and runs the panel that shows one equipped chip. A click on a
 * filled slot copies its chip into the chip panel, and a click on an empty one opens the picker
 * with that slot as its target. From the chip panel a chip is locked, unlocked or taken off
 * through a server call, whose callback updates the cached inventory and maid data. All slots
 * share one effect object, kept in statics and moved to whichever slot has to flash. A slot's
 * position in the row is its number in the maid's list, so the order of the children must match
 * that list.
 */
#include "collection/ChipSlots.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ChipController.h"
#include "client/net/controllers/MaidController.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/util/ClientUtility.h"
#include "collection/ChipPanels.h"
#include "collection/ManageMaids.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/logics/ChipUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Vestrel {

namespace {

using Client::Controllers::ChipController;
using Client::Controllers::MaidController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

// An empty reference stands for a missing bundle as well as a failed load; ViewEffect then plays
// no sound.
engine::Ref<engine::AudioClip> UiSound(const char* name) {
  if (!LoadedData::uiBundle) return {};
  engine::Result<engine::AudioClip*> clip =
      LoadedData::uiBundle->LoadAsset<engine::AudioClip>(name);
  return clip ? engine::Ref<engine::AudioClip>(clip.value()) : engine::Ref<engine::AudioClip>();
}

}  // namespace

// Shared by all slots, so a single effect copy serves every row. They outlast the single slot,
// which is why ViewEffect checks that the canvas and the copy still exist.
engine::Ref<engine::GameObject> ChipsetSlotBehaviour::canvasTransform;
engine::Ref<engine::GameObject> ChipsetSlotBehaviour::chipSlotEffect;
engine::Ref<engine::GameObject> ChipsetSlotBehaviour::chipSlotEffectInstance;
engine::Ref<engine::Animator> ChipsetSlotBehaviour::chipSlotEffectAnimator;
engine::Ref<engine::AudioSource> ChipsetSlotBehaviour::chipSlotEffectAudioSource;
engine::Ref<engine::AudioClip> ChipsetSlotBehaviour::upgrade;
engine::Ref<engine::AudioClip> ChipsetSlotBehaviour::overclock;
std::string ChipsetSlotBehaviour::lastEffectTrigger;
std::string ChipsetSlotBehaviour::lastEffectSound;

// Lists the same nine statics that are defined above.
VESTREL_ENGINE_STATE(ChipsetSlotBehaviour::canvasTransform, ChipsetSlotBehaviour::chipSlotEffect,
                     ChipsetSlotBehaviour::chipSlotEffectInstance,
                     ChipsetSlotBehaviour::chipSlotEffectAnimator,
                     ChipsetSlotBehaviour::chipSlotEffectAudioSource, ChipsetSlotBehaviour::upgrade,
                     ChipsetSlotBehaviour::overclock, ChipsetSlotBehaviour::lastEffectTrigger,
                     ChipsetSlotBehaviour::lastEffectSound);

namespace {
// A type of its own for this event: EngineContext::Get finds its object by type, so a bare event
// type would be shared with whoever else asks for it.
struct TutorialClick {
  engine::Event<> event;
};
}  // namespace

engine::Event<>& ChipsetSlotBehaviour::ClickEventForTutorial() {
  return engine::EngineContext::Get<TutorialClick>().event;
}

// ---- slot

ManageMaidsPopupBehaviour* ChipsetSlotBehaviour::Popup() {
  return gameObject()->GetComponentInParent<ManageMaidsPopupBehaviour>();
}

// Fills in just what is still empty, so references set beforehand win over those taken from the
// popup.
void ChipsetSlotBehaviour::Awake() {
  if (ManageMaidsPopupBehaviour* popup = Popup()) {
    if (!selectChipPanelBehaviour) selectChipPanelBehaviour = popup->selectChipPanelBehaviour;
    if (!chipPanelBehaviour) chipPanelBehaviour = popup->chipPanelBehaviour;
  }
  // Takes the nearest animator above the slot. The search starts at the parent, so one on the slot
  // itself is not mistaken for the popup's.
  if (!popupAnimator) {
    for (engine::Transform* t = transform()->parent(); t; t = t->parent())
      if (auto* found = t->gameObject()->GetComponent<engine::Animator>()) {
        popupAnimator = found;
        break;
      }
  }
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) b->onClick().Add(this, &ChipsetSlotBehaviour::OnClick);
  // The first slot to wake loads the effect and its sounds for all. If the prefab is not found the
  // reference stays empty, and the next slot tries again.
  if (!chipSlotEffect) {
    chipSlotEffect = LoadedData::FindUIPrefab(EFFECT_TEMPLATE);
    upgrade = UiSound(UPGRADE_SOUND);
    overclock = UiSound(OVERCLOCK_SOUND);
  }
  if (!canvasTransform)
    if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>())
      canvasTransform = canvas->gameObject();
}

// The picture's visibility decides; the stored chip is asked only when there is no picture object.
bool ChipsetSlotBehaviour::filled() const {
  const engine::GameObject* picture = chipImage.Get();
  return picture ? picture->activeSelf() : chip_.has_value();
}

// Counted from 0 and read afresh on each call, so it follows the row if children are moved.
int32_t ChipsetSlotBehaviour::SlotNumber() const { return transform()->GetSiblingIndex(); }

// Sends the click to the chip panel or to the picker. Both branches hand over their data before
// OpenPanel, because activating the panel runs its OnEnable, which reads that data at once.
void ChipsetSlotBehaviour::OnClick() {
  Client::Player* player = Client::MyInfo::Player.get();
  if (player && !player->FinishedTutorial) ClickEventForTutorial().Invoke();
  // Both tests are needed: a visible picture without a stored chip has nothing to hand to the chip
  // panel and goes to the picker.
  if (filled() && chip_) {
    ChipPanelBehaviour* panel = chipPanelBehaviour.Get();
    if (!panel) return;
    panel->chip = *chip_;
    // Read before opening. A panel that is already active gets no new OnEnable and would keep
    // showing the previous chip, so it is refreshed by hand.
    const bool wasShown = panel->gameObject()->activeSelf();
    ManageMaidsSupport::OpenPanel(panel->gameObject(), popupAnimator.Get(), CHIP_PANEL_APPEAR);
    if (wasShown) panel->Refresh();
  } else {
    SelectChipPanelBehaviour* picker = selectChipPanelBehaviour.Get();
    if (!picker) return;
    picker->selectedMaidChipSlot = this;
    const bool wasShown = picker->gameObject()->activeSelf();
    ManageMaidsSupport::OpenPanel(picker->gameObject(), popupAnimator.Get(), SELECT_CHIP_APPEAR);
    if (wasShown) picker->ShowChips();
  }
}

// Keeps a copy, so later changes to the inventory's record do not reach the slot until it is set
// again. Null empties it.
void ChipsetSlotBehaviour::SetChip(const Vestrel::Chip* chip) {
  if (chip)
    chip_ = *chip;
  else
    chip_.reset();
  engine::GameObject* picture = chipImage.Get();
  if (!picture) return;
  auto* image = picture->GetComponent<engine::Image>();
  if (chip) {
    picture->SetActive(true);
    const ChipDataModel* definition = LoadedData::FindChipData(chip->type);
    // A chip whose definition is unknown leaves the picture active without a sprite, so the slot
    // still counts as filled and its click opens the chip panel.
    if (image) image->SetSprite(definition ? definition->thumbnail.Get() : nullptr);
  } else {
    picture->SetActive(false);
    if (image) image->SetSprite(nullptr);
  }
}

// Plays the flash over this slot with the shared effect object, which is made at first need and
// again if it has been destroyed. Trigger and sound name are recorded even when no effect could be
// made.
void ChipsetSlotBehaviour::ViewEffect(const std::string& animatorTrigger) {
  engine::GameObject* effect = chipSlotEffectInstance.Get();
  if (!effect) {
    engine::GameObject* prefab = chipSlotEffect.Get();
    engine::GameObject* root = canvasTransform.Get();
    // The canvas found in Awake may be gone by now; this slot's own canvas then takes its place
    // for later calls too.
    if (!root)
      if (auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>()) {
        canvasTransform = canvas->gameObject();
        root = canvasTransform.Get();
      }
    if (!prefab || !root) {
      engine::Log::Error("chip slot: no slot effect to play");
    } else {
      effect = engine::Instantiate(*prefab, root->transform());
      chipSlotEffectInstance = effect;
      chipSlotEffectAnimator = effect->GetComponent<engine::Animator>();
      chipSlotEffectAudioSource = effect->GetComponent<engine::AudioSource>();
      // The flash that each trigger plays and that hides the copy again.
      AnimatorResources::Attach(chipSlotEffectAnimator.Get(), EFFECT_CONTROLLER);
    }
  }
  lastEffectTrigger = animatorTrigger;
  lastEffectSound.clear();
  if (effect) {
    // A row the popup has just made is laid out at the next canvas update: its slots are placed
    // now, so that the effect goes where this slot will be drawn.
    if (auto* row = dynamic_cast<engine::RectTransform*>(transform()->parent()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // Moved first and shown after, so that the flash does not appear at the place of the slot it
    // last played on. It has to be activated each time because it is hidden again after a flash.
    effect->transform()->SetPosition(transform()->position());
    effect->SetActive(true);
    if (engine::Animator* a = chipSlotEffectAnimator.Get()) a->SetTrigger(animatorTrigger);
  }
  engine::Ref<engine::AudioClip> sound;
  // Matches by content, so a longer trigger that contains one of the names gets its sound too. The
  // upgrade name is tested first and wins if both occur. A trigger with neither stays silent here,
  // and lastEffectSound remains empty.
  if (animatorTrigger.find(CHIP_UPGRADE) != std::string::npos)
    sound = upgrade;
  else if (animatorTrigger.find(UNLOCK_SLOT) != std::string::npos)
    sound = overclock;
  if (!sound) return;
  // Names the sound chosen, even if no audio source is there to play it.
  lastEffectSound = sound->name();
  if (engine::AudioSource* source = chipSlotEffectAudioSource.Get()) source->PlayOneShot(sound);
}

// ---- row

void ChipSlotPanelBehaviour::Awake() {
  // Sends the row's sounds through the first mixer group found for that name, so that they follow
  // this group's settings. When source, mixer or group is missing, the output stays as it is.
  auto* source = GetComponent<engine::AudioSource>();
  engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer();
  if (!source || !mixer) return;
  std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups("Sound Effects");
  if (!groups.empty())
    source->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(groups.front());
}

// Opens the first slots of the row and closes the rest, by frame and by button. With 6 children,
// an upgrade count of 2 and an initial count of 1, children 0 to 2 are usable and 3 to 5 are not.
void ChipSlotPanelBehaviour::Set(uint32_t upgradeCount) {
  const uint32_t open = upgradeCount + INITIAL_OPEN_COUNT;
  engine::Transform* row = transform();
  // A count that needs more slots than the row has is reported, and the row is left exactly as it
  // was instead of being opened in part.
  if (static_cast<uint32_t>(row->childCount()) < open) {
    AlertBoxCreator::CreateErrorAlertBox(
        "", engine::Str("Upgrade count doesn't make sense : ", upgradeCount));
    return;
  }
  for (int i = 0; i < row->childCount(); ++i) {
    engine::GameObject* child = row->GetChild(i)->gameObject();
    const bool usable = static_cast<uint32_t>(i) < open;
    if (auto* frame = child->GetComponent<engine::Image>())
      frame->SetSprite(usable ? availableSlotFrame.Get() : unavailableSlotFrame.Get());
    if (auto* b = child->GetComponent<engine::Button>()) b->SetInteractable(usable);
  }
}

// ---- chip panel

void ChipPanelBehaviour::Awake() {
  ManageMaidsSupport::ReadsFrom(description.Get(), *this);
  if (engine::Toggle* toggle = lockToggle.Get())
    toggle->onValueChanged().Add(this, &ChipPanelBehaviour::OnLockToggleValueChanged);
  if (engine::Button* b = unequipButton.Get()) b->onClick().Add(this, &ChipPanelBehaviour::UnEquip);
}

void ChipPanelBehaviour::OnEnable() { Refresh(); }

// Fills the panel from `chip`, which the caller sets beforehand. Lock state, name and buttons are
// set even for a chip the catalogue does not know; picture, value, texts and stars need the
// definition.
void ChipPanelBehaviour::Refresh() {
  const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
  // A 3-star chip can be upgraded at counts 0 to 2. At 3, or without a definition, the button is
  // off.
  if (engine::Button* b = upgradeButton.Get())
    b->SetInteractable(definition && chip.upgradeCount < definition->stars);
  // Set without notifying: otherwise just showing a locked chip would run OnLockToggleValueChanged
  // and send a request. The image comes after, as it follows the toggle and not the chip.
  if (engine::Toggle* toggle = lockToggle.Get()) toggle->SetIsOnWithoutNotify(chip.isLocked);
  SetLockImage();
  if (engine::Button* b = unequipButton.Get()) b->SetInteractable(true);
  std::string labelKey, denomination;
  Common::Logics::ChipUtility::GetChipLocalizerKey(chip.type, labelKey, denomination);
  // If there is no translation for the key, the key itself is shown, so the label never goes blank
  // for want of a term.
  if (engine::Text* t = chipName.Get())
    t->SetText(Localizer::KeyToTerm(labelKey).value_or(labelKey) + " " + denomination);
  // A chip without definition: the catalogue's own box; the panel is not filled further.
  if (!definition) return;
  if (engine::Image* image = chipImage.Get()) {
    image->SetSprite(definition->thumbnail.Get());
    if (definition->thumbnail) image->SetNativeSize();
  }
  // Must come before the description is refreshed below, as that text takes its number from this
  // panel.
  SetStats();
  if (LocalizeBehaviour* arcane = arcaneText.Get()) {
    std::optional<std::string_view> key =
        ClientUtility::GetArcaneLocalizationKey(definition->arcane);
    arcane->SetKey(key ? std::string(*key) : std::string());
    arcane->Refresh();
  }
  if (LocalizeBehaviour* text = description.Get()) {
    text->SetKey(definition->description);
    text->Refresh();
  }
  if (StarViewBehaviour* stars = starViewBehaviour.Get()) {
    engine::Transform* row = stars->transform();
    // The old stars are removed first, since the panel can be refreshed repeatedly while it stays
    // open.
    for (int i = row->childCount(); i-- > 0;) engine::Destroy(row->GetChild(i)->gameObject());
    stars->ShowStars(definition->stars, std::min(chip.upgradeCount, definition->stars));
  }
}

// Constant plus coefficient times count: 20 and -2 at count 4 give 12. The widening to 64 bits
// keeps a negative coefficient from turning into a large unsigned number.
void ChipPanelBehaviour::SetStats() {
  const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
  if (!definition) return;
  chipDescriptionValue = static_cast<double>(int64_t{definition->constant} +
                                             int64_t{definition->coefficient} * chip.upgradeCount);
}

void ChipPanelBehaviour::SetLockImage() {
  engine::Image* image = toggleImage.Get();
  engine::Toggle* toggle = lockToggle.Get();
  if (!image || !toggle) return;
  image->SetSprite(toggle->isOn() ? lockedSprite.Get() : unlockedSprite.Get());
}

// Asks the server to lock or unlock the chip. The chip's own flag is not touched until the answer
// arrives, so that the failure path still has the old state to go back to.
void ChipPanelBehaviour::OnLockToggleValueChanged(bool value) {
  engine::Log::Debug(engine::Str("chip lock toggle: ", value ? "on" : "off"));
  engine::Toggle* toggle = lockToggle.Get();
  if (callUnderWay_) {
    // A flip while a call is under way changes nothing.
    if (toggle) toggle->SetIsOnWithoutNotify(requestedLock_);
    return;
  }
  callUnderWay_ = true;
  // Remembered because the success callback learns nothing from the result text; it takes the new
  // state from here.
  requestedLock_ = value;
  const int64_t id = chip.id;
  engine::Ref<ChipPanelBehaviour> self(this);
  auto done = [self](const std::string& result) {
    if (ChipPanelBehaviour* panel = self.Get())
      panel->LockChipCallback(result);
    else
      LoadingCanvasBehaviour::HideCanvas();
  };
  // The toggle is put back without notifying, otherwise the correction itself would send the
  // opposite request.
  auto failed = [self](const RequestError& error) {
    if (ChipPanelBehaviour* panel = self.Get()) {
      panel->callUnderWay_ = false;
      // The refused state is not kept: the toggle shows the chip's flag again.
      if (engine::Toggle* t = panel->lockToggle.Get())
        t->SetIsOnWithoutNotify(panel->chip.isLocked);
      panel->SetLockImage();
    }
    ErrorHandler::LockChipErrorHandler(error);
  };
  // The overlay first: an offline start fails at once and its handler hides it.
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(value ? ChipController::Lock(id, done, failed)
                          : ChipController::Unlock(id, done, failed));
}

// The accepted state goes to the panel's copy and to the inventory's record. The upgrade panel
// picks its materials by the latter, so a newly locked chip is no longer offered there.
void ChipPanelBehaviour::LockChipCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  chip.isLocked = requestedLock_;
  if (engine::Toggle* toggle = lockToggle.Get()) toggle->SetIsOnWithoutNotify(chip.isLocked);
  SetLockImage();
  engine::Log::Debug(engine::Str("칩 잠금이 ", chip.isLocked ? "true" : "false", "됨"));
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    if (Vestrel::Chip* owned = inventory->GetChipFromID(chip.id)) owned->isLocked = chip.isLocked;
}

// With slots {0, 7, 9} and id 9 the answer is 2. A 0 is an empty slot and never matches, not even
// for an id of 0. An id that is not found puts up an error box and gives -1.
int32_t ChipPanelBehaviour::FindEquippedSlot(const Client::MaidInstantiationData& maid,
                                             int64_t id) {
  for (size_t i = 0; i < maid.chipSlots.size(); ++i)
    if (maid.chipSlots[i] != 0 && maid.chipSlots[i] == id) return static_cast<int32_t>(i);
  AlertBoxCreator::CreateErrorAlertBox("", engine::Str("No chipslot for the chip of id", id));
  return -1;
}

// Takes the chip off the maid shown in the popup. Maid and records are checked before the overlay
// goes up, since a return after that would leave it standing.
void ChipPanelBehaviour::UnEquip() {
  if (callUnderWay_) return;
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MaidInstantiationData* maid = popup ? popup->maidData() : nullptr;
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maid || !maids) return;
  const int64_t maidId = maids->GetMaidId(maid->unit->unitKey);
  LoadingCanvasBehaviour::ShowCanvas();
  const int32_t slot = FindEquippedSlot(*maid, chip.id);
  callUnderWay_ = true;
  // A panel destroyed during the call makes Get return null; the success path then just takes the
  // overlay down.
  engine::Ref<ChipPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(MaidController::UnequipChip(
      maidId, slot,
      [self](const std::string& result) {
        if (ChipPanelBehaviour* panel = self.Get())
          panel->UnequipChipCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        if (ChipPanelBehaviour* panel = self.Get()) panel->callUnderWay_ = false;
        ErrorHandler::UnequipChipErrorHandler(error);
      }));
}

// First frees the chip in the inventory, so that the picker offers it again, then empties the
// maid's slot, then shows the popup, which has to find both changes made.
void ChipPanelBehaviour::UnequipChipCallback(const std::string& result) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  engine::Log::Debug("unequip chip: " + result);
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    if (Vestrel::Chip* owned = inventory->GetChipFromID(chip.id)) owned->isEquipped = false;
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MaidInstantiationData* maid = popup ? popup->maidData() : nullptr;
  if (maid) {
    const std::string key = maid->unit->unitKey;
    // Looked up again and not carried over from the request, so it fits the maid's slots as they
    // are now. The chip's slot is then set to 0, the mark of an empty one; without a match nothing
    // is written.
    const int32_t slot = FindEquippedSlot(*maid, chip.id);
    if (slot >= 0)
      if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get()) maids->EquipChip(key, slot, 0);
    popup->Show(key);
  }
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
}

// The shared effect statics are not listed here; they are named in VESTREL_ENGINE_STATE above.
VESTREL_TYPE(ChipsetSlotBehaviour) {
  type.Field("selectChipPanelBehaviour", &ChipsetSlotBehaviour::selectChipPanelBehaviour);
  type.Field("chipPanelBehaviour", &ChipsetSlotBehaviour::chipPanelBehaviour);
  type.Field("chipImage", &ChipsetSlotBehaviour::chipImage);
  type.Field("popupAnimator", &ChipsetSlotBehaviour::popupAnimator);
  type.Field("button", &ChipsetSlotBehaviour::button);
  type.Method("OnClick", &ChipsetSlotBehaviour::OnClick);
  type.Method("ViewEffect", &ChipsetSlotBehaviour::ViewEffect);
}

VESTREL_TYPE(ChipSlotPanelBehaviour) {
  type.Field("availableSlotFrame", &ChipSlotPanelBehaviour::availableSlotFrame);
  type.Field("unavailableSlotFrame", &ChipSlotPanelBehaviour::unavailableSlotFrame);
}

// Refresh and UnEquip can be reached by name. The displayed chip is not registered: callers in
// code set it before the panel opens.
VESTREL_TYPE(ChipPanelBehaviour) {
  type.Field("manageMaidsPopupBehaviour", &ChipPanelBehaviour::manageMaidsPopupBehaviour);
  type.Field("manageMaidsManager", &ChipPanelBehaviour::manageMaidsManager);
  type.Field("starViewBehaviour", &ChipPanelBehaviour::starViewBehaviour);
  type.Field("chipImage", &ChipPanelBehaviour::chipImage);
  type.Field("lockToggle", &ChipPanelBehaviour::lockToggle);
  type.Field("toggleImage", &ChipPanelBehaviour::toggleImage);
  type.Field("lockedSprite", &ChipPanelBehaviour::lockedSprite);
  type.Field("unlockedSprite", &ChipPanelBehaviour::unlockedSprite);
  type.Field("upgradeButton", &ChipPanelBehaviour::upgradeButton);
  type.Field("closeButton", &ChipPanelBehaviour::closeButton);
  type.Field("unequipButton", &ChipPanelBehaviour::unequipButton);
  type.Field("chipName", &ChipPanelBehaviour::chipName);
  type.Field("arcaneText", &ChipPanelBehaviour::arcaneText);
  type.Field("description", &ChipPanelBehaviour::description);
  type.Field("chipDescriptionValue", &ChipPanelBehaviour::chipDescriptionValue);
  type.Method("Refresh", &ChipPanelBehaviour::Refresh);
  type.Method("UnEquip", &ChipPanelBehaviour::UnEquip);
}

}  // namespace Vestrel
