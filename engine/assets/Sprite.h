#pragma once
// Sprite: a PNG image asset. Loading checks the PNG header (signature and size) so a broken or
// oversized file is reported at load; the pixels are decoded by SDL2_image on first use, on the
// frame loop, into 8-bit RGBA rows. The renderer makes its textures from image().
//
// Ownership: the bundle or resource archive owns the sprite (Asset.h); a decode failure is
// reported once and leaves the sprite without pixels (the renderer draws a placeholder).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

// Decoded pixels of a sprite. (The name Image belongs to the widget, engine/ui/Image.h.)
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class Sprite : public Asset {
  VESTREL_OBJECT(Sprite, Asset)
 public:
  // Larger images are refused at load (a 16384 x 16384 RGBA image is already 1 GiB).
  static constexpr int MAX_SIDE = 16384;
  static constexpr int64_t MAX_PIXELS = int64_t{64} << 20;

  Sprite() = default;
  // Checks the PNG header and keeps the encoded bytes.
  static Result<std::unique_ptr<Sprite>> FromPng(std::string name, std::vector<uint8_t> png);
  // A sprite from pixels already decoded (tests, generated placeholders).
  static std::unique_ptr<Sprite> FromImage(std::string name, PixelImage image);

  // Size in pixels, known from the header before decoding.
  int width() const { return width_; }
  int height() const { return height_; }
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};

  // Decodes on the first call; later calls return the first outcome.
  Result<const PixelImage*> Decode();
  bool IsDecoded() const { return state_ == State::Decoded; }

 private:
  std::vector<uint8_t> png_;
  PixelImage image_;
  int width_ = 0;
  int height_ = 0;
  enum class State { Encoded, Decoded, Failed };
  State state_ = State::Decoded;
  std::string error_;
};

}  // namespace engine
