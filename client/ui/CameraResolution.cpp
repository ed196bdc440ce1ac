/*
 * Fits the camera's viewport to the screen once, in Awake; a later change of screen size is not
 * followed here.
 */
#include "client/ui/CameraResolution.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Vestrel {

engine::Rect CameraResolution::Viewport(int width, int height) {
  if (width < 1 || height < 1) return {0, 0, 1, 1};
  // 1080 x 2400 gives r = 0.8 and {0, 0.1, 1, 0.8}; 1536 x 2048 gives r = 1.333 and {0.125, 0,
  // 0.75, 1}.
  float r = (static_cast<float>(width) / static_cast<float>(height)) / ASPECT;
  if (r < 1) return {0, (1 - r) / 2, 1, r};
  return {(1 - 1 / r) / 2, 0, 1 / r, 1};
}

void CameraResolution::Awake() {
  if (engine::Camera* camera = GetComponent<engine::Camera>())
    camera->SetRect(Viewport(engine::Screen::width(), engine::Screen::height()));
}

VESTREL_TYPE(CameraResolution) {}

}  // namespace Vestrel
