/*
 * Corrects the screen's size once, at creation, and sets a resolution only when Limit changed a
 * side.
 */
#include "client/ui/SetResolution.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace Vestrel {

void SetResolution::Limit(int& width, int& height) {
  if (width < 1 || height < 1) return;
  double ratio = static_cast<double>(width) / static_cast<double>(height);
  // The side that is too long shrinks and the other stays: 2560 x 1080 (2.37) becomes 2516 x 1080,
  // and 1024 x 768 (1.33) becomes 1024 x 578.
  if (ratio > MAX_ASPECT)
    width = static_cast<int>(std::trunc(height * MAX_ASPECT));
  else if (ratio < MIN_ASPECT)
    height = static_cast<int>(std::trunc(width / MIN_ASPECT));
}

void SetResolution::Awake() {
  int width = engine::Screen::width();
  int height = engine::Screen::height();
  int newWidth = width;
  int newHeight = height;
  Limit(newWidth, newHeight);
  if (newWidth != width || newHeight != height)
    engine::Screen::SetResolution(newWidth, newHeight, false);
}

VESTREL_TYPE(SetResolution) {}

}  // namespace Vestrel
