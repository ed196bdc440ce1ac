#pragma once
// LayoutRebuilder: runs the layout of an element tree now (the canvases do it every frame).
// Horizontal first, then vertical: each pass asks every ILayoutElement for its sizes (children
// first), then lets every ILayoutController set sizes and places (parents first).
//
// LayoutUtility reads an element's combined sizes. An element without layout components offers
// its current size as neither minimum nor preference (0) unless asked through a controlling
// group; see the layout groups.

#include "engine/ui/RectTransform.h"

namespace engine {

class Behaviour;

class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform* root);
  // Rebuilds the tree of every enabled layout controller that has no controller above it (what
  // the canvases do each frame). Elements outside such trees have nothing to lay them out.
  static void RebuildAll();
  // Layout groups and size fitters take part while enabled.
  static void RegisterController(Behaviour* controller);
  static void UnregisterController(Behaviour* controller);
  // The same, named as widget code expects after filling a list (positions are right at once).
  static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
};

class LayoutUtility {
 public:
  // axis 0 horizontal, 1 vertical. The largest value the element's enabled layout components
  // offer; 0 (flexible: 0) when none offers one. Preferred is never below minimum.
  static float GetMinSize(const RectTransform* rt, int axis);
  static float GetPreferredSize(const RectTransform* rt, int axis);
  static float GetFlexibleSize(const RectTransform* rt, int axis);
};

}  // namespace engine
