/*
 * Holds one image source and turns it into packed RGBA bytes when they are first asked for.
 * Setting a source drops the other kinds and the old result; raw pixels are checked and stored at
 * once instead of decoded later. The size, pixel and alpha getters go through Load(), which
 * remembers success or failure in decoded_ and error_, so a broken image is tried and logged once
 * per source.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(Texture) { type.Field("path", &Texture::path_); }

Texture::Texture() { UseAssetInstanceId(); }
Texture::~Texture() = default;

std::unique_ptr<Texture> Texture::FromFile(std::string name, std::string path) {
  auto t = std::make_unique<Texture>();
  t->SetName(std::move(name));
  t->SetPath(std::move(path));
  return t;
}

std::unique_ptr<Texture> Texture::FromMemory(std::string name, std::vector<uint8_t> encoded) {
  auto t = std::make_unique<Texture>();
  t->SetName(std::move(name));
  t->SetEncoded(std::move(encoded));
  return t;
}

std::unique_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba) {
  auto t = std::make_unique<Texture>();
  t->SetName(std::move(name));
  t->SetPixels(width, height, std::move(rgba));
  return t;
}

// Each setter calls this first. The revision rises when the source changes, not when the pixels
// are later decoded.
void Texture::Forget() {
  pixels_.clear();
  width_ = height_ = 0;
  decoded_ = false;
  error_.clear();
  ++revision_;
}

void Texture::SetPath(std::string path) {
  Forget();
  encoded_.clear();
  path_ = std::move(path);
}

void Texture::SetEncoded(std::vector<uint8_t> encoded) {
  Forget();
  path_.clear();
  encoded_ = std::move(encoded);
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  Forget();
  path_.clear();
  encoded_.clear();
  // Set before the size check, so after a mismatch Load() returns the stored error instead of
  // looking for a source.
  decoded_ = true;
  // A 2x3 image needs 24 bytes. Widening to size_t first keeps the product out of int range
  // limits.
  size_t expected = width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0;
  if (expected == 0 || rgba.size() != expected) {
    error_ = Str("texture ", name(), ": ", rgba.size(), " bytes do not make ", width, "x", height,
                 " RGBA pixels");
    Log::Error(error_);
    return;
  }
  pixels_ = std::move(rgba);
  width_ = width;
  height_ = height;
}

Result<void> Texture::Load() const {
  if (decoded_) return error_.empty() ? Ok() : Result<void>(Fail(error_));
  // Set before the attempt, so each failure below is remembered too and not retried.
  decoded_ = true;
  SDL_Surface* surface = nullptr;
  if (!path_.empty()) {
    surface = IMG_Load(path_.c_str());
  } else if (!encoded_.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(encoded_.data(), static_cast<int>(encoded_.size()));
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds.
    surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  } else {
    error_ = Str("texture ", name(), ": no image source");
    Log::Error(error_);
    return Fail(error_);
  }
  if (!surface) {
    error_ =
        Str("texture ", name(), ": cannot decode ",
            path_.empty() ? Str(encoded_.size(), " bytes in memory") : path_, ": ", IMG_GetError());
    Log::Error(error_);
    return Fail(error_);
  }
  // RGBA32 means R, G, B, A in memory order on either endianness, which AlphaAt() relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    error_ = Str("texture ", name(), ": cannot convert to RGBA: ", SDL_GetError());
    Log::Error(error_);
    return Fail(error_);
  }
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad rows: pitch can exceed width * 4, while pixels_ has no
  // gaps.
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(width_) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return Ok();
}

int Texture::width() const { return Load().ok() ? width_ : 0; }
int Texture::height() const { return Load().ok() ? height_ : 0; }

// The reference is to the member itself, so a later setter changes what the caller sees.
const std::vector<uint8_t>& Texture::pixels() const {
  (void)Load();
  return pixels_;
}

float Texture::AlphaAt(int x, int y) const {
  if (!Load().ok() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // In an image 4 wide, pixel (1, 2) has its alpha at byte (2 * 4 + 1) * 4 + 3 = 39.
  return pixels_[(static_cast<size_t>(y) * width_ + x) * 4 + 3] / 255.0f;
}

}  // namespace engine
