/*
 * Gives the battle's layer numbers their names in the engine, through a constant whose initialiser
 * runs during static initialisation.
 */
#include "battle/framework/BattleLayers.h"

#include "engine/core/Layers.h"

namespace Vestrel {

void BattleLayers::Define() {
  engine::Layers::Define(MAIDS, MAIDS_NAME);
  engine::Layers::Define(NURSES, NURSES_NAME);
  engine::Layers::Define(TERRAIN, TERRAIN_NAME);
}

namespace {
[[maybe_unused]] const bool defined = (BattleLayers::Define(), true);
}  // namespace

}  // namespace Vestrel
