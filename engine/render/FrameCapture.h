#pragma once
// FrameCapture: the "--screenshot PATH" helper of the client. It saves one drawn frame as a PNG
// (after `frame` frames, so the first scene has been drawn) and then asks the client to close.
//
//   if (auto shot = engine::FrameCapture::FromArguments(argc, argv)) capture = std::move(*shot);
//
// Flags: --screenshot PATH, and optionally --screenshot-frame N (default 10).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameSystem.h"

namespace engine {

class FrameCapture : public FrameSystem {
 public:
  FrameCapture(std::string path, int frame);
  ~FrameCapture() override;

  // Null when the arguments hold no --screenshot flag. The flags are left in place.
  static std::unique_ptr<FrameCapture> FromArguments(int argc, char** argv);

  const std::string& path() const { return path_; }
  int frame() const { return frame_; }
  bool done() const { return done_; }

  void EndOfFrame() override;

 private:
  std::string path_;
  int frame_;
  int seen_ = 0;
  bool requested_ = false;
  bool done_ = false;
};

}  // namespace engine
