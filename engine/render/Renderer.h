#pragma once
// Renderer: the base of the components that draw in the world (SpriteRenderer, LineRenderer,
// Tilemap). It holds the sorting layer (by name) and order, the visibility state and the
// two-colour tint:
//   "_Color"  multiplies the drawn colour (white: unchanged);
//   "_Black"  is what black in the image becomes (black: unchanged), so
//             out.rgb = image.rgb * colour.rgb + (1 - image.rgb) * black.rgb,
//             out.a = image.a * colour.a.
// Setting both to black draws a black silhouette.
//
// Subclasses that override OnEnable or OnDisable must call the base versions.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Drawables.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Behaviour, public WorldDrawable {
  VESTREL_OBJECT(Renderer, Behaviour)
 public:
  static constexpr const char* COLOR_PROPERTY = "_Color";
  static constexpr const char* BLACK_PROPERTY = "_Black";

  Renderer();
  ~Renderer() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingLayerValue() const override;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Seen by some camera in the last drawn frame.
  bool isVisible() const { return visible_; }
  // World-space box of what the renderer draws.
  Bounds bounds() const { return worldBounds(); }

  // Replaces the tint with the block's "_Color" and "_Black" (absent names reset to white and
  // black). GetPropertyBlock writes the current two into `block`.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  Color tintColor() const { return tint_; }
  Color blackColor() const { return black_; }
  void SetTint(Color color, Color black) {
    tint_ = color;
    black_ = black;
  }

  void OnEnable() override;
  void OnDisable() override;

  // WorldDrawable
  int drawLayer() const override;
  int sortingOrderValue() const override { return sortingOrder_; }
  Vector3 sortPosition() const override;
  void MarkSeen() override { seen_ = true; }

  // Called by the render system after each drawn frame: sends the visibility notifications.
  static void DispatchVisibility();

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  Color tint_{1, 1, 1, 1};
  Color black_{0, 0, 0, 1};
  bool visible_ = false;
  bool seen_ = false;
  mutable unsigned layerVersion_ = 0;
  mutable std::string cachedLayerName_;
  mutable int layerValue_ = 0;
  int32_t enabledIndex_ = -1;
};

}  // namespace engine
