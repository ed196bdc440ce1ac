#pragma once
// LineRenderer: a polyline through a few points, its width and colour blending from the first
// point to the last. Points are in world space, or in the object's own space when
// `useWorldSpace` is off. The line lies in the view plane (flat 2D strokes, no joints).

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  VESTREL_OBJECT(LineRenderer, Renderer)
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices log an error and change nothing (GetPosition gives the origin).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }

  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
  }
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Points in world space.
  std::vector<Vector3> WorldPoints() const;

  bool hasContent() const override { return positions_.size() >= 2; }
  Bounds worldBounds() const override;
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override;

 private:
  std::vector<Vector3> positions_;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_{1, 1, 1, 1};
  Color endColor_{1, 1, 1, 1};
  bool useWorldSpace_ = true;
  bool loop_ = false;
};

}  // namespace engine
