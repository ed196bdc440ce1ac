/*
 * Reads size, scale and alpha from a sprite asset, replacing unusable sizes and scales by defaults
 * so that WorldSize() divides by a positive, finite number.
 */
#include "engine/render/SpriteMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 SpriteMetrics::PixelSize(const Sprite& s) {
  if (s.width() > 0 && s.height() > 0)
    return Vector2(static_cast<float>(s.width()), static_cast<float>(s.height()));
  return Vector2(PLACEHOLDER_PIXELS, PLACEHOLDER_PIXELS);
}

float SpriteMetrics::PixelsPerUnit(const Sprite& s) {
  return s.pixelsPerUnit > 0 && std::isfinite(s.pixelsPerUnit) ? s.pixelsPerUnit
                                                               : DEFAULT_PIXELS_PER_UNIT;
}

Vector2 SpriteMetrics::WorldSize(const Sprite& s) { return PixelSize(s) / PixelsPerUnit(s); }

// The byte count must match the size exactly, four bytes per pixel: a 2 x 2 image needs 16.
// AlphaAt() relies on this to index the pixels without further checks.
bool SpriteMetrics::Missing(Sprite& s) {
  Result<const PixelImage*> image = s.Decode();
  return !image.ok() || image.value()->width <= 0 || image.value()->height <= 0 ||
         image.value()->rgba.size() !=
             static_cast<size_t>(image.value()->width) * image.value()->height * 4;
}

float SpriteMetrics::AlphaAt(Sprite& s, Vector2 fraction) {
  // Must come before value() is taken below, since a failed decode has no image to read.
  if (Missing(s)) return 1;
  const PixelImage& image = *s.Decode().value();
  float fx = std::clamp(fraction.x, 0.0f, 1.0f), fy = std::clamp(fraction.y, 0.0f, 1.0f);
  int x = std::min(static_cast<int>(fx * image.width), image.width - 1);
  // The fraction counts from the bottom; image rows from the top.
  int y = image.height - 1 - std::min(static_cast<int>(fy * image.height), image.height - 1);
  // The alpha is the fourth byte of a pixel, hence the 3.
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] / 255.0f;
}

}  // namespace engine
