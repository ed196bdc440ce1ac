/*
 * Validates a PNG's header cheaply, then turns the encoded bytes into tightly packed RGBA rows
 * when Decode() is first called. state_ steers this: FromPng starts at Encoded, and Decode() moves
 * to Decoded or Failed, both final. FromImage starts at Decoded, so its pixels are returned as
 * given.
 */
#include "engine/assets/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
  // Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit
  // a signed int. The bytes 00 00 01 00 give 256.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

VESTREL_TYPE(Sprite) {
  type.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
  type.Field("pivot", &Sprite::pivot);
}

// The minimum of 33 bytes is the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13
// data and 4 checksum. Both the side and the area limit apply: 8192 x 8192 is exactly MAX_PIXELS
// and passes, while 16384 x 16384 is refused.
Result<std::unique_ptr<Sprite>> Sprite::FromPng(std::string name, std::vector<uint8_t> png) {
  // The first chunk of a PNG is IHDR: width and height, big-endian, at bytes 16 and 20.
  if (png.size() < 33 || std::memcmp(png.data(), PNG_SIGNATURE, 8) != 0 ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return Fail(Str("the sprite ", name, " is not a PNG image"));
  const uint32_t width = BigEndian32(png.data() + 16);
  const uint32_t height = BigEndian32(png.data() + 20);
  if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE ||
      int64_t{width} * height > MAX_PIXELS)
    return Fail(Str("the sprite ", name, " has an unsupported size of ", width, " x ", height));
  auto sprite = std::make_unique<Sprite>();
  sprite->SetName(std::move(name));
  sprite->png_ = std::move(png);
  sprite->width_ = static_cast<int>(width);
  sprite->height_ = static_cast<int>(height);
  sprite->state_ = State::Encoded;
  return sprite;
}

std::unique_ptr<Sprite> Sprite::FromImage(std::string name, Image image) {
  auto sprite = std::make_unique<Sprite>();
  sprite->SetName(std::move(name));
  sprite->width_ = image.width;
  sprite->height_ = image.height;
  sprite->image_ = std::move(image);
  sprite->state_ = State::Decoded;
  return sprite;
}

Result<const Image*> Sprite::Decode() {
  if (state_ == State::Decoded) return &image_;
  if (state_ == State::Failed) return Fail(error_);
  auto fail = [&](std::string why) -> Result<const Image*> {
    state_ = State::Failed;
    error_ = Str("cannot decode the sprite ", name(), ": ", why);
    png_.clear();
    Log::Error(error_);
    return Fail(error_);
  };
  // SDL reads straight from png_ without copying it, so the bytes must stay in place until the
  // image is loaded and the stream closed.
  SDL_RWops* rw = SDL_RWFromConstMem(png_.data(), static_cast<int>(png_.size()));
  if (!rw) return fail(SDL_GetError());
  SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (!decoded) return fail(IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return fail(SDL_GetError());
  image_.width = rgba->w;
  image_.height = rgba->h;
  image_.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  // Rows are copied one by one because the surface's pitch may include padding. A width of 3 gives
  // 12 bytes per row here, whatever the pitch.
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image_.rgba.data() + row * y,
                static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  width_ = image_.width;
  height_ = image_.height;
  png_.clear();
  png_.shrink_to_fit();
  state_ = State::Decoded;
  return &image_;
}

}  // namespace engine
