#pragma once
// NullRenderBackend: draws nothing. It keeps a copy of the last frame it was given (commands and
// the texts they draw), so tests can check what would have been drawn, and it counts frames.

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
 public:
  explicit NullRenderBackend(int width = 1280, int height = 720);

  const char* name() const override { return "null"; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Resize(int width, int height, bool fullscreen) override;
  void Submit(const DrawList& list) override;
  void RequestCapture(std::string path) override;
  Result<void> lastCaptureResult() const override { return captureResult_; }

  // The last frame. Its commands' `text` views point into lastTexts() (same index).
  const std::vector<DrawCommand>& lastCommands() const { return commands_; }
  const std::vector<std::string>& lastTexts() const { return texts_; }
  const std::vector<DrawVertex>& lastVertices() const { return vertices_; }
  int framesSubmitted() const { return frames_; }
  // Off: frames are counted but not copied (benchmarks).
  void SetRecording(bool on) { recording_ = on; }

 private:
  int width_;
  int height_;
  int frames_ = 0;
  bool recording_ = true;
  bool captureRequested_ = false;
  Result<void> captureResult_ = Ok();
  std::vector<DrawCommand> commands_;
  std::vector<std::string> texts_;
  std::vector<DrawVertex> vertices_;
};

}  // namespace engine
