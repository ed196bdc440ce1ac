#pragma once
// MansionCameraBehaviour: the mansion view. One finger pans so that the grabbed world point stays
// under it; two fingers zoom (view size += (previous distance - current distance) * 0.1 pixels,
// then kept within 7 .. 20); on the desktop the mouse wheel zooms by one size unit per notch
// within the same bounds. The position stays within x -18 .. 18 and y -11 .. 11. Nothing moves
// while a piece is dragged in placement mode, a room maid is carried, or the first finger is over
// the interface. A pan needs a fresh touch: a second finger ends it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Vestrel {

class MansionCameraBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MansionCameraBehaviour, engine::Behaviour)
 public:
  static constexpr float ZOOM_SPEED = 0.1f;
  static constexpr float MIN_SIZE = 7;
  static constexpr float MAX_SIZE = 20;
  static constexpr float X_MIN = -18, X_MAX = 18;
  static constexpr float Y_MIN = -11, Y_MAX = 11;

  engine::Touch touchZero;
  engine::Touch touchOne;
  engine::Vector2 touchZeroPrevPos;
  engine::Vector2 touchOnePrevPos;
  float deltaMagnitudeDifference = 0;
  bool scrolling = false;
  engine::Vector3 scrollStartWorldPoint;
  engine::Vector3 scrollDeltaWorldPoint;
  engine::Ref<engine::Camera> cam;

  // The view size after a pinch step.
  static float Zoomed(float size, float deltaMagnitudeDifference);

  void Start() override;
  void Update() override;
  void ClampCamera();

 private:
  bool OverInterface(int fingerId) const;
};

}  // namespace Vestrel
