#pragma once
// SkeletonFigures: draws the skeleton figures (engine/anim/SkeletonAnimation.h) that stand in the
// world. The render system plays skeleton data but does not draw it, so each figure is drawn on
// the placeholder path: a labelled stand-in box of FIGURE_SIZE world units, bottom-centred on the
// object's position, scaled by the object's world scale and mirrored by the figure's facing, with
// the figure's placeholderLabel() and a mark on the side it looks to (DrawListBuilder::
// AddFigurePlaceholder). Only an enabled figure with data on an active object draws.
//
// A figure sorts like a renderer: by the sorting layer and order of a Renderer on its own object
// (which also tints it, and hides it while disabled), else on "Default" at order 0. A figure on
// an interface element (an object with a RectTransform) is left to its canvas, which draws it at
// the element's rectangle in the canvas's order (engine/ui/Canvas.h).
//
// Before each frame every such figure is given a world drawable of its own; those of figures that
// are gone or disabled are dropped. The render system installs it.

#include "engine/core/Math.h"

namespace engine {

class SkeletonAnimation;

class SkeletonFigures {
 public:
  static constexpr Vector2 FIGURE_SIZE{1, 2};

  // Registers the figures' frame preparer (once; repeated calls are harmless).
  static void Install();
  // The figure's stand-in corners in world space: bottom-left, bottom-right, top-right, top-left
  // (left and right swapped when it faces left).
  static void Corners(const SkeletonAnimation& figure, Vector3 out[4]);
};

}  // namespace engine
