#pragma once
// Image: a sprite stretched over the element's rectangle (or, without a sprite, the rectangle in
// its colour). A missing sprite draws as a labelled placeholder.
//
// Filled images show part of the sprite: `fillAmount` (0..1) of it from `fillOrigin`, cut
// horizontally (origin 0 left, 1 right), vertically (0 bottom, 1 top) or radially around the
// centre (origin 0 bottom, 1 right, 2 top, 3 left; clockwise or not).
//
// `preserveAspect` fits the sprite inside the rectangle with its own proportions. With
// `alphaHitTestMinimumThreshold` above 0, pointer rays hit only where the sprite's alpha reaches
// the threshold (missing sprites count as opaque). Its layout size is the sprite's native size.

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
  VESTREL_OBJECT(Image, Graphic)
 public:
  enum class Type : int { Simple, Filled };
  enum class FillMethod : int { Horizontal, Vertical, Radial360 };

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0 .. 1
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float t) { alphaHitTestMinimumThreshold_ = t; }

  // The sprite's size in canvas units (pixels at 100 pixels per unit); zero without a sprite.
  Vector2 nativeSize() const;
  // Collapses the anchors to a point and makes the element the sprite's native size.
  void SetNativeSize() override;
  // The part of the rectangle the sprite covers (smaller than rect() with preserveAspect).
  Rect DrawnRect() const;

  void Emit(UiDrawContext& context) override;
  bool HitTest(Vector2 local) const override;

  float preferredWidth() const override { return nativeSize().x; }
  float preferredHeight() const override { return nativeSize().y; }

 private:
  void EmitRadial(UiDrawContext& context, const Rect& r, Color color);

  Ref<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  float alphaHitTestMinimumThreshold_ = 0;
};

}  // namespace engine
