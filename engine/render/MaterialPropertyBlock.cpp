/*
 * Stores the colours in a vector searched linearly by name; setting a name again overwrites its
 * entry, so names stay unique.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
  for (auto& [key, color] : colors_)
    if (key == name) {
      color = value;
      return;
    }
  colors_.emplace_back(std::string(name), value);
}

Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
  for (const auto& [key, color] : colors_)
    if (key == name) return color;
  return fallback;
}

// Tells a stored colour from a fallback of equal value.
bool MaterialPropertyBlock::HasColor(std::string_view name) const {
  for (const auto& [key, color] : colors_)
    if (key == name) return true;
  return false;
}

}  // namespace engine
