/*
 * Lays out a string for the element's rectangle and emits one draw entry per visible run. Settings
 * gathers the layout inputs, layout() compares them with the cached ones, and Emit places the
 * cached runs on screen.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontFaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(Text) {
  type.Field("text", &Text::text_);
  type.Field("font", &Text::font_);
  type.Field("fontSize", &Text::fontSize_);
  type.Field("lineSpacing", &Text::lineSpacing_);
  type.Field("supportRichText", &Text::supportRichText_);
  type.Field("alignment", &Text::alignment_);
  type.Field("horizontalOverflow", &Text::horizontalOverflow_);
  type.Field("verticalOverflow", &Text::verticalOverflow_);
}

// The cache check in layout() sees just the text and what is stored here, so a new property that
// affects the layout must be added to this function.
TextSettings Text::Settings(Vector2 extents) const {
  TextSettings s;
  s.font = font_.Get() ? font_.Get() : FontFaces::Default();
  s.fontSize = std::max(1, fontSize_);
  s.lineSpacing = lineSpacing_;
  s.richText = supportRichText_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.extents = extents;
  s.color = color();
  return s;
}

const TextLayoutResult& Text::layout() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  TextSettings s = Settings(r.size());
  // hasCache_ covers the first call, when empty text and default settings could match the blank
  // cache. The returned reference is to the cache, which a later call may overwrite.
  if (!hasCache_ || s != cachedSettings_ || text_ != cachedText_) {
    cached_ = TextLayout::Layout(text_, s);
    cachedSettings_ = s;
    cachedText_ = text_;
    hasCache_ = true;
  }
  return cached_;
}

float Text::preferredWidth() const { return layout().preferredWidth; }
float Text::preferredHeight() const { return layout().preferredHeight; }

void Text::Emit(UiDrawContext& ctx) {
  if (text_.empty()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const TextLayoutResult& lay = layout();
  Rect r = rt->rect();
  // Screen pixels per canvas unit at this element, for the glyph size.
  Vector2 probe[4];
  ScreenCorners(ctx, Rect(r.x, r.y, 1, 1), probe);
  // A one-unit square measured on screen gives pixels per canvas unit: font size 14 at scale 2
  // asks for 28-pixel glyphs.
  float scale = (probe[3] - probe[0]).magnitude();
  int pixelSize = std::clamp(static_cast<int>(std::lround(std::max(1, fontSize_) * scale)), 1, 500);
  // Valid because layout() has run above; it includes the default font when none is set.
  const Font* f = cachedSettings_.font;
  Color tint = tintMultiplier();
  for (const TextRunLayout& run : lay.runs) {
    if (!run.visible()) continue;
    // The run keeps its own colour (the text's colour, or a tag's); the widget's state tint and
    // the canvas groups' alpha multiply it.
    Color c(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b,
            run.color.a * tint.a * canvasAlpha() * ctx.alpha);
    if (c.a <= 0) continue;
    // Runs are measured down from the top while the rectangle's y grows upward: yMax 50, run.y 20
    // and line height 16 give a box from 14 to 30.
    Rect box(r.x + run.x, r.yMax() - run.y - lay.lineHeight, run.width, lay.lineHeight);
    Vector2 corners[4];
    ScreenCorners(ctx, box, corners);
    ctx.out->AddText(corners, f, pixelSize, run.text, c, GetInstanceID());
  }
}

}  // namespace engine
