#pragma once

namespace Vestrel {
// The physics layers of the battle: touch handling and area queries tell the player's units
// ("Maids") from the enemy side's ("Nurses") by them. Defined at start-up, before any template
// that names them is loaded.

class BattleLayers {
 public:
  static constexpr int MAIDS = 8;
  static constexpr int NURSES = 9;
  static constexpr const char* MAIDS_NAME = "Maids";
  static constexpr const char* NURSES_NAME = "Nurses";
  static constexpr int TERRAIN = 11;
  static constexpr const char* TERRAIN_NAME = "Terrain";  // the battle map

  // Names the layers; called by a static initialiser of the game library, and harmless again.
  static void Define();
};

}  // namespace Vestrel
