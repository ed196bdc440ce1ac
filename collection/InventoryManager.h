#pragma once
// InventoryManager: the inventory screen (scene "Inventory"). Built once when the scene is made:
// every owned item gets a tile in its panel (consumables, materials, maid-specific cores), every
// chip no maid wears a tile in the chips panel, after its fixed first child, in chip order. A tap
// opens the description popup. After an item use or a package opening the popup asks for a
// tile's count to be brought in line (hidden at 0, added at the end when new); after a lock
// change, for a chip tile's lock icon.
//
// Chip disassembly: one chip (from the popup) or every unlocked, unequipped chip of a star grade
// listed on the screen (a confirmation first); the server pays each chip's stars in silver, and
// the screen credits them chip by chip, removes the chips and their tiles, shows the total and
// raises "disassembleChip" once. One disassembly at a time; the loading overlay is shown before
// the call. A refusal changes nothing.
//
// The screen keeps no copy of the possessions: the tiles read MyInventory.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/ItemSlotBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Vestrel {

class ItemDataModel;
class ItemDescriptionPopupBehaviour;
class YouveGotBehaviour;

class InventoryManager : public engine::Behaviour, public ISlotHandler {
  VESTREL_OBJECT(InventoryManager, engine::Behaviour)
 public:
  static constexpr const char* SCENE = "Inventory";
  static constexpr const char* ITEM_NOT_EXIST = "ITEM_NOT_EXIST";
  static constexpr const char* NO_CHIP_TO_DISASSEMBLE = "NO_CHIP_TO_DISASSEMBLE_ALERT_BOX";
  static constexpr const char* DISASSEMBLE_QUEST_EVENT = "disassembleChip";

  engine::Ref<engine::GameObject> consumablesPanel;
  engine::Ref<engine::GameObject> chipsPanel;  // first child fixed, chip tiles after it
  engine::Ref<engine::GameObject> materialsPanel;
  engine::Ref<engine::GameObject> maidCoresPanel;
  engine::Ref<engine::GameObject> itemSlot;      // template
  engine::Ref<engine::GameObject> chipItemSlot;  // template
  engine::Ref<ItemDescriptionPopupBehaviour> itemDescriptionPopupBehaviour;
  engine::Ref<YouveGotBehaviour> youveGotBehaviour;
  std::vector<int64_t> disassmbledChipIds;

  void Awake() override;

  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  void ItemQuantityChanged(const std::string& itemType);
  engine::GameObject* GetTransform(const ItemDataModel* itemDataModel) const;
  void RefreshLockImage(const Vestrel::Chip& chip);

  void DisassembleChip(int64_t id);
  void DisassembleChipGroup(uint32_t stars);
  void DisassmebleChipsCallback(const std::string& result);
  void QuestDoneCallback(const std::string& result);

  // The chip tiles: the chips panel's children from the second on, less those being destroyed.
  std::vector<ChipItemSlotBehaviour*> ChipTiles() const;
  // The item tiles of a panel (children being destroyed left out).
  static std::vector<ItemSlotBehaviour*> Tiles(const engine::GameObject* panel);
  bool disassemblyUnderWay() const { return disassemblyUnderWay_; }

 private:
  ItemSlotBehaviour* AddItemTile(const ItemDataModel& definition, engine::GameObject& panel,
                                 uint32_t count);
  void StartDisassembly();

  bool disassemblyUnderWay_ = false;
};

// The grade disassembly's confirmation: the inventory's grade buttons open it with their grade.
class ChipGroupDisassemblyConfirmPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChipGroupDisassemblyConfirmPopupBehaviour, engine::Behaviour)
 public:
  uint32_t stars = 0;
  engine::Ref<engine::GameObject> confirmationPanel;
  engine::Ref<InventoryManager> inventoryManager;
  engine::Ref<engine::Button> confirmButton;

  void Awake() override;
  void OpenPopup(int stars);
  void OnConfirmButtonClicked();
};

}  // namespace Vestrel
