/*
 * Shows panels of the maid detail popup, from a control or in a scripted run. The scripted run
 * uses the click handlers of the screen itself: it selects a portrait through the manager, then
 * clicks the tab, slots and tiles it finds by path under the popup. Each stage builds on the one
 * before, so their order matters. A missing popup, portrait, panel or slot ends the run early and
 * leaves on screen what was already shown.
 */
#include "collection/ManageMaidsTools.h"

#include "client/ui/TabButton.h"
#include "collection/ChipPanels.h"
#include "collection/ChipSlots.h"
#include "collection/MaidGrowthPanels.h"
#include "collection/ManageMaids.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

void PanelOpener::Open() {
  engine::GameObject* panel = gameObject();
  // Hiding first turns the next call into a real change from inactive to active; a closed panel
  // goes straight to it.
  if (panel->activeSelf()) panel->SetActive(false);
  panel->SetActive(true);
}

namespace {

// Gives null for a null root, an unmatched path or an object without a T, so callers need a single
// check.
template <typename T>
T* Find(engine::GameObject* root, const char* path) {
  engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void ManageMaidsScreenshotTap::Start() {
  ManageMaidsManager* manager = manageMaidsManager.Get();
  ManageMaidsPopupBehaviour* popup = manager ? manager->manageMaidsPopupBehaviour.Get() : nullptr;
  if (!popup) {
    engine::Log::Error("ManageMaidsScreenshotTap: no screen");
    return;
  }
  MaidPortraitButtonBehaviour* portrait = nullptr;
  // The loop does not stop at a match, so of two buttons with the same key the last one wins.
  for (const auto& button : manager->maidPortraitButtonBehaviours)
    if (button && button->MaidKey() == maidKey) portrait = button.Get();
  if (!portrait) {
    engine::Log::Error("ManageMaidsScreenshotTap: no portrait of " + maidKey);
    return;
  }
  manager->SlotClicked(portrait);
  engine::GameObject* root = popup->gameObject();
  if (view == "stats") return;
  if (view == "levelUp") {
    auto* panel = Find<MaidLevelUpPanelBehaviour>(root, "LevelUpPanel");
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    std::vector<ItemSlotBehaviour*> reports = panel->Slots();
    if (reports.empty()) return;
    reports.front()->OnClick();
    for (int i = 0; i < 3; ++i) panel->IncreaseUsedQuantity(1);
    return;
  }
  // Reached by each view except "stats" and "levelUp", so an unrecognised name also ends on the
  // chip page.
  if (auto* tab = Find<Client::UI::TabButton>(root, "Tabs/ChipsTab")) tab->Click();
  if (view == "chips") return;
  if (view == "chipUpgrade") {
    for (const auto& slot : popup->chipsetSlots) {
      const Vestrel::Chip* chip = slot ? slot->Chip() : nullptr;
      const ChipDataModel* definition = chip ? LoadedData::FindChipData(chip->type) : nullptr;
      // The null definition also covers an empty slot, so chip is not read when null. With 3 stars
      // a chip at upgradeCount 2 passes and one at 3 is skipped.
      if (!definition || chip->upgradeCount >= definition->stars) continue;
      slot->OnClick();
      auto* upgrade = Find<UpgradeChipPanelBehaviour>(root, "UpgradeChipPanel");
      if (!upgrade) return;
      upgrade->gameObject()->SetActive(true);
      std::vector<ChipItemSlotBehaviour*> tiles = upgrade->Tiles();
      for (size_t i = 0; i < tiles.size() && i < 2; ++i) tiles[i]->OnClick();
      return;
    }
    engine::Log::Error("ManageMaidsScreenshotTap: no upgradable chip on " + maidKey);
  }
}

VESTREL_TYPE(PanelOpener) { type.Method("Open", &PanelOpener::Open); }

VESTREL_TYPE(ManageMaidsScreenshotTap) {
  type.Field("manageMaidsManager", &ManageMaidsScreenshotTap::manageMaidsManager);
  type.Field("maidKey", &ManageMaidsScreenshotTap::maidKey);
  type.Field("view", &ManageMaidsScreenshotTap::view);
}

}  // namespace Vestrel
