/*
 * Turns a list of points into screen-space quads, one per segment, blending width and colour by
 * point index. Culling and drawing both start from WorldPoints, which applies the object's pose
 * and closes the loop, so the box and the stroke are built from the same points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

VESTREL_TYPE(LineRenderer) {
  type.Field("positions", &LineRenderer::positions_);
  type.Field("startWidth", &LineRenderer::startWidth_);
  type.Field("endWidth", &LineRenderer::endWidth_);
  type.Field("startColor", &LineRenderer::startColor_);
  type.Field("endColor", &LineRenderer::endColor_);
  type.Field("useWorldSpace", &LineRenderer::useWorldSpace_);
  type.Field("loop", &LineRenderer::loop_);
}

void LineRenderer::SetPositionCount(int count) {
  // Clamped first, since a negative count cast to size_t would become a huge size.
  positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(Str("LineRenderer ", gameObject() ? gameObject()->name() : "", ": index ", index,
                   " out of range (", positionCount(), " points)"));
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error(Str("LineRenderer ", gameObject() ? gameObject()->name() : "", ": index ", index,
                   " out of range (", positionCount(), " points)"));
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  std::vector<Vector3> points = positions_;
  if (!useWorldSpace_) {
    WorldPose pose = WorldPose::Of(transform());
    for (Vector3& p : points) p = pose.Apply(p);
  }
  // The closing point is added after the transform, so it is already in world space. Three points
  // become four and give three segments; two points stay open, as closing them would only retrace
  // the same segment.
  if (loop_ && points.size() > 2) points.push_back(points.front());
  return points;
}

Bounds LineRenderer::worldBounds() const {
  std::vector<Vector3> points = WorldPoints();
  if (points.empty()) return Bounds(transform() ? transform()->position() : Vector3{}, {});
  Bounds b = BoundsOfPoints(points.data(), points.size());
  // Half the wider end covers the stroke's edges: widths 0.1 and 0.3 pad by 0.15. Without it a
  // line just outside the view would be culled while its edge still showed.
  float pad = std::max(startWidth_, endWidth_) * 0.5f;
  b.extents += Vector3(pad, pad, 0);
  return b;
}

void LineRenderer::EmitWorld(DrawListBuilder& out, const CameraView& view) {
  std::vector<Vector3> points = WorldPoints();
  // Also keeps the unsigned size() - 1 below from wrapping and the blend from dividing by zero.
  if (points.size() < 2) return;
  std::vector<DrawVertex> vertices;
  vertices.reserve((points.size() - 1) * 6);
  float ppu = view.PixelsPerUnit();
  size_t last = points.size() - 1;
  auto at = [&](size_t i) {
    // Blends by index, not by length: with five points, point 1 is at 0.25 however long its
    // segment is.
    float t = static_cast<float>(i) / static_cast<float>(last);
    Color c = Color::Lerp(startColor_, endColor_, t);
    c = Color(c.r * tintColor().r, c.g * tintColor().g, c.b * tintColor().b, c.a * tintColor().a);
    float width = (startWidth_ + (endWidth_ - startWidth_) * t) * ppu;
    return std::pair<Color, float>(c, width);
  };
  for (size_t i = 0; i < last; ++i) {
    Vector2 a = view.WorldToScreen(points[i]), b = view.WorldToScreen(points[i + 1]);
    Vector2 d = b - a;
    float len = d.magnitude();
    // Nearly coincident points have no usable direction, and the normal below divides by this
    // length.
    if (len < 1e-4f) continue;
    Vector2 n(-d.y / len, d.x / len);
    auto [ca, wa] = at(i);
    auto [cb, wb] = at(i + 1);
    Vector2 a0 = a - n * (wa / 2), a1 = a + n * (wa / 2);
    Vector2 b0 = b - n * (wb / 2), b1 = b + n * (wb / 2);
    // Two triangles share the diagonal a0 to b1, and each corner takes the colour of its own end.
    DrawVertex quad[6] = {{a0, {}, ca}, {b0, {}, cb}, {b1, {}, cb},
                          {a0, {}, ca}, {b1, {}, cb}, {a1, {}, ca}};
    vertices.insert(vertices.end(), quad, quad + 6);
  }
  if (!vertices.empty())
    out.AddTriangles(vertices.data(), static_cast<uint32_t>(vertices.size()), nullptr,
                     GetInstanceID());
}

}  // namespace engine
