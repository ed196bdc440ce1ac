#pragma once
// CameraResolution: a camera that keeps a 9:16 picture. When created it sets the camera's viewport
// from r = (screen width / screen height) / 0.5625: a narrower screen (r < 1) gets a full-width
// viewport r high, centred vertically; otherwise a full-height viewport 1 / r wide, centred
// horizontally. The bars stay black: every frame starts from a screen cleared to black before any
// camera draws (the render backend's clear).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Vestrel {

class CameraResolution : public engine::Behaviour {
  VESTREL_OBJECT(CameraResolution, engine::Behaviour)
 public:
  static constexpr float ASPECT = 0.5625f;

  void Awake() override;

  // The viewport for a screen of that size (the whole screen when it has no size yet).
  static engine::Rect Viewport(int width, int height);
};

}  // namespace Vestrel
