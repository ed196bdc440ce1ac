#pragma once
// FramePacer: the client loop's clock. WaitForNextFrame sleeps until the next frame is due at
// Screen::targetFrameRate() (no wait when the rate is 0 or less) and returns the real seconds
// since the previous frame, for Engine::Tick.
//
//   engine::FramePacer pacer;
//   while (!engine::Screen::closeRequested()) engine.Tick(pacer.WaitForNextFrame());

#include <chrono>

namespace engine {

class FramePacer {
 public:
  FramePacer();
  float WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_;
  Clock::time_point due_;
};

}  // namespace engine
