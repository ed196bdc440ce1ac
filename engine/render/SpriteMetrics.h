#pragma once
// What the renderer reads of a sprite asset (engine/assets/Sprite.h): its size, whether it can be
// drawn, and its alpha for hit tests. A sprite is "missing" when its pixels cannot be decoded (or
// it has none); renderers then draw a placeholder rectangle of its size labelled with its name,
// so content needs no art. A sprite without a size of its own is drawn PLACEHOLDER_PIXELS square.

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteMetrics {
 public:
  static constexpr float PLACEHOLDER_PIXELS = 100;
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

  static Vector2 PixelSize(const Sprite& sprite);
  // Pixel size divided by the sprite's pixels per unit (100 when that is not a positive number).
  static Vector2 WorldSize(const Sprite& sprite);
  static float PixelsPerUnit(const Sprite& sprite);
  // Decodes on first use (a failure is logged once by the sprite).
  static bool Missing(Sprite& sprite);
  // Alpha (0..1) at a point given as a fraction of the sprite from its bottom-left corner;
  // missing sprites are opaque everywhere.
  static float AlphaAt(Sprite& sprite, Vector2 fraction);
};

}  // namespace engine
