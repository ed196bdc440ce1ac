#pragma once
// GyroscopeResponse: tilts its element with the device. When created it switches the gyroscope on
// (0.01 s updates) and keeps its unbiased rotation rate as the rest reading; every frame the
// element turns by (rest - rate) on x and y, times twice the frame time, in degrees, and then eases
// back toward no rotation by at most 0.05 degrees. The desktop's stand-in gyroscope reads zero, so
// there the element stays still. `rotationText`, when set, shows the current tilt.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class GyroscopeResponse : public engine::Behaviour {
  VESTREL_OBJECT(GyroscopeResponse, engine::Behaviour)
 public:
  static constexpr float UPDATE_INTERVAL = 0.01f;
  static constexpr float EASE_DEGREES = 0.05f;

  engine::Ref<engine::Text> rotationText;
  engine::Vector2 rotationMax{20, 30};
  engine::Vector2 rotationMin{-20, -30};
  float initialOrientationX = 0;
  float initialOrientationY = 0;
  float initialOrientationZ = 0;
  engine::Vector3 rotation;

  void Awake() override;
  void Update() override;

  // Strictly inside the limits on x and y; z is not tested.
  bool WithinRotationRange(float x, float y, float z) const;
};

}  // namespace Vestrel
