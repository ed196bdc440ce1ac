#include "battle/framework/BattleLayers.h"

#include "engine/core/Layers.h"

void BattleLayers::Define() {
  engine::Layers::Define(MAIDS, MAIDS_NAME);
  engine::Layers::Define(NURSES, NURSES_NAME);
}

namespace {
[[maybe_unused]] const bool defined = (BattleLayers::Define(), true);
}  // namespace
