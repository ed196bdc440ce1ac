#pragma once
// AnimationSystem: advances animators and skeleton figures in frame step 8 (AdvanceAnimation),
// after the routines and before LateUpdate. Each advances by the frame delta of its own update
// mode: scaled time, or unscaled time so that it plays while the time scale is 0.
//
// Order within the step: every enabled animator in the order they were enabled, then every
// enabled figure likewise (so a figure driven by an animator shows the state the animator has
// just reached). Animators and figures enabled during the step start advancing in the next frame.
//
// One process-wide instance (Shared()). It joins the running engine by itself the first time an
// animator or figure is enabled under that engine, so start-up code need not add it (adding it
// too is harmless). It never owns the components, which add themselves when enabled and remove
// themselves when disabled or freed.

#include <cstddef>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class SkeletonAnimation;

class AnimationSystem : public FrameSystem {
 public:
  static AnimationSystem& Shared();

  void AdvanceAnimation() override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(SkeletonAnimation& figure);
  void Remove(SkeletonAnimation& figure);

  // Enabled animators and figures.
  size_t animatorCount() const;
  size_t figureCount() const;

 private:
  friend class EngineContext;
  AnimationSystem() = default;
  void JoinEngine();

  // Removed entries are reset in place and dropped after the step, so the step can walk the
  // lists by index while events enable and disable components.
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<SkeletonAnimation>> figures_;
  bool advancing_ = false;
};

}  // namespace engine
