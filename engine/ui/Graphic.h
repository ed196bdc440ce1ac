#pragma once
// Graphic: the base of the visible widget parts (Image, Text). It has a colour and takes part in
// pointer ray casts when `raycastTarget` is on. Graphics are drawn by their canvas, in hierarchy
// order (later siblings and children on top of earlier ones), with the alpha of the canvas
// groups above them.
//
// A Graphic's object needs a RectTransform; one is added when the graphic wakes if missing.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawables.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Canvas;
class RectTransform;

// How a canvas hands a graphic the frame it draws into.
struct UiDrawContext {
  DrawListBuilder* out = nullptr;
  const CameraView* view = nullptr;  // world-space canvases; null: world space is screen space
  float alpha = 1;                   // from the canvas groups above
  const WorldPose* pose = nullptr;   // the element's world pose, when the canvas walk knows it

  Vector2 ToScreen(Vector3 world) const {
    return view ? view->WorldToScreen(world) : Vector2(world.x, world.y);
  }
};

class Graphic : public Behaviour {
  VESTREL_OBJECT(Graphic, Behaviour)
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this element.
  Canvas* canvas() const;

  // Colour changes of a widget's states (pressed, disabled) and fades: multiplied at drawing,
  // leaving `color` as set.
  void SetTintMultiplier(Color c) { tint_ = c; }
  Color tintMultiplier() const { return tint_; }
  void SetCanvasAlpha(float a) { canvasAlpha_ = a; }
  float canvasAlpha() const { return canvasAlpha_; }

  // The colour it is drawn with under canvas groups of `groupAlpha`.
  Color DrawColor(float groupAlpha) const;

  virtual void SetNativeSize() {}
  virtual void Emit(UiDrawContext& context) = 0;
  // Whether a ray at `local` (a point inside the rectangle, in local space) hits this graphic.
  virtual bool HitTest(Vector2 local) const { return true; }

  void Awake() override;

 protected:
  // Screen corners of a local rectangle of this element.
  void ScreenCorners(const UiDrawContext& context, const Rect& local, Vector2 out[4]) const;

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  Color tint_{1, 1, 1, 1};
  float canvasAlpha_ = 1;
};

}  // namespace engine
