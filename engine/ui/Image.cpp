/*
 * Turns a sprite, or a plain colour, into draw commands for the element's rectangle. DrawnRect
 * settles the area, shrunk when the aspect is preserved, and both drawing and hit testing start
 * from it. Emit handles whole images and straight cuts as one quad and hands a partial radial fill
 * to EmitRadial, which builds a triangle fan.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteMetrics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(Image) {
  type.Field("sprite", &Image::sprite_);
  type.Field("type", &Image::type_);
  type.Field("fillMethod", &Image::fillMethod_);
  type.Field("fillAmount", &Image::fillAmount_);
  type.Field("fillOrigin", &Image::fillOrigin_);
  type.Field("fillClockwise", &Image::fillClockwise_);
  type.Field("preserveAspect", &Image::preserveAspect_);
  type.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold_);
}

// Emit copes with values outside this range too: 0 or less of a filled image draws nothing, 1 or
// more draws it whole.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::nativeSize() const {
  const Sprite* s = sprite_.Get();
  if (!s) return {};
  // A sprite 64 pixels wide at half the reference pixels per unit becomes 128 canvas units wide.
  return SpriteMetrics::PixelSize(*s) *
         (Canvas::REFERENCE_PIXELS_PER_UNIT / SpriteMetrics::PixelsPerUnit(*s));
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // The anchors must meet first, so that the size delta is the full size and not an addition to a
  // stretched span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
}

Rect Image::DrawnRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  Vector2 native = nativeSize();
  // Without a usable sprite or rectangle there is no aspect to keep, and this also guards the
  // divisions below.
  if (!preserveAspect_ || native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = native.x / native.y, rectAspect = r.width / r.height;
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    // The pivot decides where the spare space goes. A 200x100 sprite in a 100x100 rectangle is 50
    // high; pivot y 0.5 leaves 25 below and 25 above.
    return Rect(r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h);
  }
  float w = r.height * spriteAspect;
  return Rect(r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height);
}

void Image::Emit(UiDrawContext& ctx) {
  Color color = DrawColor(ctx.alpha);
  if (color.a <= 0) return;
  Rect r = DrawnRect();
  if (r.width <= 0 || r.height <= 0) return;
  Sprite* s = sprite_.Get();
  bool missing = s && SpriteMetrics::Missing(*s);
  bool filled = type_ == Type::Filled && fillAmount_ < 1;
  if (filled && fillAmount_ <= 0) return;
  if (filled && fillMethod_ == FillMethod::Radial360) {
    EmitRadial(ctx, r, color);
    return;
  }
  Rect uv(0, 0, 1, 1);
  Rect part = r;
  if (filled) {
    // Cut the rectangle and the texture coordinates alike (texture v grows downwards).
    float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
      part.width = r.width * f;
      float uw = uv.width * f;
      // Filling from the right at 0.25 keeps the last quarter of both: uv.x becomes 0.75 and its
      // width 0.25.
      if (fillOrigin_ == 1) {
        part.x = r.xMax() - part.width;
        uv.x = uv.x + uv.width - uw;
      }
      uv.width = uw;
    } else {
      part.height = r.height * f;
      float vh = uv.height * f;
      // Filling from the top leaves uv.y at 0; filling from the bottom has to move it down, to
      // 0.75 for a quarter.
      if (fillOrigin_ == 1)
        part.y = r.yMax() - part.height;
      else
        uv.y = uv.y + uv.height - vh;
      uv.height = vh;
    }
  }
  Vector2 corners[4];
  ScreenCorners(ctx, part, corners);
  int32_t id = GetInstanceID();
  if (!s)
    ctx.out->AddSolid(corners, color, id);
  else if (missing)
    ctx.out->AddPlaceholder(corners, color, s->name(), id);
  else
    ctx.out->AddQuad(corners, s, uv, color, Color(0, 0, 0, 1), id);
}

void Image::EmitRadial(UiDrawContext& ctx, const Rect& r, Color color) {
  Sprite* s = sprite_.Get();
  bool textured = s && !SpriteMetrics::Missing(*s);
  Rect uv(0, 0, 1, 1);
  // Angles in degrees, counter-clockwise from +x. Origins: bottom, right, top, left.
  const float starts[4] = {-90, 0, 90, 180};
  float start = starts[std::clamp(fillOrigin_, 0, 3)];
  // Clockwise is a negative sweep: a quarter from the bottom runs from -90 to -180, which is the
  // left side.
  float sweep = 360 * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
  Vector2 c = r.center();
  auto boundary = [&](float degrees) {
    float a = degrees * DEG2RAD;
    Vector2 d(std::cos(a), std::sin(a));
    // Distance along the ray to the vertical and horizontal sides; the nearer one is the rim. The
    // huge value stands for a ray parallel to a side, avoiding a division by nearly zero.
    float tx = std::fabs(d.x) > 1e-6f ? (r.width / 2) / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.height / 2) / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  // The fan's rim: the start, every rectangle corner passed, the end.
  std::vector<float> angles{start};
  float cornerAngle = std::atan2(r.height, r.width) * RAD2DEG;
  const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  // The sweep can leave 0 to 360 either way, so corners are tried at whole-turn offsets. In a
  // square, half a clockwise fill from the top runs from 90 to -90 and passes 45 and -45, giving
  // three triangles.
  for (int turn = -2; turn <= 2; ++turn)
    for (float k : corners) {
      float a = k + 360.0f * turn;
      // Strict comparisons keep a corner lying exactly on the start or end from being added twice.
      bool inside = sweep < 0 ? (a < start && a > start + sweep) : (a > start && a < start + sweep);
      if (inside) angles.push_back(a);
    }
  // Corners were gathered turn by turn and must follow the sweep, or the triangles would overlap.
  // The start stays first.
  std::sort(angles.begin() + 1, angles.end(),
            [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
  angles.push_back(start + sweep);
  WorldPose pose = ctx.pose ? *ctx.pose : WorldPose::Of(transform());
  auto vertex = [&](Vector2 p) {
    // Emit has already turned away empty rectangles, so these divisions hold.
    float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
    DrawVertex v;
    v.position = ctx.ToScreen(pose.Apply(Vector3(p.x, p.y, 0)));
    v.uv = Vector2(uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height);
    // Vertices stay white; the colour is set once on the command.
    v.color = Color(1, 1, 1, 1);
    return v;
  };
  std::vector<DrawVertex> verts;
  DrawVertex center = vertex(c);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    verts.push_back(center);
    verts.push_back(vertex(boundary(angles[i])));
    verts.push_back(vertex(boundary(angles[i + 1])));
  }
  DrawCommand& cmd = ctx.out->AddTriangles(verts.data(), static_cast<uint32_t>(verts.size()),
                                           textured ? s : nullptr, GetInstanceID());
  cmd.color = color;
  cmd.placeholder = s && !textured;
}

bool Image::HitTest(Vector2 local) const {
  if (alphaHitTestMinimumThreshold_ <= 0) return true;
  Sprite* s = sprite_.Get();
  if (!s || SpriteMetrics::Missing(*s)) return true;
  Rect r = DrawnRect();
  // With a threshold set, the margins left by the preserved aspect are not hit.
  if (r.width <= 0 || r.height <= 0) return false;
  Vector2 f((local.x - r.x) / r.width, (local.y - r.y) / r.height);
  if (f.x < 0 || f.x > 1 || f.y < 0 || f.y > 1) return false;
  return SpriteMetrics::AlphaAt(*s, f) >= alphaHitTestMinimumThreshold_;
}

}  // namespace engine
