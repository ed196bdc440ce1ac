/*
 * Places a sprite's four corners in the world and emits them as a textured quad or a placeholder.
 * While a frame is being built, sorting, bounds and drawing share corners and position computed
 * once per build stamp, so they agree with each other; outside a build they are computed afresh.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMetrics.h"

namespace engine {

VESTREL_TYPE(SpriteRenderer) {
  type.Field("sprite", &SpriteRenderer::sprite_);
  type.Field("color", &SpriteRenderer::color_);
  type.Field("flipX", &SpriteRenderer::flipX_);
  type.Field("flipY", &SpriteRenderer::flipY_);
}

WorldPose WorldPose::Of(const Transform* t) {
  WorldPose pose;
  if (!t) return pose;
  TransformPose world = t->worldPose();
  pose.position = world.position;
  pose.rotation = world.rotation;
  pose.scale = world.scale;
  return pose;
}

Bounds BoundsOfPoints(const Vector3* p, size_t count) {
  if (count == 0) return Bounds();
  Vector3 lo = p[0], hi = p[0];
  for (size_t i = 1; i < count; ++i) {
    lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y), std::min(lo.z, p[i].z)};
    hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y), std::max(hi.z, p[i].z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

bool SpriteRenderer::WorldCorners(Vector3 out[4]) const {
  const Sprite* s = sprite_.Get();
  if (!s) return false;
  Vector2 size = SpriteMetrics::WorldSize(*s);
  Vector2 pivot = s->pivot;
  // The pivot becomes the local origin: a 2 x 1 sprite with pivot (0.5, 0) spans x from -1 to 1
  // and y from 0 to 1.
  float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
  // Flipping negates coordinates already relative to the pivot, so the image mirrors about it. The
  // corner order is kept, which carries the mirroring into the quad.
  float sx = flipX_ ? -1.0f : 1.0f, sy = flipY_ ? -1.0f : 1.0f;
  WorldPose pose = WorldPose::Of(transform());
  out[0] = pose.Apply(Vector3(x0 * sx, y0 * sy, 0));
  out[1] = pose.Apply(Vector3(x1 * sx, y0 * sy, 0));
  out[2] = pose.Apply(Vector3(x1 * sx, y1 * sy, 0));
  out[3] = pose.Apply(Vector3(x0 * sx, y1 * sy, 0));
  return true;
}

bool SpriteRenderer::FrameCorners(Vector3 out[4]) const {
  uint64_t stamp = RenderSystem::buildStamp();
  // A stamp of 0 means no frame is being built; the cache is then neither read nor written.
  if (stamp == 0) return WorldCorners(out);
  if (stamp_ != stamp) {
    // On failure the stamp stays old, so the next call tries again.
    if (!WorldCorners(corners_)) return false;
    position_ = transform() ? transform()->position() : Vector3{};
    stamp_ = stamp;
  }
  std::copy(corners_, corners_ + 4, out);
  return true;
}

Vector3 SpriteRenderer::sortPosition() const {
  Vector3 unused[4];
  // Called to fill position_; the corners themselves are not needed here.
  if (RenderSystem::buildStamp() != 0 && FrameCorners(unused)) return position_;
  return Renderer::sortPosition();
}

Bounds SpriteRenderer::worldBounds() const {
  Vector3 corners[4];
  if (!FrameCorners(corners)) {
    return Bounds(transform() ? transform()->position() : Vector3{}, Vector3{});
  }
  return BoundsOfPoints(corners, 4);
}

void SpriteRenderer::EmitWorld(DrawListBuilder& out, const CameraView& view) {
  Vector3 world[4];
  if (!FrameCorners(world)) return;
  Vector2 screen[4];
  for (int i = 0; i < 4; ++i) screen[i] = view.WorldToScreen(world[i]);
  Sprite* s = sprite_.Get();
  Color light(color_.r * tintColor().r, color_.g * tintColor().g, color_.b * tintColor().b,
              color_.a * tintColor().a);
  if (SpriteMetrics::Missing(*s)) {
    out.AddPlaceholder(screen, light, s->name(), GetInstanceID());
    return;
  }
  // The full 0..1 rectangle is passed even for flipped sprites, because the corners already hold
  // the mirroring.
  out.AddQuad(screen, s, Rect(0, 0, 1, 1), light, blackColor(), GetInstanceID());
}

}  // namespace engine
