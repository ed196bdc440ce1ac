#pragma once
// Named layers (0..31) and masks. The built-in names are "Default" (0), "TransparentFX" (1),
// "Ignore Raycast" (2), "Water" (4) and "UI" (5); the game names its own ("Maids", "Nurses",
// "Terrain", ...) with Layers::Define, usually at start-up.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int COUNT = 32;
  // Names layer `index`; returns false when the index is out of range.
  static bool Define(int index, std::string name);
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int index);
  // The mask of the named layers; unknown names are left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
