/*
 * Fills a popup with the name, text and picture of an item or chip, taken from an inventory tile,
 * a shop offer or the enemies panel, and runs the actions offered on it. Set for a tile remembers
 * its subject as itemType or chipId, and the use, lock and disassemble handlers act on that
 * memory, not on the tile. Item use and lock calls share callUnderWay_, so either one blocks the
 * other. Successful replies change the shared inventory first and then have InventoryManager bring
 * its tiles in line. A second class shows a package with a row for each of its contents.
 */
#include "collection/ItemDescriptionPopupBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ChipController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/YouveGotBehaviour.h"
#include "collection/InventoryManager.h"
#include "collection/ItemSlotBehaviour.h"
#include "collection/ItemUse.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/PurchaseDataModels.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::ChipController;
using Client::Controllers::ItemController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

// An item definition by key without the catalogue's error box (reward rows of currencies have
// none, and a missing picture is no error).
const ItemDataModel* QuietItemData(std::string_view key) {
  for (const auto& item : LoadedData::TotalItems)
    if (item && item->itemType == key) return item.Get();
  return nullptr;
}

// Passes a null parent through as null, so calls can be nested to walk down several levels and
// tested once at the end. The index must not be negative.
engine::Transform* ChildAt(engine::Transform* parent, int index) {
  return parent && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

// Accepts null, so a button or toggle that the scene leaves unset is skipped.
void SetActive(engine::Component* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

}  // namespace

// Translates the label part of the chip key and appends the number part as it is. A label whose
// term is "Attack" with the number "2" gives "Attack2"; a label without a term is shown
// untranslated.
std::string ChipName(const std::string& chipType) {
  std::string label;
  std::optional<std::string> number;
  Localizer::GetChipLocalizerKey(chipType, label, number);
  return Localizer::KeyToTerm(label).value_or(label) + number.value_or("");
}

// Looks the chip up by id on each call and keeps no pointer, so a chip that has left the inventory
// is not reached through an old address. An id of 0 means that no chip is shown.
Vestrel::Chip* ItemDescriptionPopupBehaviour::chip() const {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  return chipId != 0 && inventory ? inventory->GetChipFromID(chipId) : nullptr;
}

void ItemDescriptionPopupBehaviour::Awake() {
  if (engine::Button* use = useButton.Get())
    use->onClick().Add(this, &ItemDescriptionPopupBehaviour::OnUseButtonClicked);
  if (engine::Toggle* toggle = lockToggle.Get())
    toggle->onValueChanged().Add(this, &ItemDescriptionPopupBehaviour::OnLockToggleValueChanged);
  if (engine::Button* confirm = disassembleConfirmButton.Get())
    confirm->onClick().Add(this, &ItemDescriptionPopupBehaviour::OnDisassembleConfirmButtonClicked);
  // A reference already set in the scene is kept; otherwise the description text refers to this
  // popup, which holds chipDescriptionValue.
  if (LocalizeBehaviour* text = description.Get(); text && !text->reference)
    text->reference = engine::Ref<engine::Component>(this);
}

// The common end of the Set overloads and SetInEnemiesPanel. The definition must not be null; each
// caller checks it first.
void ItemDescriptionPopupBehaviour::ShowDefinition(const ItemDataModel* definition,
                                                   const std::string& titleText, double value) {
  if (engine::Text* name = title.Get()) name->SetText(titleText);
  // Stored ahead of Refresh, so that text rebuilt there finds this value and not the one of the
  // item shown before.
  chipDescriptionValue = value;
  if (LocalizeBehaviour* text = description.Get()) {
    text->SetKey(definition->description);
    text->Refresh();
  }
  if (engine::Image* image = itemImage.Get()) {
    image->SetSprite(definition->thumbnail.Get());
    // Has to follow SetSprite, since the size is taken from the sprite in place.
    image->SetNativeSize();
  }
}

void ItemDescriptionPopupBehaviour::Set(ItemSlotBehaviour* tile) {
  if (!tile) return;
  if (tile->isChip) {
    auto* chipTile = dynamic_cast<ChipItemSlotBehaviour*>(tile);
    // Cleared before the lookup: if the tile's chip cannot be found, chip() gives null and the
    // lock and disassemble handlers leave the inventory alone.
    chipId = 0;
    Vestrel::Chip* owned = chipTile ? chipTile->chip() : nullptr;
    if (!owned) {
      // The Korean text says that there is no such chip.
      engine::Log::Debug("없는 칩임");
      return;
    }
    chipId = owned->id;
    const ChipDataModel* definition = LoadedData::FindChipData(owned->type);
    if (!definition) return;
    // The chip's effect grows by one coefficient per upgrade: constant 10, coefficient 3 and
    // upgradeCount 4 give 10 + 3 * 4 = 22. Both terms are widened to 64 bits first, so the product
    // is not cut to 32.
    const int64_t value =
        int64_t{definition->constant} + int64_t{definition->coefficient} * owned->upgradeCount;
    ShowDefinition(definition, ChipName(owned->type), static_cast<double>(value));
    SetActive(useButton.Get(), false);
    if (engine::Toggle* toggle = lockToggle.Get()) {
      toggle->gameObject()->SetActive(true);
      // Set without notifying, because a notification would run OnLockToggleValueChanged and send
      // a lock request merely for showing the chip.
      toggle->SetIsOnWithoutNotify(owned->isLocked);
      SetActive(disassembleButton.Get(), true);
      // Follows the toggle's new state, which the lock picture is drawn from.
      ApplyLockToggle();
    }
    return;
  }
  // Remembered for OnUseButtonClicked, which decides by this key.
  itemType = tile->itemType;
  const ItemDataModel* definition = LoadedData::FindItemData(itemType);
  if (!definition) return;
  SetActive(useButton.Get(), definition->itemCategory == ItemCategory::consumables);
  SetActive(lockToggle.Get(), false);
  SetActive(disassembleButton.Get(), false);
  // Items have no value of their own, so the present one is handed back and stays as it was.
  ShowDefinition(definition, Localizer::KeyToTerm(definition->itemType).value_or(itemType),
                 chipDescriptionValue);
}

// Shows an offer, which has no tile and no owned chip behind it: the buttons, itemType and chipId
// are left untouched. A chip is told from an item by its definition's class and shown with its
// constant, the value an owned chip has at upgradeCount 0.
void ItemDescriptionPopupBehaviour::Set(const PurchaseSilverItemDataModel* offer) {
  const ItemDataModel* definition = offer ? offer->itemDataModel.Get() : nullptr;
  if (!definition) return;
  if (auto* chipDefinition = dynamic_cast<const ChipDataModel*>(definition))
    ShowDefinition(definition, ChipName(definition->itemType), chipDefinition->constant);
  else
    ShowDefinition(definition,
                   Localizer::KeyToTerm(definition->itemType).value_or(definition->itemType),
                   chipDescriptionValue);
}

// Works as the silver overload does, for the other offer type.
void ItemDescriptionPopupBehaviour::Set(const PurchasePaidGarnetItemDataModel* offer) {
  const ItemDataModel* definition = offer ? offer->itemDataModel.Get() : nullptr;
  if (!definition) return;
  if (auto* chipDefinition = dynamic_cast<const ChipDataModel*>(definition))
    ShowDefinition(definition, ChipName(definition->itemType), chipDefinition->constant);
  else
    ShowDefinition(definition,
                   Localizer::KeyToTerm(definition->itemType).value_or(definition->itemType),
                   chipDescriptionValue);
}

// Looks a chip up by type key and not by id, so that one the player does not own can be shown,
// with its constant as the value. The buttons are left as they are.
void ItemDescriptionPopupBehaviour::SetInEnemiesPanel(ItemSlotBehaviour* tile) {
  if (!tile) return;
  itemType = tile->itemType;
  if (tile->isChip) {
    const ChipDataModel* definition = LoadedData::FindChipData(itemType);
    if (definition) ShowDefinition(definition, ChipName(itemType), definition->constant);
    return;
  }
  const ItemDataModel* definition = LoadedData::FindItemData(itemType);
  if (definition)
    ShowDefinition(definition, Localizer::KeyToTerm(itemType).value_or(itemType),
                   chipDescriptionValue);
}

// ---- item use

void ItemDescriptionPopupBehaviour::OnUseButtonClicked() {
  if (callUnderWay_) return;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // The kind of request follows from the key's text. "CONSUMABLE" is tested first and wins if both
  // words occur; a key with neither sends nothing.
  const bool consumable = itemType.find("CONSUMABLE") != std::string::npos;
  const bool package = !consumable && itemType.find("PACKAGEIAP") != std::string::npos;
  if (!consumable && !package) return;
  const int64_t id = inventory ? inventory->GetItemId(itemType) : -1;
  engine::Ref<ItemDescriptionPopupBehaviour> self(this);
  // One failure handler serves both requests. It clears the flag if the popup still exists and
  // shows the error in either case.
  auto failed = [self](const RequestError& error) {
    if (ItemDescriptionPopupBehaviour* popup = self.Get()) popup->callUnderWay_ = false;
    ErrorHandler::UseItemErrorHandler(error);
  };
  // Set before the routine starts: if a callback ran inside StartRoutine, setting the flag
  // afterwards would leave it raised and block later taps.
  callUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  if (consumable) {
    // Asks for one piece, which matches the single piece UseItemCallback takes from the local
    // inventory.
    StartRoutine(ItemController::Use(
        id, 1,
        [self](const std::string& result) {
          if (ItemDescriptionPopupBehaviour* popup = self.Get()) popup->UseItemCallback(result);
        },
        failed));
  } else {
    StartRoutine(ItemController::OpenPackage(
        id, 1,
        [self](const ItemController::OpenPackageResult& result) {
          if (ItemDescriptionPopupBehaviour* popup = self.Get()) popup->OpenPackCallback(result);
        },
        failed));
  }
}

void ItemDescriptionPopupBehaviour::UseItemCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  // A copy, so that the steps below keep working on one key even if something they set off refills
  // the popup.
  const std::string key = itemType;
  // The effect depends on a piece really being taken, and the taking comes before the tile update,
  // which reads the new total. A count of 3 leaves a label of 2; a count of 1 leaves 0 and hides
  // the tile.
  if (ItemUse::TakeOnePiece(key)) {
    ItemUse::ApplyEffect(key, LoadedData::FindItemData(key), youveGotBehaviour.Get());
    if (InventoryManager* inventory = inventoryManager.Get()) inventory->ItemQuantityChanged(key);
    // Comes last, so wallet listeners are told when the effect is already in place.
    Client::MyWallet::propertyChanged().Invoke();
  }
  Hide();
}

void ItemDescriptionPopupBehaviour::OpenPackCallback(
    const ItemController::OpenPackageResult& result) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  const std::string key = itemType;
  if (ItemUse::TakeOnePiece(key)) {
    // All rewards are credited before the first tile is updated, because ItemQuantityChanged reads
    // the totals from the inventory.
    for (const ItemController::OpenPackageReward& reward : result.rewards)
      ItemUse::CreditReward(reward);
    if (InventoryManager* inventory = inventoryManager.Get()) {
      for (const ItemController::OpenPackageReward& reward : result.rewards) {
        // A reward without a category becomes an empty string and matches neither name, so it is
        // credited without a tile update, as are currencies.
        const std::string category = reward.Category.value_or("");
        if (category == "Item" || category == "Chip") inventory->ItemQuantityChanged(reward.Type);
      }
      // The opened package's own tile is brought in line as well, since one piece of it was taken
      // above.
      inventory->ItemQuantityChanged(key);
      ShowOpeningPackage(result.rewards);
    }
    Client::MyWallet::propertyChanged().Invoke();
  }
  Hide();
}

void ItemDescriptionPopupBehaviour::ShowOpeningPackage(
    const std::vector<ItemController::OpenPackageReward>& rewards) {
  engine::GameObject* panelTemplate = LoadedData::FindUIPrefab(OPEN_PACKAGE_PANEL);
  engine::GameObject* rowTemplate = LoadedData::FindUIPrefab(SUB_ITEM_SLOT);
  // Both templates are checked before anything is made, so a missing row template does not leave
  // an empty panel on the screen.
  if (!panelTemplate || !rowTemplate) {
    engine::Log::Error(engine::Str("package opening: the interface bundle lacks \"",
                                   panelTemplate ? SUB_ITEM_SLOT : OPEN_PACKAGE_PANEL, "\""));
    return;
  }
  // Hung on the root and not under this popup, which OpenPackCallback hides straight afterwards.
  engine::GameObject* panel = engine::Instantiate(*panelTemplate, transform()->root());
  panel->SetActive(true);
  // Follows the prefab's fixed layout: second child, then its first, then that one's first. A
  // missing step ends in null, which is tested below; a change to the prefab's hierarchy has to be
  // matched here.
  engine::Transform* rows = ChildAt(ChildAt(ChildAt(panel->transform(), 1), 0), 0);
  // Played from the parent's audio source, because the popup itself is about to be hidden. If the
  // source, bundle or clip is missing, the panel opens without the sound.
  if (engine::Transform* parent = transform()->parent())
    if (auto* source = parent->gameObject()->GetComponent<engine::AudioSource>();
        source && LoadedData::uiBundle)
      if (auto clip = LoadedData::uiBundle->LoadAsset<engine::AudioClip>(PACKAGE_OPEN_SOUND))
        source->PlayOneShot(clip.value());
  if (!rows) {
    engine::Log::Error("package opening: the panel has no place for its rows");
    return;
  }
  for (const ItemController::OpenPackageReward& reward : rewards) {
    engine::GameObject* row = engine::Instantiate(*rowTemplate, rows);
    if (auto* slot = row->GetComponent<SubItemSlotBehaviour>()) {
      // Rewards without an item definition still get a row with key and count, but no picture.
      const ItemDataModel* definition = QuietItemData(reward.Type);
      slot->Set(reward.Type, definition ? definition->thumbnail.Get() : nullptr, reward.Count);
    }
  }
}

// ---- lock

void ItemDescriptionPopupBehaviour::OnLockToggleValueChanged(bool value) {
  // Without an owned chip there is nothing to lock, and no request is sent.
  Vestrel::Chip* shown = chip();
  if (!shown) return;
  if (callUnderWay_) {
    // One lock call at a time: the flip made during a call is taken back.
    if (engine::Toggle* toggle = lockToggle.Get()) toggle->SetIsOnWithoutNotify(!value);
    return;
  }
  // The Korean texts mean "locking chip" and "unlocking chip"; the chip's id follows.
  engine::Log::Debug(engine::Str(value ? "칩 잠그기" : "칩 잠금 해제하기", shown->id));
  engine::Ref<ItemDescriptionPopupBehaviour> self(this);
  // If the popup is gone by the time of the reply, the overlay still has to come down, so the
  // callback hides it directly.
  auto done = [self](const std::string& result) {
    if (ItemDescriptionPopupBehaviour* popup = self.Get())
      popup->LockCallback(result);
    else
      LoadingCanvasBehaviour::HideCanvas();
  };
  auto failed = [self](const RequestError& error) {
    if (ItemDescriptionPopupBehaviour* popup = self.Get())
      popup->LockErrorHandler(error);
    else
      ErrorHandler::LockChipErrorHandler(error);
  };
  callUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(value ? ChipController::Lock(shown->id, done, failed)
                     : ChipController::Unlock(shown->id, done, failed));
}

void ItemDescriptionPopupBehaviour::LockCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  // Looked up again, as the chip may have left the inventory during the call.
  Vestrel::Chip* shown = chip();
  engine::Toggle* toggle = lockToggle.Get();
  if (!shown || !toggle) return;
  // The reply is not read: the toggle still stands at the requested state, because a flip made
  // during the call is taken back.
  shown->isLocked = toggle->isOn();
  ApplyLockToggle();
  engine::Log::Debug(engine::Str("칩 잠금이 ", shown->isLocked ? "True" : "False", "됨"));
  // Passes the stored state on to the chip's tile, so the icon in the list agrees with the popup.
  if (InventoryManager* inventory = inventoryManager.Get()) inventory->RefreshLockImage(*shown);
}

void ItemDescriptionPopupBehaviour::LockErrorHandler(const RequestError& error) {
  callUnderWay_ = false;
  ErrorHandler::LockChipErrorHandler(error);
  // The toggle goes back to the chip's state, so that the next flip asks for what it shows.
  if (engine::Toggle* toggle = lockToggle.Get())
    if (const Vestrel::Chip* shown = chip()) toggle->SetIsOnWithoutNotify(shown->isLocked);
  // Runs after the toggle has been put back, since the picture is chosen from the toggle's state.
  ApplyLockToggle();
}

void ItemDescriptionPopupBehaviour::OnDisassembleConfirmButtonClicked() {
  const Vestrel::Chip* shown = chip();
  // The lock is checked at the moment of confirming, so a locked chip is not sent even if the
  // confirmation is reached. The popup closes in either case.
  if (InventoryManager* inventory = inventoryManager.Get(); inventory && shown && !shown->isLocked)
    inventory->DisassembleChip(shown->id);
  Hide();
}

// Takes the button from the chip record and the picture from the toggle, so both must be up to
// date before the call. With no chip the button is disabled.
void ItemDescriptionPopupBehaviour::ApplyLockToggle() {
  if (engine::Button* button = disassembleButton.Get()) {
    const Vestrel::Chip* shown = chip();
    button->SetInteractable(shown && !shown->isLocked);
  }
  SetLockImage();
}

void ItemDescriptionPopupBehaviour::SetLockImage() {
  engine::Toggle* toggle = lockToggle.Get();
  engine::Image* image = toggleImage.Get();
  if (toggle && image) image->SetSprite(toggle->isOn() ? lockSprite.Get() : unlockSprite.Get());
}

// ---- package contents

void MultipleItemDescriptionBehaviour::Awake() {
  // Fetched once here; Set needs it to make rows, so Awake has to have run before the contents can
  // be listed.
  subItemSlot_ = LoadedData::FindUIPrefab(ItemDescriptionPopupBehaviour::SUB_ITEM_SLOT);
}

void MultipleItemDescriptionBehaviour::Set(
    const std::string& itemType, engine::Sprite* thumbnail,
    const std::vector<std::pair<const ItemDataModel*, uint32_t>>& subItems) {
  if (engine::Text* name = title.Get())
    name->SetText(Localizer::KeyToTerm(itemType).value_or(itemType));
  if (engine::Image* image = itemImage.Get()) {
    image->SetSprite(thumbnail);
    image->SetNativeSize();
  }
  engine::GameObject* panel = subItemsPanel.Get();
  if (!panel) return;
  engine::Transform* rows = panel->transform();
  // Counts upward, which relies on Destroy leaving the children in place for the moment: if they
  // went at once, the indexes would shift and every second row would be skipped.
  for (int i = 0; i < rows->childCount(); ++i) engine::Destroy(rows->GetChild(i)->gameObject());
  engine::GameObject* rowTemplate = subItemSlot_.Get();
  // Tested after the old rows are cleared, so that without a template the panel does not go on
  // showing another package's contents.
  if (!rowTemplate) return;
  for (const auto& [definition, count] : subItems) {
    // An entry without a definition has neither key nor picture to show and gets no row.
    if (!definition) continue;
    engine::GameObject* row = engine::Instantiate(*rowTemplate, rows);
    if (auto* slot = row->GetComponent<SubItemSlotBehaviour>())
      slot->Set(definition->itemType, definition->thumbnail.Get(), count);
  }
}

// Registers the scene references and the description value by name. itemType, chipId and
// callUnderWay_ are left out, as they are set while the popup is in use.
VESTREL_TYPE(ItemDescriptionPopupBehaviour) {
  type.Field("itemImage", &ItemDescriptionPopupBehaviour::itemImage);
  type.Field("useButton", &ItemDescriptionPopupBehaviour::useButton);
  type.Field("lockToggle", &ItemDescriptionPopupBehaviour::lockToggle);
  type.Field("toggleImage", &ItemDescriptionPopupBehaviour::toggleImage);
  type.Field("lockSprite", &ItemDescriptionPopupBehaviour::lockSprite);
  type.Field("unlockSprite", &ItemDescriptionPopupBehaviour::unlockSprite);
  type.Field("disassembleButton", &ItemDescriptionPopupBehaviour::disassembleButton);
  type.Field("disassembleConfirmButton", &ItemDescriptionPopupBehaviour::disassembleConfirmButton);
  type.Field("title", &ItemDescriptionPopupBehaviour::title);
  type.Field("description", &ItemDescriptionPopupBehaviour::description);
  type.Field("chipDescriptionValue", &ItemDescriptionPopupBehaviour::chipDescriptionValue);
  type.Field("inventoryManager", &ItemDescriptionPopupBehaviour::inventoryManager);
  type.Field("youveGotBehaviour", &ItemDescriptionPopupBehaviour::youveGotBehaviour);
  type.Method("OnUseButtonClicked", &ItemDescriptionPopupBehaviour::OnUseButtonClicked);
  type.Method("OnDisassembleConfirmButtonClicked",
              &ItemDescriptionPopupBehaviour::OnDisassembleConfirmButtonClicked);
}

// subItemSlot_ is not registered, because Awake fetches it from the interface prefabs.
VESTREL_TYPE(MultipleItemDescriptionBehaviour) {
  type.Field("itemImage", &MultipleItemDescriptionBehaviour::itemImage);
  type.Field("title", &MultipleItemDescriptionBehaviour::title);
  type.Field("subItemsPanel", &MultipleItemDescriptionBehaviour::subItemsPanel);
}

}  // namespace Vestrel
