/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in names on first use and
 * changed through Define. Name lookups scan it from index 0, so a name given to two layers finds
 * the lower one, and masks are built from those lookups.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::COUNT>& Names() {
  static std::array<std::string, Layers::COUNT> names = [] {
    std::array<std::string, Layers::COUNT> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

bool Layers::Define(int index, std::string name) {
  if (index < 0 || index >= COUNT) return false;
  Names()[static_cast<size_t>(index)] = std::move(name);
  return true;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < COUNT; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int index) {
  if (index < 0 || index >= COUNT) return {};
  return Names()[static_cast<size_t>(index)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // GetMask({"Water", "UI"}) sets bits 4 and 5, giving 48. The unsigned 1u keeps the shift valid
    // for layer 31.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
