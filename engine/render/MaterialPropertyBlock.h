#pragma once
// MaterialPropertyBlock: named colour values handed to a renderer, as the game's tint code sets
// them ("_Color", "_Black"). Renderers read the two-colour tint from it (see Renderer.h).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, Color value);
  // `fallback` when the block has no colour of that name.
  Color GetColor(std::string_view name, Color fallback = Color()) const;
  bool HasColor(std::string_view name) const;
  void Clear() { colors_.clear(); }
  bool isEmpty() const { return colors_.empty(); }

 private:
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
