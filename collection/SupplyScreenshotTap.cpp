/*
 * Runs one scripted interaction, chosen by `mode`, as a routine started from Start. It calls the
 * same methods a player's taps would reach; an unknown mode or an unset reference leads to no
 * action.
 */
#include "collection/SupplyScreenshotTap.h"

#include "client/scene/LoadingCanvasBehaviour.h"

namespace Vestrel {

void SupplyScreenshotTap::Start() { StartRoutine(Play()); }

engine::Routine SupplyScreenshotTap::Play() {
  co_await engine::NextFrame();
  if (mode == "confirm") {
    if (auto* tile = silverTile.Get()) tile->OnPriceButtonClick();
  } else if (mode == "probability") {
    if (auto* popup = probabilityDisplay.Get()) popup->Show("maid");
  } else if (mode == "catalog") {
    if (auto* entry = catalogEntry.Get()) entry->OnButtonClick();
  } else if (mode == "maidTen") {
    if (auto* gacha = gachaMaid.Get()) gacha->Gacha(10);
    // Holds the taps back until the pull is running and no loading overlay is up. A vanished gacha
    // also ends the wait, which would otherwise never finish.
    co_await engine::WaitUntil([this] {
      GachaMaidBehaviour* gacha = gachaMaid.Get();
      return !gacha || (gacha->busy() && LoadingCanvasBehaviour::count == 0);
    });
    // The reference is fetched again each round because the object may go away during the two
    // frames between taps.
    while (GachaMaidBehaviour* gacha = gachaMaid.Get()) {
      if (!gacha->busy()) break;
      gacha->OnClick();
      co_await engine::NextFrame();
      co_await engine::NextFrame();
    }
  } else if (mode == "chipFive") {
    if (auto* gacha = gachaChip.Get()) gacha->Gacha(10);
    co_await engine::WaitUntil([this] {
      GachaChipBehaviour* gacha = gachaChip.Get();
      return !gacha || (gacha->busy() && LoadingCanvasBehaviour::count == 0);
    });
    // A fixed number of taps, not a loop until `busy` ends, so that the pull of ten stops partway.
    for (int i = 0; i < 5; ++i) {
      if (GachaChipBehaviour* gacha = gachaChip.Get()) gacha->OnClick();
      co_await engine::NextFrame();
      co_await engine::NextFrame();
    }
  }
}

VESTREL_TYPE(SupplyScreenshotTap) {
  type.Field("mode", &SupplyScreenshotTap::mode);
  type.Field("silverTile", &SupplyScreenshotTap::silverTile);
  type.Field("gachaMaid", &SupplyScreenshotTap::gachaMaid);
  type.Field("gachaChip", &SupplyScreenshotTap::gachaChip);
  type.Field("probabilityDisplay", &SupplyScreenshotTap::probabilityDisplay);
  type.Field("catalogEntry", &SupplyScreenshotTap::catalogEntry);
}

}  // namespace Vestrel
