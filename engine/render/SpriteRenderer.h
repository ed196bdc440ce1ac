#pragma once
// SpriteRenderer: draws a sprite at its object's pose, sized by the sprite's pixels per unit and
// placed by its pivot. `color` and the two-colour tint (Renderer.h) multiply. Flipping mirrors
// the image about the object's origin. Without a sprite nothing is drawn (and the renderer is
// never visible); a missing sprite draws as a labelled placeholder of its size.

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
  VESTREL_OBJECT(SpriteRenderer, Renderer)
 public:
  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // Corners in world space: bottom-left, bottom-right, top-right, top-left of the (mirrored)
  // image. False without a sprite.
  bool WorldCorners(Vector3 out[4]) const;

  bool hasContent() const override { return sprite_.Get() != nullptr; }
  Vector3 sortPosition() const override;
  Bounds worldBounds() const override;
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override;

 private:
  // Corners and position computed for the frame being built (see RenderSystem::buildStamp).
  bool FrameCorners(Vector3 out[4]) const;

  Ref<Sprite> sprite_;
  Color color_{1, 1, 1, 1};
  mutable uint64_t stamp_ = 0;
  mutable Vector3 corners_[4];
  mutable Vector3 position_;
  bool flipX_ = false;
  bool flipY_ = false;
};

// World box of a set of points (corners of a drawn shape).
Bounds BoundsOfPoints(const Vector3* points, size_t count);
// Local point -> world point for one pose, without walking the hierarchy per point.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  static WorldPose Of(const Transform* t);
  Vector3 Apply(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

}  // namespace engine
