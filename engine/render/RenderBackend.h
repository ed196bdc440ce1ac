#pragma once
// RenderBackend: the device that draws a frame's DrawList. Two exist: NullRenderBackend (tests,
// benchmarks, headless runs; draws nothing and keeps what it was given) and SdlRenderBackend (a
// window with an accelerated SDL2 renderer, or the software one). The RenderSystem owns its
// backend.

#include <string>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // Size of the drawing area in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Windowed resolution change (the window keeps its place); fullscreen where supported.
  virtual void Resize(int width, int height, bool fullscreen) = 0;
  // Keeps the display awake (false) or lets it sleep (true).
  virtual void SetScreenSaverAllowed(bool allowed) {}
  // Draws and presents one frame.
  virtual void Submit(const DrawList& list) = 0;
  // The next submitted frame is written to `path` as a PNG before it is presented; the outcome
  // is reported by lastCaptureResult() after that Submit.
  virtual void RequestCapture(std::string path) = 0;
  virtual Result<void> lastCaptureResult() const = 0;
  // After the next submitted frame, frees the device resources made for drawing (sprite
  // textures, tinted copies, rendered texts) that this frame did not use; whatever is drawn again
  // later is made again. Backends without such resources ignore it.
  virtual void ReleaseUnusedAfterNextFrame() {}
};

}  // namespace engine
