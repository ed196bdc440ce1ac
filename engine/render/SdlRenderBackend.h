#pragma once
// SdlRenderBackend: a resizable SDL2 window with an accelerated renderer, or the software renderer
// when no accelerated one can be made (or when asked for). It also runs under
// SDL_VIDEODRIVER=offscreen (and Xvfb), where frames can still be saved as PNG files.
//
// It is the platform's event source while it exists: mouse, touch, keys and text typed in the
// window reach the InputSystem from it; window size changes update Screen, and closing the
// window sets Screen::closeRequested().
//
// Drawing: quads that stay rectangles (rotated, scaled, mirrored) are copied with
// SDL_RenderCopyExF; other shapes go through SDL_RenderGeometry. Device textures are made from a
// sprite's decoded pixels on first use and kept while used (sprites are immutable assets);
// rendered text runs are cached per font, size and text (drawn white and tinted per run), and
// two-colour tints are baked per sprite and colour pair. Entries not used for a few seconds of
// frames, or whose sprite is gone, are dropped.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputEvent.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;
struct SDL_FRect;
union SDL_Event;

namespace engine {

class SdlRenderBackend : public RenderBackend, public PlatformEventSource {
 public:
  struct Settings {
    std::string title = "Vestrel";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool software = false;  // skip the accelerated renderer
    bool vsync = false;
  };

  static Result<std::unique_ptr<SdlRenderBackend>> Create(const Settings& settings);
  ~SdlRenderBackend() override;

  const char* name() const override { return accelerated_ ? "sdl2-accelerated" : "sdl2-software"; }
  bool accelerated() const { return accelerated_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Resize(int width, int height, bool fullscreen) override;
  void SetScreenSaverAllowed(bool allowed) override;
  void Submit(const DrawList& list) override;
  void RequestCapture(std::string path) override;
  Result<void> lastCaptureResult() const override { return captureResult_; }

  void ReleaseUnusedAfterNextFrame() override { releaseUnused_ = true; }
  // The device textures held now (sprites, tinted copies and texts), for tests.
  size_t deviceTextureCount() const { return textures_.size() + tinted_.size() + texts_.size(); }

  void PollEvents(std::vector<RawInputEvent>& out) override;
  void SetTextInputActive(bool active) override;

  // The window itself, for tests that play the window manager (a resize by the player).
  SDL_Window* window() const { return window_; }

 private:
  SdlRenderBackend() = default;

  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint32_t revision = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };

  // The sprite's texture and its pixel size; null when it cannot be made.
  SDL_Texture* DeviceTexture(Sprite* sprite, int& width, int& height);
  SDL_Texture* TintedTexture(Sprite* sprite, const Color& light, const Color& dark);
  CachedTexture* TextTexture(const Font* font, int pixelSize, std::string_view text);
  void DrawQuad(const DrawCommand& c, SDL_Texture* texture, int texWidth, int texHeight);
  // Replaces the pixels of `r` by `color`. Software: from the second time on a copy of a kept
  // texture of that colour and size (SDL's fill writes past the cache, and the blends drawn over
  // it then read the window from memory).
  void FillOpaque(const SDL_FRect& r, SDL_Color color);
  // Gives a source texture its serial (its user data), the identity its fitted copies are kept
  // under: a pointer may be reused by a later texture, a serial never.
  void Identify(SDL_Texture* texture);
  // The software renderer's copy of `src` of `source` at `width` x `height` pixels, mirrored by
  // `flip` and multiplied by `color` (no source: a fill of `color`); null while it is not worth
  // making (first seen) or cannot be made.
  SDL_Texture* FittedTexture(SDL_Texture* source, const SDL_Rect& src, int width, int height,
                             int flip, SDL_Color color);
  // Copies into the current target, replacing its pixels (FittedTexture's drawing).
  bool CopyInto(SDL_Texture* source, const SDL_Rect& src, int width, int height, int flip,
                SDL_Color color);
  // Whether a quad or text run lies wholly outside the window (or its clip rectangle).
  bool OutOfSight(const DrawCommand& c) const;
  // Window pixels, y down, x0 <= x < x1 and y0 <= y < y1.
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(const PixelBox& b) const {
      return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1;
    }
    PixelBox Intersect(const PixelBox& b) const {
      return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
  };
  // The clip rectangle ApplyClip sets for `c`.
  PixelBox ClipBox(const DrawCommand& c) const;
  // Software renderer: marks in hidden_ the commands wholly under a later opaque fill, and
  // whether the window's clear is (a fill of the whole window comes later).
  bool MarkHidden(const DrawList& list);
  // The pixels an opaque fill surely replaces (false when `c` is none, or too small to matter).
  bool CoverOf(const DrawCommand& c, PixelBox& out) const;
  // The pixels `c` may touch (false when it is not a fill, quad or text run).
  bool ReachOf(const DrawCommand& c, PixelBox& out) const;
  void DrawTriangles(const DrawList& list, const DrawCommand& c);
  void ApplyClip(const DrawCommand& c);
  // Frees what was last used before frame `oldest` (and the textures of sprites that are gone).
  void Evict(int64_t oldest);
  Result<void> Capture(const std::string& path);
  void Translate(const SDL_Event& e, std::vector<RawInputEvent>& out);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  int width_ = 0;
  int height_ = 0;
  int64_t frame_ = 0;
  bool clipOn_ = false;
  bool releaseUnused_ = false;
  std::string capturePath_;
  Result<void> captureResult_ = Ok();
  std::unordered_map<uint64_t, CachedTexture> textures_;  // by sprite slot and generation
  std::unordered_map<std::string, CachedTexture> tinted_;
  std::unordered_map<std::string, CachedTexture> texts_;
  std::unordered_map<std::string, CachedTexture> fitted_;  // software renderer only
  uint64_t serial_ = 0;
  std::vector<uint8_t> hidden_;   // per command of the frame being drawn
  std::vector<PixelBox> covers_;  // MarkHidden's opaque fills
};

}  // namespace engine
