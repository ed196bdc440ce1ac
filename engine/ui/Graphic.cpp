/*
 * Gives widget parts their shared drawing maths: the nearest enabled canvas, the final colour and
 * the screen corners of a local rectangle. Image's Emit calls DrawColor and ScreenCorners with the
 * group alpha and pose carried by the UiDrawContext.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(Graphic) {
  type.Field("color", &Graphic::color_);
  type.Field("raycastTarget", &Graphic::raycastTarget_);
}

void Graphic::Awake() {
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return FastCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const {
  // A disabled canvas is passed over, so another on the same object or a parent can still be
  // found.
  for (GameObject* go = gameObject(); go; go = go->parent())
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
  return Color(color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
               color_.a * tint_.a * canvasAlpha_ * groupAlpha);
}

void Graphic::ScreenCorners(const UiDrawContext& context, const Rect& r, Vector2 out[4]) const {
  // Corners come out counter-clockwise from (xMin, yMin).
  WorldPose pose = context.pose ? *context.pose : WorldPose::Of(transform());
  const Vector3 local[4] = {{r.xMin(), r.yMin(), 0},
                            {r.xMax(), r.yMin(), 0},
                            {r.xMax(), r.yMax(), 0},
                            {r.xMin(), r.yMax(), 0}};
  for (int i = 0; i < 4; ++i) out[i] = context.ToScreen(pose.Apply(local[i]));
}

}  // namespace engine
