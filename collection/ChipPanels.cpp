/*
 * Runs the chip picker, the chip upgrade panel and the EXP bar that the upgrade panel drives. Both
 * panels work on cached data: showing a panel builds tiles from the inventory, a tap on a tile
 * comes back through SlotClicked, and a controller routine sends the request. The success callback
 * then writes the outcome into the caches, shows the maid popup again and closes the panel. Value
 * copies of chips (selectedChip, chip, selectedChips) carry the choice from the tap to the
 * callback, and callUnderWay_ keeps further taps from changing it in between. Caches must be
 * written before the popup is shown again, and slots looked up after that, because showing the
 * popup remakes its row.
 */
#include "collection/ChipPanels.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ChipController.h"
#include "client/net/controllers/MaidController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "collection/ChipSlots.h"
#include "collection/ChipSorter.h"
#include "collection/ManageMaids.h"
#include "collection/TileHolders.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/logics/ChipUpgradeCalculator.h"
#include "data/logics/ChipUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::ChipController;
using Client::Controllers::MaidController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;
using Common::Logics::ChipUpgradeCalculator;
using Common::Logics::ChipUtility;
using Arcane = ChipDataModel::Arcane;

// Puts a visible copy of the template under the content object. Null comes back when either object
// is missing or the copy has no tile component; in the latter case the copy is destroyed, so no
// stray object stays in the list. Callers skip a null and go on with the next chip.
ChipItemSlotBehaviour* MakeTile(engine::GameObject* prefab, engine::GameObject* content) {
  if (!prefab || !content) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*prefab, content->transform());
  copy->SetActive(true);
  auto* tile = copy->GetComponent<ChipItemSlotBehaviour>();
  if (!tile) engine::Destroy(copy);
  return tile;
}

// A missing source, bundle or clip means silence, not an error: the sound is decoration and must
// not stop the callback that asks for it.
void PlayUiSound(engine::AudioSource* source, const char* name) {
  if (!source || !LoadedData::uiBundle) return;
  engine::Result<engine::AudioClip*> clip =
      LoadedData::uiBundle->LoadAsset<engine::AudioClip>(name);
  if (clip) source->PlayOneShot(engine::Ref<engine::AudioClip>(clip.value()));
}

// Clears the row before ShowStars fills it, so that stars of an earlier call do not add up. The
// full count is capped at the maximum: max 3 with full 5 asks for 3 of 3.
void ShowStarsFresh(StarViewBehaviour* stars, uint32_t max, uint32_t full) {
  if (!stars) return;
  engine::Transform* row = stars->transform();
  // Counting down keeps the remaining indices valid, whether a destroyed child leaves the row at
  // once or later.
  for (int i = row->childCount(); i-- > 0;) engine::Destroy(row->GetChild(i)->gameObject());
  stars->ShowStars(max, std::min(full, max));
}

}  // namespace

// ---- chip picker

void SelectChipPanelBehaviour::OnEnable() { ShowChips(); }

// Tiles live only while the panel is shown; OnEnable makes them anew, so changes to the inventory
// made in the meantime are picked up then.
void SelectChipPanelBehaviour::OnDisable() { DestroyTiles(); }

void SelectChipPanelBehaviour::DestroyTiles() { DestroyChildren(scrollViewContent.Get()); }

std::vector<ChipItemSlotBehaviour*> SelectChipPanelBehaviour::Tiles() const {
  return LiveTiles<ChipItemSlotBehaviour>(scrollViewContent.Get());
}

// Starts from an empty list each time, so it can be called again on a panel that is already open,
// as a slot's OnClick does. Without an inventory the list stays empty.
void SelectChipPanelBehaviour::ShowChips() {
  DestroyTiles();
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!inventory) return;
  std::vector<ChipItemSlotBehaviour*> tiles;
  for (const Vestrel::Chip& chip : inventory->chips) {
    // The flag is the chip's own and names no maid, so a chip worn by another maid is left out as
    // well.
    if (chip.isEquipped) continue;
    ChipItemSlotBehaviour* tile = MakeTile(chipItemSlot.Get(), scrollViewContent.Get());
    if (!tile) continue;
    const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
    // Disabling is just the look of the tile. SlotClicked does not read this state but repeats the
    // test, which is how a tap on such a tile still gets its alert.
    if (definition && definition->arcane == Arcane::major &&
        SameChipDataKeyMajorChipEquipped(chip.type))
      tile->SetSelection(ItemSlotBehaviour::ESlotState::disabled);
    tile->SetChipSlot(chip, this, definition ? definition->thumbnail.Get() : nullptr);
    tile->isChip = true;
    tiles.push_back(tile);
  }
  ChipSorter::Sort(tiles);
}

// An id that is not in the list gives an empty key, which equals no real chip type.
std::string SelectChipPanelBehaviour::FindChipDataKey(const std::vector<Vestrel::Chip>& chips,
                                                      int64_t id) {
  for (const Vestrel::Chip& chip : chips)
    if (chip.id == id) return chip.type;
  return {};
}

// Compares types alone and never looks at the arcana: callers test for major first, and without
// that test two equal minor chips would be refused too. Ids are turned into types through the
// inventory; with slots {0, 12, 0} just chip 12 is looked up, as 0 marks an empty slot. No maid or
// no inventory counts as no clash.
bool SelectChipPanelBehaviour::SameChipDataKeyMajorChipEquipped(
    const std::string& chipDataKey) const {
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MaidInstantiationData* maid = popup ? popup->maidData() : nullptr;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!maid || !inventory) return false;
  for (int64_t id : maid->chipSlots)
    if (id != 0 && FindChipDataKey(inventory->chips, id) == chipDataKey) return true;
  return false;
}

void SelectChipPanelBehaviour::MaidChipSlotClicked(ChipsetSlotBehaviour* maidChipSlot) {
  selectedMaidChipSlot = maidChipSlot;
}

// Checks the tap, then sends the equip request for the slot in selectedMaidChipSlot. Each early
// return comes before the overlay is shown, since nothing would take the overlay down again after
// one.
void SelectChipPanelBehaviour::SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) {
  if (callUnderWay_) return;
  auto* tile = dynamic_cast<ChipItemSlotBehaviour*>(itemSlotBehaviour);
  if (!tile) {
    engine::Log::Debug("칩 슬롯이 아님");
    return;
  }
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // The tile gives just an id; type and flags are read from the inventory, so a chip that left it
  // since the tiles were made ends in an alert.
  Vestrel::Chip* owned = inventory ? inventory->GetChipFromID(tile->chipId) : nullptr;
  if (!owned) {
    AlertBoxCreator::CreateAlertBox(engine::Str(CANNOT_FIND_CHIP_ALERT, tile->chipId));
    return;
  }
  // A copy, not the pointer: the callback needs the chip after the call, when the inventory's list
  // may have changed.
  selectedChip = *owned;
  const ChipDataModel* definition = LoadedData::FindChipData(owned->type);
  if (definition && definition->arcane == Arcane::major &&
      SameChipDataKeyMajorChipEquipped(owned->type)) {
    AlertBoxCreator::CreateAlertBox(SAME_MAJOR_ALERT);
    return;
  }
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MaidInstantiationData* maid = popup ? popup->maidData() : nullptr;
  ChipsetSlotBehaviour* slot = selectedMaidChipSlot.Get();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maid || !slot || !maids) return;
  LoadingCanvasBehaviour::ShowCanvas();
  const int64_t maidId = maids->GetMaidId(maid->unit->unitKey);
  // The position is kept as a number because the slot object may not outlive the call, while
  // EquipChipCallback still needs to know which slot was meant.
  slotNumber_ = slot->SlotNumber();
  callUnderWay_ = true;
  // The callbacks hold a Ref and not `this`: the panel may be destroyed while the call runs. Get
  // then gives null, and the success path still has to take the overlay down.
  engine::Ref<SelectChipPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  // The clamp comes before the cast to unsigned, where a slot number of -1 would turn into
  // 4294967295.
  host.StartRoutine(MaidController::EquipChip(
      maidId, static_cast<uint32_t>(std::max(slotNumber_, 0)), selectedChip.id,
      [self](const std::string& result) {
        if (SelectChipPanelBehaviour* panel = self.Get())
          panel->EquipChipCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        if (SelectChipPanelBehaviour* panel = self.Get()) panel->callUnderWay_ = false;
        ErrorHandler::EquipChipErrorHandler(error);
      }));
}

// Carries the accepted equip into the local data: the inventory's flag first, then the maid's
// slot, then the popup that displays them. Without the flag ShowChips would go on offering the
// chip.
void SelectChipPanelBehaviour::EquipChipCallback(const std::string& result) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  engine::Log::Debug("equip chip: " + result);
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MaidInstantiationData* maid = popup ? popup->maidData() : nullptr;
  if (ChipsetSlotBehaviour* slot = selectedMaidChipSlot.Get()) slot->SetChip(&selectedChip);
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    if (Vestrel::Chip* owned = inventory->GetChipFromID(selectedChip.id)) owned->isEquipped = true;
  selectedChip.isEquipped = true;
  if (maid) {
    // Copied because Show is called with it and may change the maid data it was read from. The
    // slot is recorded before Show, so that the new row is made with the chip in place.
    const std::string key = maid->unit->unitKey;
    if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get())
      maids->EquipChip(key, slotNumber_, selectedChip.id);
    popup->Show(key);
    // The row was made anew: the effect plays over the new slot of that number.
    if (slotNumber_ >= 0 && static_cast<size_t>(slotNumber_) < popup->chipsetSlots.size())
      if (ChipsetSlotBehaviour* shown = popup->chipsetSlots[static_cast<size_t>(slotNumber_)].Get())
        shown->ViewEffect(ChipsetSlotBehaviour::CHIP_EQUIP);
  }
  // Taps are accepted again by now, so the tiles go before the panel starts to close; one left on
  // screen could start a second equip.
  DestroyTiles();
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
  // The source sits on the popup's parent, outside this panel, which is being closed as the sound
  // starts.
  if (popup)
    if (engine::Transform* parent = popup->transform()->parent())
      PlayUiSound(parent->gameObject()->GetComponent<engine::AudioSource>(), EQUIP_SOUND);
}

// ---- EXP bar

float ChipLevelUpEXPBarBehaviour::value() const {
  // Without a slider the value is 0, which would keep the loop of Increase running for good; that
  // is why the loops test the slider first.
  const engine::Slider* s = slider.Get();
  return s ? s->value() : 0.0f;
}

// Moves the bar without raising the slider's change event, so listeners do not take an animation
// step for user input.
void ChipLevelUpEXPBarBehaviour::SetToValue(float v) {
  if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(v);
}

// Exactly 1 means a completed step: the bar fills up and then drops to 0. Other values are
// compared with the present one to choose the direction.
void ChipLevelUpEXPBarBehaviour::FadeToValue(float v) {
  if (v == 1.0f)
    StartRoutine(HitFullBar());
  else if (v > value())
    StartRoutine(Increase(v));
  else
    StartRoutine(Decrease(v));
}

// Moves by one full bar per second of unscaled time, so the speed does not follow the game's time
// scale: from 0.2 to 0.5 takes about 0.3 seconds. The last frame overshoots, and the final
// SetToValue puts the bar exactly on the target. A slider destroyed on the way ends the loop.
engine::Routine ChipLevelUpEXPBarBehaviour::Increase(float v) {
  while (slider && value() <= v) {
    SetToValue(value() + engine::Time::unscaledDeltaTime());
    co_await engine::NextFrame{};
  }
  SetToValue(v);
}

engine::Routine ChipLevelUpEXPBarBehaviour::Decrease(float v) {
  while (slider && value() >= v) {
    SetToValue(value() - engine::Time::unscaledDeltaTime());
    co_await engine::NextFrame{};
  }
  SetToValue(v);
}

// Ends at 0, the start of the next step. On a slider limited to 1, a bar at 0.99 is cut to 1 in
// one frame, does not move in the following one, leaves the loop and is reset.
engine::Routine ChipLevelUpEXPBarBehaviour::HitFullBar() {
  while (slider && value() <= 1.0f) {
    const float before = value();
    SetToValue(before + engine::Time::unscaledDeltaTime());
    if (value() == before) break;  // a bar whose range ends at 1 cannot pass it
    co_await engine::NextFrame{};
  }
  SetToValue(0);
}

// ---- upgrade

void UpgradeChipPanelBehaviour::Awake() {
  ManageMaidsSupport::ReadsFrom(currentChipDescription.Get(), *this);
  ManageMaidsSupport::ReadsFrom(nextChipDescription.Get(), *this);
  if (engine::Button* b = upgradeButton.Get())
    b->onClick().Add(this, &UpgradeChipPanelBehaviour::Upgrade);
}

void UpgradeChipPanelBehaviour::OnEnable() { Refresh(); }

// On the panel's first showing its texts wake after its OnEnable, and waking refreshes a text
// from its key, which drops the number appended to the names: they are shown again once all woke.
void UpgradeChipPanelBehaviour::Start() { ShowNames(); }

// Both labels get the same text, made from chip.type: current and next differ in stars and
// description, not in name.
void UpgradeChipPanelBehaviour::ShowNames() {
  std::string labelKey, number;
  ChipUtility::GetChipLocalizerKey(chip.type, labelKey, number);
  ShowName(currentChipName.Get(), labelKey, number);
  ShowName(nextChipName.Get(), labelKey, number);
}

void UpgradeChipPanelBehaviour::OnDisable() { DestroyChildren(scrollViewContent.Get()); }

std::vector<ChipItemSlotBehaviour*> UpgradeChipPanelBehaviour::Tiles() const {
  return LiveTiles<ChipItemSlotBehaviour>(scrollViewContent.Get());
}

// An empty type, as before any chip was given, is answered here without asking the catalogue.
// Callers take null as "nothing to show".
const ChipDataModel* UpgradeChipPanelBehaviour::Definition() const {
  return chip.type.empty() ? nullptr : LoadedData::FindChipData(chip.type);
}

// Both EXP figures come from RequiredEXP: the total needed to reach `count`, and the size of the
// step after it. If 100 is needed to reach the count and the step is 50, a total of 120 gives 20 /
// 50 = 0.4. The difference is signed 64-bit, so a total below the reached sum gives a negative
// share and does not wrap around. The result is not limited to 1 here.
float UpgradeChipPanelBehaviour::BarValue(uint32_t stars, uint32_t totalExp, uint32_t count) {
  const uint32_t reached = ChipUtility::RequiredEXP(stars, 0, count);
  const uint32_t step = ChipUtility::RequiredEXP(stars, count, count + 1);
  if (step == 0) return 0.0f;
  const int64_t into = int64_t{totalExp} - int64_t{reached};
  return static_cast<float>(into) / static_cast<float>(step);
}

// The order matters: Refresh writes the label from its key, and the number is appended to that.
// Since each call starts again from the key, repeated calls do not pile up numbers.
void UpgradeChipPanelBehaviour::ShowName(LocalizeBehaviour* text, const std::string& labelKey,
                                         const std::string& number) {
  if (!text) return;
  text->gameObject()->SetActive(true);
  text->SetKey(labelKey);
  text->Refresh();
  if (engine::Text* label = text->textUI.Get()) label->SetText(label->text() + number);
}

// Resets the pick and fills the panel for the chip of the chip panel. With nothing picked, the
// next side shows the same name, description and stars as the current one.
void UpgradeChipPanelBehaviour::Refresh() {
  selectedMaterialChipCount = 0;
  UpdateUpgradeButton();
  expToBeAdded = 0;
  totalSilverCost = 0;
  selectedChips.clear();
  if (engine::Button* b = upgradeButton.Get()) b->SetInteractable(false);

  // The chip panel tells which chip is meant, and the inventory is then searched by that id, so
  // the two steps cannot be swapped. If the inventory does not have the chip, the panel's copy is
  // used.
  if (ChipPanelBehaviour* panel = chipPanelBehaviour.Get()) chip = panel->chip;
  // The inventory's record holds the chip's latest numbers.
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    if (const Vestrel::Chip* owned = inventory->GetChipFromID(chip.id)) chip = *owned;
  std::string labelKey, number;
  ChipUtility::GetChipLocalizerKey(chip.type, labelKey, number);
  ShowName(currentChipName.Get(), labelKey, number);
  // A chip without definition: the catalogue's own box; the panel is not filled further.
  const ChipDataModel* definition = Definition();
  if (!definition) return;
  if (engine::Image* image = chipImage.Get()) {
    image->SetSprite(definition->thumbnail.Get());
    if (definition->thumbnail) image->SetNativeSize();
  }
  // Constant plus coefficient times count: 10 and 5 at count 3 give 25. Both are widened first, so
  // the product has room and a negative coefficient stays negative beside an unsigned count. Set
  // before the texts are refreshed, as they take their number from this panel.
  chipDescriptionValue = static_cast<double>(int64_t{definition->constant} +
                                             int64_t{definition->coefficient} * chip.upgradeCount);
  for (LocalizeBehaviour* text : {currentChipDescription.Get(), nextChipDescription.Get()}) {
    if (!text) continue;
    text->gameObject()->SetActive(true);
    text->SetKey(definition->description);
    text->Refresh();
  }
  ShowName(nextChipName.Get(), labelKey, number);
  // The preview starts at the count already reached. SlotClicked compares it with the stars, so a
  // chip at its maximum refuses the first pick.
  expectedNumberOfUpgradeCount = chip.upgradeCount;
  ShowStarsFresh(currentStarView.Get(), definition->stars, chip.upgradeCount);
  ShowStarsFresh(nextStarView.Get(), definition->stars, chip.upgradeCount);
  if (ChipLevelUpEXPBarBehaviour* bar = requiredEXPSlider.Get())
    bar->SetToValue(BarValue(definition->stars, chip.exp, chip.upgradeCount));
  ShowCandidateChips();
}

// Rebuilds tiles and candidateChips together. A chip is recorded only once its tile exists, so
// each tile's id can be found again by FindChipFromCandidateChipList.
void UpgradeChipPanelBehaviour::ShowCandidateChips() {
  candidateChips.clear();
  DestroyChildren(scrollViewContent.Get());
  const ChipDataModel* definition = Definition();
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!definition || !inventory) return;
  std::vector<ChipItemSlotBehaviour*> tiles;
  for (const Vestrel::Chip& material : inventory->chips) {
    // The chip being upgraded must not appear among its own materials, even when it is neither
    // equipped nor locked.
    if (material.isEquipped || material.isLocked || material.id == chip.id) continue;
    const ChipDataModel* materialDefinition = LoadedData::FindChipData(material.type);
    if (!materialDefinition || materialDefinition->arcane != definition->arcane) continue;
    ChipItemSlotBehaviour* tile = MakeTile(chipItemSlot.Get(), scrollViewContent.Get());
    if (!tile) continue;
    tile->SetChipSlot(material, this, materialDefinition->thumbnail.Get());
    tile->isChip = true;
    candidateChips.push_back(material);
    tiles.push_back(tile);
  }
  // Sorting touches the tiles alone; candidateChips stays in inventory order. The two are matched
  // by id, never by position.
  ChipSorter::Sort(tiles);
}

// The pointer leads into candidateChips and holds until ShowCandidateChips rebuilds that list.
const Vestrel::Chip* UpgradeChipPanelBehaviour::FindChipFromCandidateChipList(int64_t id) const {
  for (const Vestrel::Chip& candidate : candidateChips)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

// Toggles one material, then works out the whole preview again from the remaining pick. Starting
// over each time means that taking a material back needs no subtraction.
void UpgradeChipPanelBehaviour::SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) {
  if (callUnderWay_) return;
  auto* tile = dynamic_cast<ChipItemSlotBehaviour*>(itemSlotBehaviour);
  if (!tile) {
    engine::Log::Debug("칩 슬롯이 아니다.");
    return;
  }
  const ChipDataModel* definition = Definition();
  const Vestrel::Chip* material = FindChipFromCandidateChipList(tile->chipId);
  if (!definition || !material) return;
  const uint32_t stars = definition->stars;
  using State = ItemSlotBehaviour::ESlotState;
  // Taking back comes before the limit test, so it works even when the preview has reached the
  // maximum.
  if (tile->eSlotState == State::selected) {
    tile->SetSelection(State::normal);
    --selectedMaterialChipCount;
    auto at = std::find_if(selectedChips.begin(), selectedChips.end(),
                           [&](const Vestrel::Chip& c) { return c.id == material->id; });
    if (at != selectedChips.end()) selectedChips.erase(at);
  } else if (tile->eSlotState == State::normal) {
    // With 3 stars, once the pick brings the preview to 3 any further material is refused, and the
    // tile stays as it was.
    if (expectedNumberOfUpgradeCount >= stars) {
      AlertBoxCreator::CreateAlertBox(UPGRADE_IMPOSSIBLE_ALERT);
      return;
    }
    tile->SetSelection(State::selected);
    ++selectedMaterialChipCount;
    selectedChips.push_back(*material);
  } else {
    return;
  }
  // EXP and silver of the whole pick, by the shared rule (each material by its own stars).
  ChipUpgradeCalculator::Materials materials;
  // Keyed by the chip's id and not its type, so that two materials of the same type both count.
  for (const Vestrel::Chip& picked : selectedChips) {
    const ChipDataModel* d = LoadedData::FindChipData(picked.type);
    materials.emplace(std::to_string(picked.id), d ? d->stars : 0u);
  }
  expToBeAdded = ChipUpgradeCalculator::GetEXP(materials);
  totalSilverCost = ChipUpgradeCalculator::GetSilver(materials);
  if (engine::Text* t = totalSilverCostText.Get()) t->SetText(std::to_string(totalSilverCost));
  // The surplus of a large pick is cut at the stars: a computed count of 5 on a 3-star chip is
  // shown and stored as 3.
  expectedNumberOfUpgradeCount = std::min(ChipUtility::GetExpectedNumberOfUpgradeCount(
                                              stars, chip.exp, expToBeAdded, chip.upgradeCount),
                                          stars);
  chipDescriptionValue =
      static_cast<double>(int64_t{definition->constant} +
                          int64_t{definition->coefficient} * expectedNumberOfUpgradeCount);
  // Just the next text is refreshed. The current one reads the same chipDescriptionValue, and
  // refreshing it here would make it show the preview's number.
  if (LocalizeBehaviour* next = nextChipDescription.Get()) {
    next->gameObject()->SetActive(true);
    next->Refresh();
  }
  if (StarViewBehaviour* next = nextStarView.Get()) {
    next->gameObject()->SetActive(false);
    next->gameObject()->SetActive(true);
    ShowStarsFresh(next, stars, expectedNumberOfUpgradeCount);
  }
  // The total is the chip's EXP plus the pick, measured from the expected count. If 150 is needed
  // for that count and the following step is 100, then 120 + 60 gives a bar of 0.3.
  if (ChipLevelUpEXPBarBehaviour* bar = requiredEXPSlider.Get())
    bar->SetToValue(BarValue(stars, chip.exp + expToBeAdded, expectedNumberOfUpgradeCount));
  // Comes last, as it reads the pick count, the expected count and the silver set above.
  UpdateUpgradeButton();
}

// Needs at least one material, a known chip and enough silver. Having too little turns the cost
// red; without a pick the button is just switched off and the colour stays.
void UpgradeChipPanelBehaviour::UpdateUpgradeButton() {
  engine::Button* button = upgradeButton.Get();
  const ChipDataModel* definition = selectedMaterialChipCount > 0 ? Definition() : nullptr;
  const uint32_t stars = definition ? definition->stars : 0;
  if (definition && expectedNumberOfUpgradeCount <= stars) {
    Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
    // The sign is tested before the cast, since a balance of -1 would become a huge unsigned
    // number and pass as enough.
    const bool affordable =
        wallet && wallet->Silver >= 0 && static_cast<uint32_t>(wallet->Silver) >= totalSilverCost;
    if (button) button->SetInteractable(affordable && !callUnderWay_);
    if (engine::Text* t = totalSilverCostText.Get())
      t->SetColor(affordable ? silverCostColor : engine::Color(1, 0, 0, 1));
  } else if (button) {
    button->SetInteractable(false);
  }
}

// Sends the ids of the pick. The pick itself stays in place, because the callback hands it to the
// inventory, and after a failure the player can try again with it.
void UpgradeChipPanelBehaviour::Upgrade() {
  if (callUnderWay_ || selectedChips.empty()) return;
  std::vector<int64_t> ids;
  for (const Vestrel::Chip& material : selectedChips) ids.push_back(material.id);
  callUnderWay_ = true;
  // The overlay first: an offline start fails at once and its handler hides it.
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<UpgradeChipPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(ChipController::UpgradeStar(
      chip.id, ids,
      [self](const std::string& result) {
        if (UpgradeChipPanelBehaviour* panel = self.Get())
          panel->UpgradeStarCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // The flag is cleared first: UpdateUpgradeButton keeps the button off for as long as a
        // call is under way.
        if (UpgradeChipPanelBehaviour* panel = self.Get()) {
          panel->callUnderWay_ = false;
          panel->UpdateUpgradeButton();
        }
        ErrorHandler::UpgradeChipErrorHandler(error);
      }));
}

// Books the upgrade locally, then brings the popup, the chip panel and the manager's slots up to
// date in turn.
void UpgradeChipPanelBehaviour::UpgradeStarCallback(const std::string& result) {
  callUnderWay_ = false;
  // Uses the figures of the preview, not numbers from the result. They still belong to the ids
  // sent, as SlotClicked ignores taps during the call.
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    inventory->UpgradeChip(chip.id, expToBeAdded, expectedNumberOfUpgradeCount, selectedChips);
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  if (popup && !popup->maidKey().empty()) popup->Show(popup->maidKey());
  ManageMaidsManager* manager = manageMaidsManager.Get();
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
  // The chip panel holds its own copy of the chip and would go on showing the old count. It is
  // refreshed only when active; a hidden one refreshes itself in OnEnable.
  if (ChipPanelBehaviour* panel = chipPanelBehaviour.Get()) {
    if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
      if (const Vestrel::Chip* owned = inventory->GetChipFromID(chip.id)) panel->chip = *owned;
    if (panel->gameObject()->activeSelf()) panel->Refresh();
  }
  if (manager) manager->UpdateSlots();
  // Looked up after popup->Show, which has made the row anew; a slot fetched earlier would be one
  // of the old row.
  if (popup)
    if (ChipsetSlotBehaviour* slot = popup->FindChipSetSlot(chip))
      slot->ViewEffect(ChipsetSlotBehaviour::CHIP_UPGRADE);
  LoadingCanvasBehaviour::HideCanvas();
  engine::Log::Debug("chip upgrade: " + result);
  ManageMaidsSupport::ReportQuestEvent(ManageMaidsSupport::CallHost(manager, *this), QUEST_EVENT);
  Client::MyWallet::propertyChanged().Invoke();
}

void UpgradeChipPanelBehaviour::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
}

// The strings are separate from the C++ names: renaming a member does not rename what it is
// registered as. selectedChip and the call state are not registered.
VESTREL_TYPE(SelectChipPanelBehaviour) {
  type.Field("manageMaidsPopupBehaviour", &SelectChipPanelBehaviour::manageMaidsPopupBehaviour);
  type.Field("manageMaidsManager", &SelectChipPanelBehaviour::manageMaidsManager);
  type.Field("chipItemSlot", &SelectChipPanelBehaviour::chipItemSlot);
  type.Field("scrollViewContent", &SelectChipPanelBehaviour::scrollViewContent);
  type.Field("closeButton", &SelectChipPanelBehaviour::closeButton);
  type.Field("selectedMaidChipSlot", &SelectChipPanelBehaviour::selectedMaidChipSlot);
}

VESTREL_TYPE(ChipLevelUpEXPBarBehaviour) {
  type.Field("slider", &ChipLevelUpEXPBarBehaviour::slider);
  type.Method("SetToValue", &ChipLevelUpEXPBarBehaviour::SetToValue);
  type.Method("FadeToValue", &ChipLevelUpEXPBarBehaviour::FadeToValue);
}

// Besides the object references, the numbers of the preview are registered, chipDescriptionValue
// among them. The chip lists are not.
VESTREL_TYPE(UpgradeChipPanelBehaviour) {
  type.Field("manageMaidsManager", &UpgradeChipPanelBehaviour::manageMaidsManager);
  type.Field("manageMaidsPopupBehaviour", &UpgradeChipPanelBehaviour::manageMaidsPopupBehaviour);
  type.Field("chipPanelBehaviour", &UpgradeChipPanelBehaviour::chipPanelBehaviour);
  type.Field("chipImage", &UpgradeChipPanelBehaviour::chipImage);
  type.Field("chipItemSlot", &UpgradeChipPanelBehaviour::chipItemSlot);
  type.Field("scrollViewContent", &UpgradeChipPanelBehaviour::scrollViewContent);
  type.Field("upgradeButton", &UpgradeChipPanelBehaviour::upgradeButton);
  type.Field("currentChipName", &UpgradeChipPanelBehaviour::currentChipName);
  type.Field("nextChipName", &UpgradeChipPanelBehaviour::nextChipName);
  type.Field("currentChipDescription", &UpgradeChipPanelBehaviour::currentChipDescription);
  type.Field("nextChipDescription", &UpgradeChipPanelBehaviour::nextChipDescription);
  type.Field("currentStarView", &UpgradeChipPanelBehaviour::currentStarView);
  type.Field("nextStarView", &UpgradeChipPanelBehaviour::nextStarView);
  type.Field("requiredEXPSlider", &UpgradeChipPanelBehaviour::requiredEXPSlider);
  type.Field("totalSilverCostText", &UpgradeChipPanelBehaviour::totalSilverCostText);
  type.Field("silverCostColor", &UpgradeChipPanelBehaviour::silverCostColor);
  type.Field("chipDescriptionValue", &UpgradeChipPanelBehaviour::chipDescriptionValue);
  type.Field("totalSilverCost", &UpgradeChipPanelBehaviour::totalSilverCost);
  type.Field("expectedNumberOfUpgradeCount",
             &UpgradeChipPanelBehaviour::expectedNumberOfUpgradeCount);
  type.Field("expToBeAdded", &UpgradeChipPanelBehaviour::expToBeAdded);
  type.Field("selectedMaterialChipCount", &UpgradeChipPanelBehaviour::selectedMaterialChipCount);
  type.Method("Refresh", &UpgradeChipPanelBehaviour::Refresh);
  type.Method("Upgrade", &UpgradeChipPanelBehaviour::Upgrade);
}

}  // namespace Vestrel
