#pragma once
// Camera: an orthographic view of the world onto a rectangle of the screen. The view looks
// along the camera's forward axis (+z when unrotated); `orthographicSize` is half the view's
// height in world units, the width follows the viewport's aspect. Screen points are pixels from
// the bottom-left corner.
//
// Camera::main() is the first enabled camera tagged "MainCamera". Cameras draw in step 11 in
// order of `depth` (lower first), each clearing its viewport as `clearFlags` says.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Drawables.h"
#include "engine/render/Geometry.h"

namespace engine {

class Camera : public Behaviour {
  VESTREL_OBJECT(Camera, Behaviour)
 public:
  enum class ClearFlags : int { SolidColor, DepthOnly, Nothing };

  Camera();
  ~Camera() override;

  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);  // sizes at or below 0 are ignored
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  // Viewport as fractions of the screen: (0, 0, 1, 1) is the whole screen.
  Rect rect() const { return rect_; }
  void SetRect(Rect viewport);
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float d) { nearClipPlane_ = d; }

  Rect pixelRect() const;
  float aspect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  // `screen.z` is the distance in front of the camera along its forward axis.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // The ray through a screen point: it starts on the near plane and runs along the camera's
  // forward axis. Intersect it with Plane(normal (0, 0, 1), origin) for the ground point.
  Ray ScreenPointToRay(Vector2 screen) const;
  // The point of the plane z = 0 under a screen point, when the camera looks at that plane.
  bool ScreenToGround(Vector2 screen, Vector3& ground) const;

  CameraView MakeView() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  Rect rect_{0, 0, 1, 1};
  float depth_ = 0;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  float nearClipPlane_ = 0.3f;
};

}  // namespace engine
