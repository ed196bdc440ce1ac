#include "engine/render/FrameCapture.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

FrameCapture::FrameCapture(std::string path, int frame) : path_(std::move(path)), frame_(frame) {
  if (frame_ < 1) frame_ = 1;
  if (Engine* engine = Engine::Current()) engine->AddSystem(this);
}

FrameCapture::~FrameCapture() {
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
}

std::unique_ptr<FrameCapture> FrameCapture::FromArguments(int argc, char** argv) {
  std::string path;
  int frame = 10;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0) path = argv[i + 1];
    if (std::strcmp(argv[i], "--screenshot-frame") == 0) frame = std::atoi(argv[i + 1]);
  }
  if (path.empty()) return nullptr;
  return std::make_unique<FrameCapture>(path, frame);
}

// Runs after each frame's render: asks for the capture one frame ahead (the backend saves the
// next frame it draws), then closes once that frame was drawn.
void FrameCapture::EndOfFrame() {
  if (done_) return;
  ++seen_;
  RenderSystem* render = RenderSystem::Current();
  if (!render) {
    Log::Error(Str("render: ", path_, " cannot be saved: no renderer is running"));
    done_ = true;
    return;
  }
  if (requested_) {
    done_ = true;
    Screen::RequestClose();
    return;
  }
  if (seen_ + 1 >= frame_) {
    render->RequestScreenshot(path_);
    requested_ = true;
  }
}

}  // namespace engine
