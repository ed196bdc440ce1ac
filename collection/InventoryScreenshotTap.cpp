/*
 * Opens the description popup by tapping the front chip tile, in Start and not in Awake, because
 * InventoryManager::Awake has to build the tiles first.
 */
#include "collection/InventoryScreenshotTap.h"

#include "engine/core/Log.h"

namespace Vestrel {

void InventoryScreenshotTap::Start() {
  InventoryManager* inventory = inventoryManager.Get();
  std::vector<ChipItemSlotBehaviour*> tiles =
      inventory ? inventory->ChipTiles() : std::vector<ChipItemSlotBehaviour*>{};
  if (tiles.empty()) {
    engine::Log::Error("InventoryScreenshotTap: no chip tile to tap");
    return;
  }
  tiles.front()->OnClick();
}

VESTREL_TYPE(InventoryScreenshotTap) {
  type.Field("inventoryManager", &InventoryScreenshotTap::inventoryManager);
}

}  // namespace Vestrel
