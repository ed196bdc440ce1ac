#pragma once
// GhostTrails: draws the after-image trails of skeleton figures (engine/anim/SkeletonGhost.h).
// Before each frame it gives every enabled trail a world drawable of its own, sorted like a
// renderer by the trail's sorting layer and order, and drops the drawables of trails that are
// gone or disabled. Each copy of a trail is drawn on the placeholder path (a labelled stand-in
// box), tinted by the trail's colour at the copy's opacity. The render system installs it.

namespace engine {

class GhostTrails {
 public:
  // Registers the trails' frame preparer (once; repeated calls are harmless).
  static void Install();
};

}  // namespace engine
