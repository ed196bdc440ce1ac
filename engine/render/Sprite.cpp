/*
 * Holds a sprite's texture, rectangle, pivot and scale, and derives from them what drawing and hit
 * tests read. textureRect() settles which rectangle applies, and both uv() and AlphaAtNormalized()
 * start from it, so they agree on the area.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(Sprite) {
  type.Field("texture", &Sprite::texture_);
  type.Field("rect", &Sprite::rect_);
  type.Field("pivot", &Sprite::pivot_);
  type.Field("pixelsPerUnit", &Sprite::pixelsPerUnit_);
}

Sprite::Sprite() { UseAssetInstanceId(); }
Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::Create(std::string name, Texture* texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  s->SetName(std::move(name));
  s->SetTexture(texture);
  s->SetRect(rect);
  s->SetPivot(pivot);
  s->SetPixelsPerUnit(pixelsPerUnit);
  return s;
}

std::unique_ptr<Sprite> Sprite::CreatePlaceholder(std::string name, Vector2 pixelSize,
                                                  float pixelsPerUnit) {
  return Create(std::move(name), nullptr, Rect(0, 0, pixelSize.x, pixelSize.y), {0.5f, 0.5f},
                pixelsPerUnit);
}

void Sprite::SetPixelsPerUnit(float ppu) {
  // Written as a negated comparison so that NaN is refused too. The previous value stays, which
  // keeps worldSize() from dividing by zero.
  if (!(ppu > 0) || !std::isfinite(ppu)) {
    Log::Warning(Str("sprite ", name(), ": pixels per unit ", ppu, " ignored; it must be above 0"));
    return;
  }
  pixelsPerUnit_ = ppu;
}

bool Sprite::missing() const {
  Texture* t = texture_.Get();
  return !t || !t->loaded();
}

Rect Sprite::textureRect() const {
  // A usable rectangle wins even when the texture is missing, so the placeholder keeps the
  // intended size. One side at zero or below is enough to fall through.
  if (rect_.width > 0 && rect_.height > 0) return rect_;
  if (!missing()) {
    Texture* t = texture_.Get();
    return Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
  }
  return Rect(0, 0, PLACEHOLDER_PIXELS, PLACEHOLDER_PIXELS);
}

Rect Sprite::uv() const {
  Texture* t = texture_.Get();
  if (!t || !t->loaded() || t->width() == 0 || t->height() == 0) return Rect(0, 0, 1, 1);
  Rect r = textureRect();
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  // For example, a 16 x 16 rectangle at (32, 0) in a 64 x 64 texture gives (0.5, 0, 0.25, 0.25).
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

float Sprite::AlphaAtNormalized(Vector2 fraction) const {
  if (missing()) return 1;
  Rect r = textureRect();
  float fx = std::clamp(fraction.x, 0.0f, 1.0f), fy = std::clamp(fraction.y, 0.0f, 1.0f);
  // A fraction of 1 would land one past the last column: with width 32, 32 becomes 31.
  int col = std::min(static_cast<int>(std::floor(fx * r.width)), static_cast<int>(r.width) - 1);
  int row = std::min(static_cast<int>(std::floor(fy * r.height)), static_cast<int>(r.height) - 1);
  // The sprite's fraction counts from the bottom; texture rows count from the top.
  int x = static_cast<int>(r.x) + std::max(col, 0);
  // With r.y 10 and height 20, row 0 reads texture row 29 and row 19 reads row 10. The max covers
  // rectangles under one pixel high, where row is -1.
  int y = static_cast<int>(r.y + r.height) - 1 - std::max(row, 0);
  return texture_.Get()->AlphaAt(x, y);
}

}  // namespace engine
