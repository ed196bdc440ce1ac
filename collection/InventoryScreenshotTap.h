#pragma once
// InventoryScreenshotTap: a developer tool placed only in the developer scene
// "InventoryChipPopup": on its first frame it taps the first chip tile of the inventory, so that a
// screenshot of that scene shows the description popup on a chip.

#include "collection/InventoryManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class InventoryScreenshotTap : public engine::Behaviour {
  VESTREL_OBJECT(InventoryScreenshotTap, engine::Behaviour)
 public:
  engine::Ref<InventoryManager> inventoryManager;

  void Start() override;
};

}  // namespace Vestrel
