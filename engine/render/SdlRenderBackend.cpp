/*
 * Draws the game's command lists into an SDL window and turns SDL events into raw input. Submit
 * walks a list in order: DeviceTexture, TintedTexture and TextTexture supply cached textures,
 * DrawQuad and DrawTriangles place them, and Evict later drops what went unused, judged by the
 * frame number stamped on each entry. With the software renderer two more steps save pixel work:
 * MarkHidden finds commands that a later fill covers, and FittedTexture keeps ready-made copies at
 * their drawn size and tint. Commands use y-up coordinates while SDL uses y-down, so each path
 * flips y against height_. The draw blend mode is BLEND between draws, and code that changes it
 * puts it back.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ColorUtility.h"
#include "engine/render/FontFaces.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Every 120th frame drops what was last used more than 300 frames before. An entry last used in
// frame 100 survives the pass at 360 (100 is not below 60) and goes at 480 (100 is below 180).
constexpr int64_t EVICT_PERIOD_FRAMES = 120;
constexpr int64_t KEEP_UNUSED_FRAMES = 300;
constexpr size_t MAX_TINTED = 64;
constexpr size_t MAX_TEXTS = 2000;
// Software renderer: the copies kept at their drawn size and tint, and the largest one (in
// window areas) worth keeping.
constexpr size_t MAX_FITTED = 4000;
constexpr int64_t MAX_FITTED_WINDOWS = 2;

// Clamps before scaling, so colours above 1 or below 0 cannot wrap around in the byte. 0.5 gives
// 127.5, which rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Slot index in the high 32 bits, generation in the low ones: slot 3, generation 2 gives
// 0x0000000300000002. Evict takes the key apart again, so both must keep the same layout.
uint64_t SlotKey(const Object* o) {
  return (static_cast<uint64_t>(o->slotIndex()) << 32) | o->slotGeneration();
}

// Keys outside this list become None, which Translate drops; typed characters arrive separately as
// text events.
KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, here right is 1 and middle 2. Other buttons
// give -1, and Translate ignores them.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// An entry last used exactly in frame `oldest` stays. The texture may be null, since FittedTexture
// stores entries before it makes their copy. erase() returns the next entry, so the loop must not
// advance after it.
template <typename Map>
void DropUnused(Map& map, int64_t oldest) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.lastUsed < oldest) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// Makes room for one entry with a scan of the whole map, which runs only when a cache is full. On
// an empty map `oldest` equals end() and nothing happens.
template <typename Map>
void DropOldest(Map& map) {
  auto oldest = map.begin();
  for (auto it = map.begin(); it != map.end(); ++it)
    if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
  if (oldest != map.end()) {
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    map.erase(oldest);
  }
}

}  // namespace

// The order matters: video starts first, hints are set before the window and renderer that read
// them, and the size is read last from the finished renderer. On a failure the unique_ptr runs the
// destructor, which releases whatever exists by then.
Result<std::unique_ptr<SdlRenderBackend>> SdlRenderBackend::Create(const Settings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Fail(Str("render: SDL video cannot start: ", SDL_GetError()));
  // Created only once SDL has started, so the destructor's SDL_QuitSubSystem always matches a
  // successful start.
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  // "1" asks for linear filtering. SDL reads this hint when a texture is created, so it must be
  // set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Asked for software: the window's own surface must not be backed by a GPU renderer either.
  if (settings.software)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  Uint32 flags = SDL_WINDOW_SHOWN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
  b->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!b->window_) return Fail(Str("render: cannot open a window: ", SDL_GetError()));
  if (!settings.software) {
    b->renderer_ = SDL_CreateRenderer(
        b->window_, -1,
        SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!b->renderer_)
      Log::Warning(Str("render: no accelerated renderer (", SDL_GetError(),
                       "); using the software renderer"));
  }
  // Reached both when software was asked for and when the accelerated attempt failed.
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!b->renderer_) return Fail(Str("render: cannot make a renderer: ", SDL_GetError()));
  SDL_RendererInfo info;
  // Taken from the renderer actually obtained, not from the settings, because the drawing code
  // picks its software shortcuts by this flag.
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0)
    b->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  SDL_GetRendererOutputSize(b->renderer_, &b->width_, &b->height_);
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  // Text events stay off until SetTextInputActive(true).
  SDL_StopTextInput();
  Log::Info(Str("render: ", b->width_, " x ", b->height_, " window, ",
                b->accelerated_ ? "accelerated" : "software", " renderer (", info.name, ", video ",
                SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", ")"));
  // A raw pointer to this object is registered, so the destructor has to take it back.
  PlatformEventSource::SetCurrent(b.get());
  return b;
}

SdlRenderBackend::~SdlRenderBackend() {
  // Clears the registration only if it is still this backend's; another one may have become
  // current since.
  if (PlatformEventSource::Current() == this) PlatformEventSource::SetCurrent(nullptr);
  // Textures belong to the renderer and the renderer to the window, so they are destroyed in that
  // order.
  for (auto* map : {&tinted_, &texts_, &fitted_})
    for (auto& [k, e] : *map)
      if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Desktop fullscreen takes the display's own size, so the requested width and height count only in
// windowed mode. If a driver still reports 1280 x 720 after a request for 800 x 600, the size
// becomes 800 x 600 at once; a later size event in Translate replaces it with what the renderer
// reports.
void SdlRenderBackend::Resize(int width, int height, bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen) SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Some video drivers report the new size only after their events; trust the request then.
  width_ = (!fullscreen && w != width) ? std::max(1, width) : w;
  height_ = (!fullscreen && h != height) ? std::max(1, height) : h;
}

void SdlRenderBackend::SetScreenSaverAllowed(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlRenderBackend::SetTextInputActive(bool active) {
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Returns the sprite's untinted texture and its size in pixels, decoding and uploading it on first
// use. Without a texture the result is null and both sizes are 0.
SDL_Texture* SdlRenderBackend::DeviceTexture(Sprite* sprite, int& width, int& height) {
  width = height = 0;
  if (!sprite) return nullptr;
  uint64_t key = SlotKey(sprite);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
  }
  CachedTexture entry{nullptr, 0, 0, 0, frame_};
  Result<const PixelImage*> image = sprite->Decode();
  if (image.ok() && image.value()->width > 0 && image.value()->height > 0) {
    const PixelImage& px = *image.value();
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      px.width, px.height);
    if (entry.texture) {
      Identify(entry.texture);
      // The last argument is the length of a row in bytes: four bytes a pixel, with no padding
      // between rows.
      SDL_UpdateTexture(entry.texture, nullptr, px.rgba.data(), px.width * 4);
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      entry.width = px.width;
      entry.height = px.height;
    } else {
      Log::Error(Str("render: the texture of ", sprite->name(), " (", px.width, " x ", px.height,
                     ") cannot be made: ", SDL_GetError()));
    }
  }
  // A failure is remembered too, so it is reported once.
  textures_[key] = entry;
  width = entry.width;
  height = entry.height;
  return entry.texture;
}

// Bakes a two-colour tint into a copy of the sprite's pixels, because SDL's colour modulation can
// only multiply. Unlike in DeviceTexture a failure is not remembered, and the next call tries
// again.
SDL_Texture* SdlRenderBackend::TintedTexture(Sprite* sprite, const Color& light,
                                             const Color& dark) {
  if (!sprite) return nullptr;
  // The light colour's alpha is set to 1 in the key: it is not baked in, so a sprite that fades
  // keeps using one texture.
  std::string key = Str(SlotKey(sprite), ':', ToHtmlColor(Color(light.r, light.g, light.b, 1)),
                        ToHtmlColor(dark));
  auto it = tinted_.find(key);
  if (it != tinted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  Result<const PixelImage*> image = sprite->Decode();
  if (!image.ok() || image.value()->width <= 0 || image.value()->height <= 0) return nullptr;
  if (tinted_.size() >= MAX_TINTED) DropOldest(tinted_);
  const PixelImage& px = *image.value();
  std::vector<uint8_t> pixels = px.rgba;
  const float light3[3] = {light.r, light.g, light.b}, dark3[3] = {dark.r, dark.g, dark.b};
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    // White becomes the light colour, black the dark one, and values between are mixed. A channel
    // of 51 is 0.2; with light 1 and dark 0.5 it becomes 0.2 + 0.8 * 0.5 = 0.6, stored as 153. The
    // fourth byte, alpha, is left alone.
    for (int c = 0; c < 3; ++c) {
      float v = pixels[i + c] / 255.0f;
      pixels[i + c] = ToByte(v * light3[c] + (1 - v) * dark3[c]);
    }
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     px.width, px.height);
  if (!t) return nullptr;
  Identify(t);
  SDL_UpdateTexture(t, nullptr, pixels.data(), px.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  tinted_[key] = CachedTexture{t, 0, px.width, px.height, frame_};
  return t;
}

// One texture for each run of text at one size. The returned pointer leads into the cache, so it
// must be used before that entry can be dropped; Submit draws with it at once.
SdlRenderBackend::CachedTexture* SdlRenderBackend::TextTexture(const Font* font, int pixelSize,
                                                               std::string_view text) {
  if (!font || text.empty() || !FontFaces::Available(font)) return nullptr;
  // The text comes last in the key, so a colon inside it cannot be confused with the separators.
  std::string key = Str(static_cast<const void*>(font), ':', pixelSize, ':');
  key.append(text);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (texts_.size() >= MAX_TEXTS) DropOldest(texts_);
  TTF_Font* face = FontFaces::Face(font, pixelSize);
  if (!face) return nullptr;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  std::string z(text);
  // Rendered in white, so that one texture serves every colour through modulation when it is
  // drawn.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, z.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  CachedTexture entry{t, 0, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  Identify(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = entry);
}

// Stamps each texture with a fresh number for FittedTexture's keys. SDL may reuse the address of a
// destroyed texture, so a key built from the pointer could bring up a copy of the wrong image.
void SdlRenderBackend::Identify(SDL_Texture* texture) {
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(++serial_)));
}

// Returns a copy of `source`, or of a plain colour, that is already scaled, mirrored and tinted.
// Null tells the caller to draw directly: the request is new, too large, or its copy could not be
// made.
SDL_Texture* SdlRenderBackend::FittedTexture(SDL_Texture* source, const SDL_Rect& src, int width,
                                             int height, int flip, SDL_Color color) {
  // A fill (no source) is kept under serial 0.
  const auto serial = source ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(source)) : 0;
  // A texture without a serial cannot be told apart from others, so it gets no copy. In a 1280 x
  // 720 window the size limit is 2 * 921,600 = 1,843,200 pixels. The 64-bit product keeps large
  // sizes from overflowing.
  if ((source && serial == 0) || int64_t{width} * height > MAX_FITTED_WINDOWS * width_ * height_)
    return nullptr;
  // Everything that changes the copy's pixels has to be in the key, since the copy is later drawn
  // without a tint or a flip.
  std::string key =
      Str(serial, ':', src.x, ',', src.y, ',', src.w, ',', src.h, ':', width, ',', height, ':',
          flip, ':', int(color.r), ',', int(color.g), ',', int(color.b), ',', int(color.a));
  auto it = fitted_.find(key);
  if (it == fitted_.end()) {
    // Seen once: drawn directly. A copy pays only for what is drawn again the same way (a size
    // or tint that changes every frame never gets one).
    if (fitted_.size() >= MAX_FITTED) DropOldest(fitted_);
    // The null texture marks the request as seen; the next identical one finds this entry and
    // makes the copy.
    fitted_[key] = CachedTexture{nullptr, 0, width, height, frame_};
    return nullptr;
  }
  CachedTexture& entry = it->second;
  entry.lastUsed = frame_;
  if (entry.texture) return entry.texture;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     width, height);
  // The entry stays without a texture, so the next identical request tries again.
  if (!t) return nullptr;
  // The source scaled, mirrored and tinted into the copy once, replacing (not blending) its
  // transparent pixels; drawn from then on at its own size without a tint, the software
  // renderer's fast blend.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool made = SDL_SetRenderTarget(renderer_, t) == 0;
  if (made) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!source) {
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      made = SDL_RenderClear(renderer_) == 0;
    } else {
      // A new target texture has undefined contents, so it starts out fully transparent.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      made = CopyInto(source, src, width, height, flip, color);
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  if (!made) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  entry.texture = t;
  return t;
}

// Writes the source's colour and alpha into the current target unblended. The source is a shared
// cached texture, so its blend mode is restored; its colour and alpha modulation are not, because
// each later use sets its own first.
bool SdlRenderBackend::CopyInto(SDL_Texture* source, const SDL_Rect& src, int width, int height,
                                int flip, SDL_Color color) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(source, color.a);
  SDL_Rect whole{0, 0, width, height};
  const bool made = SDL_RenderCopyEx(renderer_, source, &src, &whole, 0, nullptr,
                                     static_cast<SDL_RendererFlip>(flip)) == 0;
  SDL_SetTextureBlendMode(source, mode);
  return made;
}

// Compares the bounding box of the corners with the window and the clip, all in y-up coordinates.
// Touching an edge counts as outside: in a window 1280 wide, a quad from x 1280 to 1300 is
// skipped. A turned quad may pass although nothing of it shows, which costs only a draw. Other
// kinds are not judged by corners and pass.
bool SdlRenderBackend::OutOfSight(const DrawCommand& c) const {
  if (c.kind != DrawKind::Quad && c.kind != DrawKind::Text) return false;
  float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
  for (const Vector2& p : c.corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  float left = 0, right = static_cast<float>(width_), bottom = 0, top = static_cast<float>(height_);
  if (c.clipped) {
    left = std::max(left, c.clip.xMin());
    right = std::min(right, c.clip.xMax());
    bottom = std::max(bottom, c.clip.yMin());
    top = std::min(top, c.clip.yMax());
  }
  return x1 <= left || x0 >= right || y1 <= bottom || y0 >= top;
}

SdlRenderBackend::PixelBox SdlRenderBackend::ClipBox(const DrawCommand& c) const {
  return {static_cast<int>(std::floor(c.clip.xMin())),
          static_cast<int>(std::floor(height_ - c.clip.yMax())),
          static_cast<int>(std::ceil(c.clip.xMax())),
          static_cast<int>(std::ceil(height_ - c.clip.yMin()))};
}

// Gives the pixels that this command is certain to overwrite, so anything uncertain must return
// false: too large an area would hide something visible. Sprites are left out because they can
// have transparent pixels. The area must be at least a sixteenth of the window, which is 57,600
// pixels at 1280 x 720.
bool SdlRenderBackend::CoverOf(const DrawCommand& c, PixelBox& out) const {
  // In y-down window space: the area a fill is given (DrawQuad's and the clear's).
  float x = 0, y = 0, w = 0, h = 0;
  if (c.kind == DrawKind::Clear) {
    x = c.rect.x;
    y = height_ - c.rect.yMax();
    w = c.rect.width;
    h = c.rect.height;
  } else if (c.kind == DrawKind::Quad && !c.sprite && ToSdl(c.color).a == 255) {
    // An axis-aligned rectangle: two corners share each x and y.
    const Vector2* p = c.corners;
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // The corners may run around the rectangle starting along either axis, so both pairings are
    // tried. A turned quad matches neither.
    const bool sides = (same(p[0].x, p[3].x) && same(p[1].x, p[2].x) && same(p[0].y, p[1].y) &&
                        same(p[2].y, p[3].y)) ||
                       (same(p[0].x, p[1].x) && same(p[2].x, p[3].x) && same(p[0].y, p[3].y) &&
                        same(p[1].y, p[2].y));
    if (!sides) return false;
    const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    x = x0;
    y = height_ - y1;
    w = x1 - x0;
    h = y1 - y0;
  } else {
    return false;
  }
  // Written as a negated test so that NaN sizes are rejected as well.
  if (!(w >= 1 && h >= 1)) return false;
  // The software renderer fills from the truncated corner for the truncated size.
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  // A corner at 10.7 with width 20.9 covers pixels 10 to 30, not 31.
  out = {left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
  out = out.Intersect(PixelBox{0, 0, width_, height_});
  if (c.clipped) out = out.Intersect(ClipBox(c));
  if (out.x1 <= out.x0 || out.y1 <= out.y0) return false;
  // Only large fills are worth comparing every command against.
  return int64_t{out.x1 - out.x0} * (out.y1 - out.y0) * 16 >= int64_t{width_} * height_;
}

// The counterpart of CoverOf with the opposite bias: it gives the largest area the command might
// touch, since too small a box would hide something visible. False means unknown, and the command
// is then drawn; triangles always end up there.
bool SdlRenderBackend::ReachOf(const DrawCommand& c, PixelBox& out) const {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (c.kind == DrawKind::Clear) {
    x0 = c.rect.xMin();
    x1 = c.rect.xMax();
    y0 = height_ - c.rect.yMax();
    y1 = height_ - c.rect.yMin();
  } else if (c.kind == DrawKind::Quad || c.kind == DrawKind::Text) {
    x0 = x1 = c.corners[0].x;
    y0 = y1 = height_ - c.corners[0].y;
    for (const Vector2& p : c.corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, height_ - p.y);
      y1 = std::max(y1, height_ - p.y);
    }
  } else {
    return false;
  }
  // NaN and infinity have no int value, so such a command is left unjudged.
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return false;
  // Copies are placed on rounded or truncated pixels: two pixels of margin.
  out = {static_cast<int>(std::floor(std::max(x0, -1e6f))) - 2,
         static_cast<int>(std::floor(std::max(y0, -1e6f))) - 2,
         static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 2,
         static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 2};
  // This also undoes the margin at the window's edges: a quad from 0 to 10 reaches -2 to 12, which
  // no cover could contain, and becomes 0 to 12.
  out = out.Intersect(PixelBox{0, 0, width_, height_});  // nothing shows outside the window
  if (c.clipped) out = out.Intersect(ClipBox(c));
  return true;
}

// Fills hidden_ with one flag for each command and returns whether some fill covers the whole
// window, so that Submit can skip its clear. With an accelerated renderer nothing is hidden and
// the clear stays.
bool SdlRenderBackend::MarkHidden(const DrawList& list) {
  hidden_.assign(list.commands.size(), 0);
  covers_.clear();
  if (accelerated_) return false;
  // From the last command back: each is hidden when a fill drawn after it covers what it
  // reaches (a fill replaces the pixels under it, blended or not). A hidden fill adds nothing.
  for (size_t i = list.commands.size(); i-- > 0;) {
    const DrawCommand& c = list.commands[i];
    PixelBox reach;
    // Tested before the command's own cover is added below; otherwise a fill could hide itself. If
    // a background and a panel are followed by a fill of the whole window, only that last fill is
    // drawn.
    if (!covers_.empty() && ReachOf(c, reach)) {
      bool under = false;
      for (const PixelBox& cover : covers_)
        if (cover.Contains(reach)) {
          under = true;
          break;
        }
      if (under) {
        hidden_[i] = 1;
        continue;
      }
    }
    PixelBox cover;
    if (CoverOf(c, cover)) covers_.push_back(cover);
  }
  const PixelBox window{0, 0, width_, height_};
  for (const PixelBox& cover : covers_)
    if (cover.Contains(window)) return true;
  return false;
}

// clipOn_ mirrors SDL's state, so a run of unclipped commands makes no clip calls. Code that
// resets SDL's clip elsewhere must reset the flag too.
void SdlRenderBackend::ApplyClip(const DrawCommand& c) {
  if (!c.clipped) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return;
  }
  // Flipping y swaps the edges: the clip's yMax becomes the upper edge. The rounding must stay the
  // same as in ClipBox.
  float x0 = std::floor(c.clip.xMin()), x1 = std::ceil(c.clip.xMax());
  float y0 = std::floor(height_ - c.clip.yMax()), y1 = std::ceil(height_ - c.clip.yMin());
  SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
             static_cast<int>(y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
  clipOn_ = true;
}

// Writes the colour over what is there, alpha included, instead of blending. MarkHidden depends on
// this when it drops what lies beneath a fill.
void SdlRenderBackend::FillOpaque(const SDL_FRect& r, SDL_Color color) {
  if (!accelerated_) {
    // The pixels SDL's fill would give (truncated corner and size).
    const SDL_Rect at{static_cast<int>(r.x), static_cast<int>(r.y),
                      std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
    if (SDL_Texture* fill = FittedTexture(nullptr, SDL_Rect{}, at.w, at.h, 0, color)) {
      SDL_SetTextureBlendMode(fill, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, fill, nullptr, &at);
      return;
    }
  }
  // Used by the accelerated renderer, and by the software one when there is no kept copy yet. The
  // other draws expect BLEND, so it is restored at the end.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Picks the cheapest call that can show the quad: a fill for a level untextured rectangle, a copy
// for a textured rectangle at any angle, and two triangles for all other shapes. `tw` and `th` are
// the texture's size in pixels and turn uv fractions into a source rectangle.
void SdlRenderBackend::DrawQuad(const DrawCommand& c, SDL_Texture* texture, int tw, int th) {
  Vector2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = Vector2(c.corners[i].x, height_ - c.corners[i].y);
  // In the window's y-down space.
  Vector2 u = p[1] - p[0], v = p[3] - p[0];
  float lu = u.magnitude(), lv = v.magnitude();
  if (lu < 1e-3f || lv < 1e-3f) return;
  // The limit grows with both side lengths, so it is an angle: up to about 0.06 degrees off square
  // still counts as a rectangle.
  bool rectangle = std::fabs(Vector2::Dot(u, v)) < 1e-3f * lu * lv;
  SDL_Color color = ToSdl(c.color);
  if (!texture && rectangle && std::fabs(u.y) < 1e-3f) {
    // p[0] and p[2] are opposite corners, so the minimum and the absolute difference hold for
    // mirrored quads too.
    float x0 = std::min(p[0].x, p[2].x), y0 = std::min(p[0].y, p[2].y);
    SDL_FRect r{x0, y0, std::fabs(p[2].x - p[0].x), std::fabs(p[2].y - p[0].y)};
    // Software: an opaque fill replaces (FillOpaque), a translucent one blends a kept copy of
    // its colour (the blended fill costs several times the blended copy).
    if (!accelerated_ && color.a == 255) {
      FillOpaque(r, color);
      return;
    }
    if (!accelerated_) {
      const int width = static_cast<int>(std::lround(r.w)),
                height = static_cast<int>(std::lround(r.h));
      // A side that rounds to 0, such as 0.4, has no copy and goes to the direct fill below.
      if (width > 0 && height > 0)
        if (SDL_Texture* fill = FittedTexture(nullptr, SDL_Rect{}, width, height, 0, color)) {
          SDL_Rect at{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), width,
                      height};
          SDL_SetTextureBlendMode(fill, SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer_, fill, nullptr, &at);
          return;
        }
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  // For p[0] = (0, 10), p[1] = (20, 10), p[3] = (0, 0), u is (20, 0), v is (0, -10) and the cross
  // product is -200: not mirrored. Moving p[3] to (0, 20) makes it +200.
  if (texture && rectangle) {
    // In y-down space an unmirrored quad turns v clockwise from u (cross < 0).
    bool mirrored = (u.x * v.y - u.y * v.x) > 0;
    double angle = std::atan2(u.y, u.x) * 180.0 / PI;
    Vector2 center = (p[0] + p[2]) * 0.5f;
    // SDL turns a copy around the centre of its target, so the target is the unturned rectangle
    // about the quad's centre.
    SDL_FRect dst{center.x - lu / 2, center.y - lv / 2, lu, lv};
    int flip = SDL_FLIP_NONE;
    if (c.uv.width < 0) flip ^= SDL_FLIP_HORIZONTAL;
    // Two vertical mirrorings cancel out, hence the comparison rather than an "or".
    if ((c.uv.height < 0) != mirrored) flip ^= SDL_FLIP_VERTICAL;
    // A half turn is both mirrorings (a piece mirrored by its corners' order).
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-9) {
      // A quad mirrored left to right by its corners has u = (-20, 0) and v = (0, -10): angle 180
      // and a vertical flip. Toggling both flips leaves the horizontal one at angle 0, which can
      // use a kept copy.
      angle = 0;
      flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    // A negative uv size runs backwards from its start, so the lower end is the origin. With uv.x
    // 0.75, width -0.5 and a texture 64 wide, the source starts at 16 and is 32 wide. At least one
    // texel is always taken.
    float ux0 = std::min(c.uv.x, c.uv.x + c.uv.width), uy0 = std::min(c.uv.y, c.uv.y + c.uv.height);
    SDL_Rect src{static_cast<int>(std::lround(ux0 * tw)), static_cast<int>(std::lround(uy0 * th)),
                 std::max(1, static_cast<int>(std::lround(std::fabs(c.uv.width) * tw))),
                 std::max(1, static_cast<int>(std::lround(std::fabs(c.uv.height) * th)))};
    // Software: a kept copy at the drawn size and tint, placed on whole pixels, when there is
    // nothing to turn (its scaled and tinted blends cost ten times the plain one).
    if (!accelerated_ && angle == 0) {
      const int width = static_cast<int>(std::lround(lu)),
                height = static_cast<int>(std::lround(lv));
      if (width > 0 && height > 0)
        if (SDL_Texture* fitted = FittedTexture(texture, src, width, height, flip, color)) {
          // Placed from the centre, so that rounding the size does not shift the picture to one
          // side.
          SDL_Rect at{static_cast<int>(std::lround(center.x - width * 0.5f)),
                      static_cast<int>(std::lround(center.y - height * 0.5f)), width, height};
          SDL_RenderCopy(renderer_, fitted, nullptr, &at);
          return;
        }
    }
    // Modulation stays on a texture after the draw, so it is set anew each time.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // The plain copy when there is nothing to turn or mirror: the software renderer's turning
    // copy makes and scales a temporary copy of the source on every call.
    if (flip == SDL_FLIP_NONE && angle == 0)
      SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
      SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Here the tint travels in the vertex colours; modulation left over from an earlier draw would
  // tint the quad twice.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  const Rect& uv = c.uv;
  // Image rows run downwards, so corners 0 and 1, the lower edge of an upright quad, take the
  // larger v.
  SDL_FPoint tex[4] = {{uv.x, uv.y + uv.height},
                       {uv.x + uv.width, uv.y + uv.height},
                       {uv.x + uv.width, uv.y},
                       {uv.x, uv.y}};
  SDL_Vertex verts[4];
  for (int i = 0; i < 4; ++i) verts[i] = SDL_Vertex{{p[i].x, p[i].y}, color, tex[i]};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, verts, 4, indices, 6);
}

// Draws unindexed triangles, three vertices each, with the vertex colour multiplied by the
// command's. Without a texture, be it no sprite or one that could not be loaded, the plain colours
// are drawn, whereas a Quad whose sprite fails is left out.
void SdlRenderBackend::DrawTriangles(const DrawList& list, const DrawCommand& c) {
  if (c.first + c.count > list.vertices.size()) return;
  int tw = 0, th = 0;
  SDL_Texture* texture = DeviceTexture(c.sprite, tw, th);
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  std::vector<SDL_Vertex> verts(c.count);
  for (uint32_t i = 0; i < c.count; ++i) {
    const DrawVertex& v = list.vertices[c.first + i];
    Color col(v.color.r * c.color.r, v.color.g * c.color.g, v.color.b * c.color.b,
              v.color.a * c.color.a);
    verts[i] = SDL_Vertex{{v.position.x, height_ - v.position.y}, ToSdl(col), {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

// Draws one frame and shows it. Capture and eviction have fixed places: the frame is read before
// it is presented, and textures are dropped only after that.
void SdlRenderBackend::Submit(const DrawList& list) {
  // Raised before any lookup, so that everything used below carries this frame's number.
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  // What a later opaque fill covers is not drawn (the software renderer's fills and blends
  // cost by the pixel), nor the clear under a fill of the whole window.
  const bool covered = MarkHidden(list);
  if (!covered) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (hidden_[i]) continue;
    // Checked before ApplyClip, whose rounding would widen an empty clip: one of width 0 at x 10.5
    // would become the column from 10 to 11.
    if (c.clipped && (c.clip.width <= 0 || c.clip.height <= 0)) continue;
    // Nothing of it would show; the software renderer would still scale and blend its copy.
    if (OutOfSight(c)) continue;
    ApplyClip(c);
    switch (c.kind) {
      case DrawKind::Clear: {
        const SDL_FRect r{c.rect.x, height_ - c.rect.yMax(), c.rect.width, c.rect.height};
        FillOpaque(r, ToSdl(c.color));
        break;
      }
      case DrawKind::Quad: {
        if (!c.sprite) {
          DrawQuad(c, nullptr, 0, 0);
          break;
        }
        int tw = 0, th = 0;
        SDL_Texture* plain = DeviceTexture(c.sprite, tw, th);
        // Any dark channel above 0 asks for the two-colour tint; with a black dark colour, plain
        // modulation gives the same result.
        bool twoColor = c.dark.r > 0 || c.dark.g > 0 || c.dark.b > 0;
        // With no plain texture the tint is not attempted, which would decode a failing sprite
        // again each frame.
        SDL_Texture* t = twoColor && plain ? TintedTexture(c.sprite, c.color, c.dark) : plain;
        if (!t) break;
        if (twoColor) {
          // The tint is baked in; only the alpha is left to apply.
          DrawCommand alphaOnly = c;
          alphaOnly.color = Color(1, 1, 1, c.color.a);
          DrawQuad(alphaOnly, t, tw, th);
        } else {
          DrawQuad(c, t, tw, th);
        }
        break;
      }
      case DrawKind::Triangles: DrawTriangles(list, c); break;
      case DrawKind::Text: {
        if (c.color.a <= 0) break;
        CachedTexture* entry = TextTexture(c.font, c.pixelSize, c.text);
        if (!entry) break;
        DrawCommand run = c;
        // The texture holds just this run of text, so all of it is used.
        run.uv = Rect(0, 0, 1, 1);
        DrawQuad(run, entry->texture, entry->width, entry->height);
        break;
      }
    }
  }
  // Done before presenting, because the back buffer's contents are undefined afterwards. The path
  // is cleared whether or not saving worked, so each request gets one attempt.
  if (!capturePath_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    captureResult_ = Capture(capturePath_);
    if (captureResult_)
      Log::Info(Str("render: frame saved to ", capturePath_));
    else
      Log::Error(captureResult_.errorMessage());
    capturePath_.clear();
  }
  SDL_RenderPresent(renderer_);
  if (releaseUnused_) {
    releaseUnused_ = false;
    // Drops everything that this very frame did not use, without the usual waiting time.
    Evict(frame_);
  } else if (frame_ % EVICT_PERIOD_FRAMES == 0) {
    Evict(frame_ - KEEP_UNUSED_FRAMES);
  }
}

// Drops entries last used before frame `oldest`. Sprite textures also go as soon as their object
// no longer exists, however recent their use.
void SdlRenderBackend::Evict(int64_t oldest) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    uint32_t slot = static_cast<uint32_t>(it->first >> 32);
    uint32_t generation = static_cast<uint32_t>(it->first);
    bool gone = Object::FromSlot(slot, generation) == nullptr;
    if (gone || it->second.lastUsed < oldest) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  DropUnused(tinted_, oldest);
  DropUnused(texts_, oldest);
  DropUnused(fitted_, oldest);
}

// Takes effect at the end of the next Submit; a second request before then replaces the first.
void SdlRenderBackend::RequestCapture(std::string path) { capturePath_ = std::move(path); }

Result<void> SdlRenderBackend::Capture(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return Fail(Str("render: cannot save ", path, ": ", SDL_GetError()));
  Result<void> result = Ok();
  // SDL may pad the surface's rows, so its own pitch is passed on.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    result = Fail(Str("render: cannot read the frame for ", path, ": ", SDL_GetError()));
  } else if (IMG_SavePNG(s, path.c_str()) != 0) {
    result = Fail(Str("render: cannot write ", path, ": ", IMG_GetError()));
  }
  SDL_FreeSurface(s);
  return result;
}

// Appends to `out` without clearing it, until SDL's queue is empty.
void SdlRenderBackend::PollEvents(std::vector<RawInputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, out);
}

// Player input is appended to `out`, while closing, resizing and focus go straight to Screen.
// Positions become y-up: at height 720, a pointer at y 100 is reported at 620.
void SdlRenderBackend::Translate(const SDL_Event& e, std::vector<RawInputEvent>& out) {
  RawInputEvent r;
  auto flipY = [this](float y) { return static_cast<float>(height_) - y; };
  switch (e.type) {
    case SDL_QUIT: Screen::RequestClose(); return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Also corrects a size that Resize had to take from the request.
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        Screen::NotifySize(width_, height_);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Losing the focus is reported twice, as an input event and to Screen; gaining it goes to
        // Screen alone.
        r.kind = RawInputKind::FocusLost;
        out.push_back(r);
        Screen::NotifyFocus(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        Screen::NotifyFocus(true);
      }
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as finger events
      r.kind = RawInputKind::MouseMove;
      r.position = Vector2(static_cast<float>(e.motion.x), flipY(static_cast<float>(e.motion.y)));
      out.push_back(r);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || MapButton(e.button.button) < 0) return;
      r.kind = RawInputKind::MouseButton;
      r.button = MapButton(e.button.button);
      r.down = e.type == SDL_MOUSEBUTTONDOWN;
      r.position = Vector2(static_cast<float>(e.button.x), flipY(static_cast<float>(e.button.y)));
      out.push_back(r);
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Undoes the system's reversed scrolling, so the same turn of the wheel has the same sign
      // under either setting.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      r.kind = RawInputKind::MouseWheel;
      r.wheel = Vector2(e.wheel.preciseX * sign, e.wheel.preciseY * sign);
      out.push_back(r);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      r.kind = e.type == SDL_FINGERDOWN ? RawInputKind::TouchDown
               : e.type == SDL_FINGERUP ? RawInputKind::TouchUp
                                        : RawInputKind::TouchMove;
      r.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window: y 0.25 at height 720 becomes 540.
      r.position = Vector2(e.tfinger.x * width_, (1 - e.tfinger.y) * height_);
      out.push_back(r);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Only the first press and the release are passed on, not the repeats while a key is held.
      if (e.key.repeat) return;
      r.kind = RawInputKind::Key;
      r.key = MapKey(e.key.keysym.sym);
      r.down = e.type == SDL_KEYDOWN;
      if (r.key != KeyCode::None) out.push_back(r);
      return;
    case SDL_TEXTINPUT:
      r.kind = RawInputKind::Text;
      r.text = e.text.text;
      out.push_back(r);
      return;
    default: return;
  }
}

}  // namespace engine
