/*
 * Keeps the list of enabled cameras and converts points between world, screen and viewport space.
 * OnEnable and OnDisable maintain the list, which holds plain pointers it does not own. MakeView
 * gathers transform, viewport and size into one snapshot; conversions between world and screen
 * take a fresh one, so a moved camera or resized screen counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

VESTREL_TYPE(Camera) {
  type.Field("orthographicSize", &Camera::orthographicSize_);
  type.Field("backgroundColor", &Camera::backgroundColor_);
  type.Field("clearFlags", &Camera::clearFlags_);
  type.Field("rect", &Camera::rect_);
  type.Field("depth", &Camera::depth_);
  type.Field("cullingMask", &Camera::cullingMask_);
  type.Field("nearClipPlane", &Camera::nearClipPlane_);
}

namespace {

struct EnabledCameras {
  std::vector<Camera*> cameras;
};
std::vector<Camera*>& Enabled() { return EngineContext::Get<EnabledCameras>().cameras; }

void Forget(Camera* camera) {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

Camera::Camera() = default;
// The list must not keep a pointer to a destroyed camera. Forget does nothing if OnDisable has
// already removed it.
Camera::~Camera() { Forget(this); }

// Turning a camera off and on puts it at the end of the list, behind other cameras with the tag.
Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

// Returns a copy, so enabling or disabling cameras while walking it does not disturb the walk.
std::vector<Camera*> Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
    Enabled().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

void Camera::SetOrthographicSize(float size) {
  // Written as !(size > 0) so that NaN is refused too; the old size stays.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Warning(Str("Camera ", gameObject() ? gameObject()->name() : "", ": orthographic size ",
                     size, " ignored"));
    return;
  }
  orthographicSize_ = size;
}

// Clamps the edges, not the size: x -0.25 with width 0.5 becomes x 0 with width 0.25. A rectangle
// wholly off the screen ends with no area.
void Camera::SetRect(Rect r) {
  float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
  rect_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Rect(rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h);
}

float Camera::aspect() const {
  Rect px = pixelRect();
  // An empty viewport has no ratio; 1 avoids the division by zero.
  return px.height > 0 ? px.width / px.height : 1.0f;
}

CameraView Camera::MakeView() const {
  CameraView v;
  v.camera = this;
  v.pixelRect = pixelRect();
  Transform* t = transform();
  v.position = t ? t->position() : Vector3{};
  Quaternion rotation = t ? t->rotation() : Quaternion::identity();
  v.inverseRotation = rotation.Inverse();
  v.halfHeight = orthographicSize_;
  v.halfWidth = orthographicSize_ * aspect();
  // A viewport of zero width would make this 0; the tiny value keeps the view from collapsing.
  if (v.halfWidth <= 0) v.halfWidth = 1e-4f;
  Vector3 right = rotation * Vector3(v.halfWidth, 0, 0),
          up = rotation * Vector3(0, v.halfHeight, 0);
  // Half extents of the upright box around the rotated view. For a view of 8 by 4.5 half units
  // turned 90 degrees about z, right is (0, 8) and up is (-4.5, 0), so ex is 4.5 and ey is 8.
  float ex = std::fabs(right.x) + std::fabs(up.x), ey = std::fabs(right.y) + std::fabs(up.y);
  // Depth is not culled: a 2D view sees everything in front of and behind its plane.
  v.viewBounds = Bounds(Vector3(v.position.x, v.position.y, 0), Vector3(2 * ex, 2 * ey, 1e30f));
  return v;
}

// Maps pixels to -1..1 across the viewport, scales by the half extents, then rotates into the
// world. With size 5 on a full 1920 x 1080 viewport, x 1440 gives nx 0.5 and about 4.44 units
// right of centre. An empty viewport maps to the centre.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  CameraView v = MakeView();
  float nx = v.pixelRect.width > 0 ? (screen.x - v.pixelRect.x) / v.pixelRect.width * 2 - 1 : 0;
  float ny = v.pixelRect.height > 0 ? (screen.y - v.pixelRect.y) / v.pixelRect.height * 2 - 1 : 0;
  Vector3 local(nx * v.halfWidth, ny * v.halfHeight, screen.z);
  return v.position + v.inverseRotation.Inverse() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  CameraView v = MakeView();
  Vector2 s = v.WorldToScreen(world);
  return Vector3(s.x, s.y, v.Depth(world));
}

// Fractions are of this camera's own rectangle, not of the screen: (0.5, 0.5) is the middle of its
// view.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Rect px = pixelRect();
  return ScreenToWorldPoint(
      Vector3(px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect px = pixelRect();
  return Vector3(px.width > 0 ? (screen.x - px.x) / px.width : 0,
                 px.height > 0 ? (screen.y - px.y) / px.height : 0, screen.z);
}

// Orthographic rays are parallel: the screen point moves only the origin, never the direction.
Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane_));
  Transform* t = transform();
  ray.direction = (t ? t->rotation() : Quaternion::identity()) * Vector3::forward();
  return ray;
}

// On false, `ground` is left as it was. An unrotated camera at z -10 with near plane 0.3 starts
// its ray at z -9.7 and meets the plane after 9.7 units.
bool Camera::ScreenToGround(Vector2 screen, Vector3& ground) const {
  Ray ray = ScreenPointToRay(screen);
  Plane plane(Vector3(0, 0, 1), Vector3(0, 0, 0));
  float enter = 0;
  // A ray that starts on the plane (enter 0) still names its point.
  if (!plane.Raycast(ray, enter) &&
      !(enter == 0 && std::fabs(ray.origin.z) < 1e-6f && std::fabs(ray.direction.z) > 1e-6f))
    return false;
  ground = ray.GetPoint(enter);
  return true;
}

}  // namespace engine
