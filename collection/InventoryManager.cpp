/*
 * Builds the inventory screen's tiles from the player state, keeps single tiles in step with later
 * changes, and takes chip disassembly from request to payout. Awake fills the panels once;
 * afterwards ItemQuantityChanged and RefreshLockImage look for one tile by its key or id and
 * update that one. Both disassembly entries fill disassmbledChipIds and meet in StartDisassembly,
 * whose success callback reads the same list back, so the list must not change while
 * disassemblyUnderWay_ is set. Payout works on the shared MyInfo wallet and inventory, and the
 * quests are raised last.
 */
#include "collection/InventoryManager.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ChipController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/YouveGotBehaviour.h"
#include "collection/ChipSorter.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/TileHolders.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/logics/ChipUpgradeCalculator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::ChipController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;
using Vestrel::Common::Logics::ChipUpgradeCalculator;

// Supplies the text for GetTransform's log line; the return after the switch covers a number
// outside the enum.
const char* CategoryName(ItemCategory category) {
  switch (category) {
    case ItemCategory::proper: return "proper";
    case ItemCategory::consumables: return "consumables";
    case ItemCategory::material: return "material";
  }
  return "unknown";
}

}  // namespace

void InventoryManager::Awake() {
  // Set ahead of the player-state check, so the popup can reach this screen even when no tile gets
  // built.
  if (ItemDescriptionPopupBehaviour* popup = itemDescriptionPopupBehaviour.Get())
    popup->inventoryManager = this;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!inventory) {
    engine::Log::Error("inventory: no player state");
    return;
  }
  for (const Client::MyInventory::Item& item : inventory->GetItemList()) {
    const ItemDataModel* definition = LoadedData::FindItemData(item.type);
    // An item without a definition, or whose category has no panel, is passed over and gets no
    // tile.
    if (!definition) continue;
    if (engine::GameObject* panel = GetTransform(definition))
      AddItemTile(*definition, *panel, item.count);
  }
  // The chips in list order first (each definition looked up once), then one tile each, appended
  // after the panel's fixed first child: the tiles stand in order as they are made.
  struct Listed {
    const Vestrel::Chip* chip;
    const ChipDataModel* definition;
    uint32_t stars;
  };
  std::vector<Listed> listed;
  listed.reserve(inventory->chips.size());
  for (const Vestrel::Chip& chip : inventory->chips) {
    if (chip.isEquipped) continue;
    const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
    // A chip without a definition is still listed: it counts as 0 stars, sorts behind the graded
    // chips and gets a tile without a picture.
    listed.push_back({&chip, definition, definition ? definition->stars : 0});
  }
  // More stars come first, then the higher upgradeCount; the stable sort leaves equal chips in
  // inventory order. Chips of 3 stars at +2, 4 stars at +0 and 3 stars at +5 end up as 4 at +0, 3
  // at +5, 3 at +2.
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.stars != b.stars) return a.stars > b.stars;
    return a.chip->upgradeCount > b.chip->upgradeCount;
  });
  engine::GameObject* panel = chipsPanel.Get();
  engine::GameObject* prefab = chipItemSlot.Get();
  if (!panel || !prefab) return;
  std::vector<ChipItemSlotBehaviour*> chipTiles;
  chipTiles.reserve(listed.size());
  // The tiles are made with the panel switched off and shown together at the end: one activation
  // pass over the panel instead of one per tile.
  const bool panelShown = panel->activeSelf();
  panel->SetActive(false);
  for (const Listed& entry : listed) {
    engine::GameObject* copy = engine::Instantiate(*prefab, panel->transform());
    auto* tile = copy->GetComponent<ChipItemSlotBehaviour>();
    if (!tile) {
      // A copy without the slot component is dropped and kept out of chipTiles, whose size is
      // compared with the panel's child count below.
      engine::Destroy(copy);
      continue;
    }
    // Filled while still inactive (the template is), so hiding the unused stars costs no
    // activation changes; then shown once.
    tile->SetChipSlot(*entry.chip, this,
                      entry.definition ? entry.definition->thumbnail.Get() : nullptr,
                      entry.definition);
    // The popup's Set reads this flag to choose between its chip and item branches.
    tile->isChip = true;
    copy->SetActive(true);
    chipTiles.push_back(tile);
  }
  // Restores the state found on entry, so a panel that was hidden stays hidden.
  panel->SetActive(panelShown);
  // Only when the panel held more than its fixed child do the new tiles need placing.
  if (panel->transform()->childCount() != 1 + static_cast<int>(chipTiles.size()))
    ChipSorter::SortOffset(chipTiles, 1);
}

// Appends one filled tile to the panel and returns it, or returns null when the template or its
// slot component is missing. Awake relies on the appending for list order, ItemQuantityChanged for
// putting a new item last.
ItemSlotBehaviour* InventoryManager::AddItemTile(const ItemDataModel& definition,
                                                 engine::GameObject& panel, uint32_t count) {
  engine::GameObject* prefab = itemSlot.Get();
  if (!prefab) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*prefab, panel.transform());
  copy->SetActive(true);
  auto* tile = copy->GetComponent<ItemSlotBehaviour>();
  if (!tile) {
    engine::Destroy(copy);
    return nullptr;
  }
  tile->SetItemSlot(this, definition.itemType, definition.thumbnail.Get(), count);
  tile->isChip = false;
  return tile;
}

// Chooses the panel by category, and within materials by key: one that contains "MAIDCORE" goes to
// the maid cores unless it is exactly the shared total. "MAIDCORE_ROVEZOD" lands in
// maidCoresPanel, "MATERIAL_MAIDCORE" in materialsPanel. Callers take null to mean that the item
// has no tile.
engine::GameObject* InventoryManager::GetTransform(const ItemDataModel* definition) const {
  if (!definition) return nullptr;
  switch (definition->itemCategory) {
    case ItemCategory::material:
      if (definition->itemType.find("MAIDCORE") != std::string::npos &&
          definition->itemType != "MATERIAL_MAIDCORE")
        return maidCoresPanel.Get();
      return materialsPanel.Get();
    case ItemCategory::consumables: return consumablesPanel.Get();
    default:
      // The Korean text says that this category cannot turn up in the inventory.
      engine::Log::Debug(std::string(CategoryName(definition->itemCategory)) +
                         "카테고리는 인벤토리에서 나올 수 없음");
      return nullptr;
  }
}

std::vector<ItemSlotBehaviour*> InventoryManager::Tiles(const engine::GameObject* panel) {
  return LiveTiles<ItemSlotBehaviour>(panel);
}

std::vector<ChipItemSlotBehaviour*> InventoryManager::ChipTiles() const {
  return LiveTiles<ChipItemSlotBehaviour>(chipsPanel.Get(), 1);  // the fixed first child aside
}

void InventoryManager::SlotClicked(ItemSlotBehaviour* tile) {
  ItemDescriptionPopupBehaviour* popup = itemDescriptionPopupBehaviour.Get();
  if (!popup) return;
  // Set fills the popup but does not switch it on, so that is done here.
  popup->gameObject()->SetActive(true);
  popup->Set(tile);
}

// Takes the count from MyInventory, not from the caller, so the possessions have to be updated
// before this is called. The first tile with the key is the one changed.
void InventoryManager::ItemQuantityChanged(const std::string& itemType) {
  const ItemDataModel* definition = LoadedData::FindItemData(itemType);
  if (!definition) {
    AlertBoxCreator::CreateAlertBox(ITEM_NOT_EXIST);
    return;
  }
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  const uint32_t count = inventory ? inventory->GetNonProperItemQuantity(itemType) : 0;
  engine::GameObject* panel = GetTransform(definition);
  if (!panel) return;
  for (ItemSlotBehaviour* tile : Tiles(panel)) {
    if (tile->itemType != itemType) continue;
    if (count != 0) {
      if (engine::Text* label = tile->CountChild()) label->SetText(std::to_string(count));
    } else {
      tile->gameObject()->SetActive(false);
    }
    return;
  }
  // Reached when no tile carries the key yet, as for an item first gained from a package.
  if (definition->itemCategory != ItemCategory::proper) AddItemTile(*definition, *panel, count);
}

// Finds the tile by chip id and writes the lock state to the chip record behind it as well as to
// the icon. The record is checked for null because the tile looks it up; the icon is set either
// way.
void InventoryManager::RefreshLockImage(const Vestrel::Chip& chip) {
  for (ChipItemSlotBehaviour* tile : ChipTiles()) {
    Vestrel::Chip* shown = tile->chip();
    if (tile->chipId != chip.id) continue;
    if (shown) shown->isLocked = chip.isLocked;
    tile->SetLockImage(chip.isLocked);
    return;
  }
}

// ---- disassembly

void InventoryManager::DisassembleChip(int64_t id) {
  // Refilling the list during a call would make the callback pay for chips the server was not
  // asked about.
  if (disassemblyUnderWay_) return;
  disassmbledChipIds.clear();
  disassmbledChipIds.push_back(id);
  StartDisassembly();
}

// Collects from the tiles on the screen and not from the inventory. Locked and equipped chips, and
// chips without a definition, are left out; if nothing remains, an alert is shown and no request
// is sent.
void InventoryManager::DisassembleChipGroup(uint32_t stars) {
  if (disassemblyUnderWay_) return;
  disassmbledChipIds.clear();
  for (ChipItemSlotBehaviour* tile : ChipTiles()) {
    const Vestrel::Chip* chip = tile->chip();
    if (!chip || chip->isLocked || chip->isEquipped) continue;
    const ChipDataModel* definition = LoadedData::FindChipData(chip->type);
    if (definition && definition->stars == stars) disassmbledChipIds.push_back(chip->id);
  }
  if (disassmbledChipIds.empty()) {
    AlertBoxCreator::CreateAlertBox(NO_CHIP_TO_DISASSEMBLE);
    return;
  }
  StartDisassembly();
}

void InventoryManager::StartDisassembly() {
  // The screen may be gone when the reply arrives, so both callbacks go through this reference and
  // test it before touching the screen.
  engine::Ref<InventoryManager> self(this);
  // Raised before the routine starts, which closes the gap for a second tap; the success and the
  // failure path each clear it.
  disassemblyUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(ChipController::Disassemble(
      disassmbledChipIds,
      [self](const std::string& result) {
        if (InventoryManager* screen = self.Get())
          screen->DisassmebleChipsCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        if (InventoryManager* screen = self.Get()) screen->disassemblyUnderWay_ = false;
        ErrorHandler::DisassembleChipsErrorHandler(error);
      }));
}

// Does not read the reply: the payout is worked out here from the ids sent. If the calculator
// gives 100 silver for one chip and 300 for another, the wallet is credited twice and the notice
// shows 400.
void InventoryManager::DisassmebleChipsCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  disassemblyUnderWay_ = false;
  if (disassmbledChipIds.empty()) {
    AlertBoxCreator::CreateAlertBox(NO_CHIP_TO_DISASSEMBLE);
    return;
  }
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  uint32_t total = 0;
  for (int64_t id : disassmbledChipIds) {
    const Vestrel::Chip* chip = inventory ? inventory->GetChipFromID(id) : nullptr;
    // A missing inventory also gives a null chip, so past this check the inventory pointer can be
    // used without another test.
    if (!chip) {
      engine::Log::Error(engine::Str("chip disassembly: no chip ", id, " in the inventory"));
      continue;
    }
    const ChipDataModel* definition = LoadedData::FindChipData(chip->type);
    // A chip without a definition pays 0 but is still removed along with its tile.
    const uint32_t silver =
        definition ? ChipUpgradeCalculator::EachChipRequiredSilver(definition->stars) : 0;
    if (wallet) wallet->EarnSilver(silver);
    total += silver;
    for (ChipItemSlotBehaviour* tile : ChipTiles())
      if (tile->chipId == id) {
        engine::Destroy(tile->gameObject());
        break;
      }
    // Comes last in the loop, because the chip pointer must not be read once its record has been
    // taken out.
    inventory->UseUpChip(id);
  }
  if (YouveGotBehaviour* notice = youveGotBehaviour.Get())
    notice->Set("silver", static_cast<int32_t>(total));
  // Emptied once paid: calling the callback again would find nothing to pay and end at the alert
  // above.
  disassmbledChipIds.clear();

  std::vector<std::string> ids;
  // Blank quest ids are dropped before the rest are raised.
  if (Client::QuestManager* quests = Client::MyInfo::QuestManager.get())
    for (std::string& id : quests->GetTypesByEventName(DISASSEMBLE_QUEST_EVENT))
      if (!id.empty()) ids.push_back(std::move(id));
  // Stands outside the chip loop, so a batch of ten chips raises the event once.
  Client::QuestEventHandler::RaiseQuests(*this, ids);
}

void InventoryManager::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
}

// ---- grade confirmation

void ChipGroupDisassemblyConfirmPopupBehaviour::Awake() {
  if (engine::Button* button = confirmButton.Get())
    button->onClick().Add(this, &ChipGroupDisassemblyConfirmPopupBehaviour::OnConfirmButtonClicked);
}

void ChipGroupDisassemblyConfirmPopupBehaviour::OpenPopup(int grade) {
  // Clamped before the cast: -1 becomes 0, where a bare cast to uint32_t would give 4294967295.
  stars = static_cast<uint32_t>(std::max(grade, 0));
  if (engine::GameObject* panel = confirmationPanel.Get()) panel->SetActive(true);
}

// Uses the grade stored by the last OpenPopup, so the popup has to be opened through that method
// first.
void ChipGroupDisassemblyConfirmPopupBehaviour::OnConfirmButtonClicked() {
  if (InventoryManager* inventory = inventoryManager.Get()) inventory->DisassembleChipGroup(stars);
}

// Registers the scene references by name. disassmbledChipIds and disassemblyUnderWay_ are left
// out, since they belong to a running call.
VESTREL_TYPE(InventoryManager) {
  type.Field("consumablesPanel", &InventoryManager::consumablesPanel);
  type.Field("chipsPanel", &InventoryManager::chipsPanel);
  type.Field("materialsPanel", &InventoryManager::materialsPanel);
  type.Field("maidCoresPanel", &InventoryManager::maidCoresPanel);
  type.Field("itemSlot", &InventoryManager::itemSlot);
  type.Field("chipItemSlot", &InventoryManager::chipItemSlot);
  type.Field("itemDescriptionPopupBehaviour", &InventoryManager::itemDescriptionPopupBehaviour);
  type.Field("youveGotBehaviour", &InventoryManager::youveGotBehaviour);
}

VESTREL_TYPE(ChipGroupDisassemblyConfirmPopupBehaviour) {
  type.Field("stars", &ChipGroupDisassemblyConfirmPopupBehaviour::stars);
  type.Field("confirmationPanel", &ChipGroupDisassemblyConfirmPopupBehaviour::confirmationPanel);
  type.Field("inventoryManager", &ChipGroupDisassemblyConfirmPopupBehaviour::inventoryManager);
  type.Field("confirmButton", &ChipGroupDisassemblyConfirmPopupBehaviour::confirmButton);
  // Registered by name because the grade buttons open the popup with their own number; the confirm
  // button is bound in Awake instead.
  type.Method("OpenPopup", &ChipGroupDisassemblyConfirmPopupBehaviour::OpenPopup);
}

}  // namespace Vestrel
