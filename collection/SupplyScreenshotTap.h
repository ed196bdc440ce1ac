#pragma once
// SupplyScreenshotTap: a developer tool placed only in the developer scenes "SupplyConfirm",
// "SupplyMaidTen", "SupplyChipFive", "SupplyProbability" and "ArchivePage": once the scene runs it
// plays the player's part (opens a confirmation, pulls ten maids and taps through to the grid,
// pulls ten chips and turns five, opens the maid probabilities, opens a catalog entry), so that a
// screenshot of that scene shows the screen in that state.

#include <string>

#include "collection/Catalog.h"
#include "collection/GachaChip.h"
#include "collection/GachaMaid.h"
#include "collection/ProbabilityDisplay.h"
#include "collection/SupplyShop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class SupplyScreenshotTap : public engine::Behaviour {
  VESTREL_OBJECT(SupplyScreenshotTap, engine::Behaviour)
 public:
  std::string mode;  // "confirm", "maidTen", "chipFive", "probability", "catalog"
  engine::Ref<PurchaseSilverItemConfirmPopupOpener> silverTile;
  engine::Ref<GachaMaidBehaviour> gachaMaid;
  engine::Ref<GachaChipBehaviour> gachaChip;
  engine::Ref<ProbabilityDisplay> probabilityDisplay;
  engine::Ref<CatalogButtonBehaviour> catalogEntry;

  void Start() override;

 private:
  engine::Routine Play();
};

}  // namespace Vestrel
