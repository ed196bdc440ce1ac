#pragma once
// Sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit). Sprites are
// assets: a bundle (or a test) makes and owns them; renderers and images hold Ref<Sprite>.
//
// A sprite whose texture is absent or cannot be decoded is "missing": renderers draw it as a
// placeholder rectangle of the sprite's size labelled with its name, so content needs no art.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/meta/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
  VESTREL_OBJECT(Sprite, Object)
 public:
  // The size a missing sprite without a rectangle of its own is drawn at, in pixels.
  static constexpr float PLACEHOLDER_PIXELS = 100;

  Sprite();
  ~Sprite() override;

  // `rect` in texture pixels from the top-left corner; an empty rect means the whole texture.
  static std::unique_ptr<Sprite> Create(std::string name, Texture* texture, Rect rect = {},
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  // A sprite without a texture: always drawn as a placeholder of `pixelSize`.
  static std::unique_ptr<Sprite> CreatePlaceholder(std::string name, Vector2 pixelSize,
                                                   float pixelsPerUnit = 100);

  Texture* texture() const { return texture_.Get(); }
  void SetTexture(Texture* texture) { texture_ = Ref<Texture>(texture); }
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }
  // Normalized, from the bottom-left corner of the rectangle: (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu);

  // True when the texture is absent or cannot be decoded.
  bool missing() const;
  // The rectangle actually drawn, in texture pixels (the given one, the whole texture, or the
  // placeholder size).
  Rect textureRect() const;
  // Size in pixels and in world units.
  Vector2 pixelSize() const { return textureRect().size(); }
  Vector2 worldSize() const { return pixelSize() / pixelsPerUnit_; }
  // Texture coordinates of textureRect(): (u0, v0) top-left, (u1, v1) bottom-right, in 0..1.
  Rect uv() const;
  // Alpha at a point given as a fraction of the sprite rectangle from its bottom-left corner.
  // Missing sprites are opaque everywhere.
  float AlphaAtNormalized(Vector2 fraction) const;

 private:
  Ref<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace engine
