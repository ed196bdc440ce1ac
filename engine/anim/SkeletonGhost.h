#pragma once
// SkeletonGhost: the after-image trail of the skeleton figure (SkeletonAnimation) on the same
// object, for dashes and leaps. While `ghostingEnabled`, it records a copy of the figure's pose
// every `spawnInterval` seconds of the figure's own clock (its update mode, times its timeScale):
// world position, rotation and scale, facing, and the placeholder label of what it plays. At most
// `maximumGhosts` copies are kept (the oldest goes first). Each copy starts at `color` and loses
// `fadeRate` of that opacity per second until it is gone. Switched off, it records nothing; the
// copies already made fade out as before. Without a figure on the object it records nothing.
//
// The render system draws each copy as a labelled placeholder of `size` world units (the figure's
// stand-in), bottom-centred on the recorded position and mirrored by the recorded facing, older
// copies fainter, on `sortingLayerName` / `sortingOrder` (engine/render/GhostTrails.h). It
// records in LateUpdate, after the figure advanced in frame step 8.
//
//   SkeletonGhost* ghost = maid->GetComponent<SkeletonGhost>();
//   ghost->ghostingEnabled = true;   // the dash starts
//   ...
//   ghost->ghostingEnabled = false;  // the dash ends; the trail fades

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class SkeletonAnimation;

class SkeletonGhost : public Behaviour {
  VESTREL_OBJECT(SkeletonGhost, Behaviour)
 public:
  struct Ghost {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    int facing = 1;
    std::string label;
    float opacity = 1;  // of color.a: 1 when recorded, falling to 0
  };

  bool ghostingEnabled = false;
  float spawnInterval = 1.0f / 30.0f;
  int maximumGhosts = 10;
  float fadeRate = 4;  // opacity lost per second: a copy lasts 1 / fadeRate seconds
  Color color{1, 1, 1, 0.6f};
  Vector2 size{1, 2};
  std::string sortingLayerName = "Default";
  int sortingOrder = -1;  // behind a figure of the same layer at order 0

  ~SkeletonGhost() override;

  // The copies, oldest first.
  const std::deque<Ghost>& ghosts() const { return ghosts_; }
  // Drops every copy at once (the trail vanishes).
  void Clear();
  // A copy's corners in world space: bottom-left, bottom-right, top-right, top-left (mirrored).
  void Corners(const Ghost& ghost, Vector3 out[4]) const;

  // Every enabled trail, in the order enabled: what the render system draws.
  static const std::vector<SkeletonGhost*>& enabledGhosts();

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Record(const SkeletonAnimation& figure);
  void Unlist();

  std::deque<Ghost> ghosts_;
  double sinceLast_ = 0;
  bool recordedOnce_ = false;
};

}  // namespace engine
