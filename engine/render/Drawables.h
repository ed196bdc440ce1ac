#pragma once
// What the render system draws, seen from the render system. World drawables (sprite, line and
// tile renderers, world-space canvases) are drawn by each camera whose culling mask holds their
// layer and whose view meets their bounds, sorted by sorting layer, then sorting order, then
// depth (farther first), then the order in which they were enabled. Overlay drawables
// (screen-space canvases) are drawn after every camera, by their sort order. Frame preparers run
// before anything is drawn (the canvases lay out their widgets then).
//
// Registration is process-wide and independent of whether a render system exists; components
// register in OnEnable and unregister in OnDisable. The destructors unregister too.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Geometry.h"

namespace engine {

class Camera;

// A camera's view for one frame: world to screen for an orthographic camera.
struct CameraView {
  const Camera* camera = nullptr;
  Rect pixelRect;  // viewport in screen pixels
  Vector3 position;
  Quaternion inverseRotation;
  float halfWidth = 1;  // world units from the view's centre to its edges
  float halfHeight = 1;
  Bounds viewBounds;  // world box the view covers (x, y)

  Vector2 WorldToScreen(Vector3 world) const {
    Vector3 local = inverseRotation * (world - position);
    return {pixelRect.x + (local.x / halfWidth + 1) * 0.5f * pixelRect.width,
            pixelRect.y + (local.y / halfHeight + 1) * 0.5f * pixelRect.height};
  }
  float Depth(Vector3 world) const { return (inverseRotation * (world - position)).z; }
  // Screen pixels per world unit.
  float PixelsPerUnit() const { return pixelRect.height / (2 * halfHeight); }
};

class WorldDrawable {
 public:
  virtual ~WorldDrawable();
  // The GameObject layer, for the cameras' culling masks.
  virtual int drawLayer() const = 0;
  virtual int sortingLayerValue() const = 0;
  virtual int sortingOrderValue() const = 0;
  // World position whose depth along the camera's view orders equal layers and orders.
  virtual Vector3 sortPosition() const = 0;
  // False when there is nothing to draw (a sprite renderer without a sprite).
  virtual bool hasContent() const { return true; }
  virtual Bounds worldBounds() const = 0;
  virtual void EmitWorld(DrawListBuilder& out, const CameraView& view) = 0;
  // A camera drew it this frame (visibility notifications).
  virtual void MarkSeen() {}

  uint64_t drawSequence() const { return sequence_; }
  static const std::vector<WorldDrawable*>& all();

 protected:
  void RegisterDrawable();
  void UnregisterDrawable();

 private:
  int32_t index_ = -1;
  uint64_t sequence_ = 0;
};

class OverlayDrawable {
 public:
  virtual ~OverlayDrawable();
  virtual int overlaySortOrder() const = 0;
  virtual void EmitOverlay(DrawListBuilder& out, int screenWidth, int screenHeight) = 0;

  uint64_t drawSequence() const { return sequence_; }
  static const std::vector<OverlayDrawable*>& all();

 protected:
  void RegisterOverlay();
  void UnregisterOverlay();

 private:
  int32_t index_ = -1;
  uint64_t sequence_ = 0;
};

class FramePreparer {
 public:
  virtual ~FramePreparer();
  virtual void PrepareFrame(int screenWidth, int screenHeight) = 0;
  static const std::vector<FramePreparer*>& all();
  void RegisterPreparer();
  void UnregisterPreparer();

 private:
  bool registered_ = false;
};

}  // namespace engine
