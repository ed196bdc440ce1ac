/*
 * Copies each submitted list into its own storage, so a recorded frame stays readable after the
 * source list is rebuilt.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

NullRenderBackend::NullRenderBackend(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

void NullRenderBackend::Resize(int width, int height, bool) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void NullRenderBackend::Submit(const DrawList& list) {
  ++frames_;
  if (captureRequested_) {
    // A requested capture fails here, at the next Submit, even with recording off.
    captureRequested_ = false;
    captureResult_ = Fail("the null renderer draws no pixels to save");
  }
  if (!recording_) return;
  commands_ = list.commands;
  vertices_ = list.vertices;
  // Sized before any view is taken: growing the vector later could move the strings and leave the
  // commands' views dangling.
  texts_.assign(commands_.size(), std::string());
  for (size_t i = 0; i < commands_.size(); ++i) {
    texts_[i] = std::string(commands_[i].text);
    commands_[i].text = std::string_view();
  }
  for (size_t i = 0; i < commands_.size(); ++i) commands_[i].text = texts_[i];
}

void NullRenderBackend::RequestCapture(std::string path) {
  Log::Warning(Str("render: ", path, " will not be written: the null renderer draws no pixels"));
  captureRequested_ = true;
}

}  // namespace engine
