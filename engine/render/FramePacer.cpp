#include "engine/render/FramePacer.h"

#include <thread>

#include "engine/render/Screen.h"

namespace engine {

FramePacer::FramePacer() : last_(Clock::now()), due_(last_) {}

float FramePacer::WaitForNextFrame() {
  int fps = Screen::targetFrameRate();
  Clock::time_point now = Clock::now();
  if (fps > 0) {
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    due_ += period;
    // After a long stall, start counting again from now instead of racing to catch up.
    if (due_ < now - period) due_ = now;
    if (due_ > now) std::this_thread::sleep_until(due_);
    now = Clock::now();
  }
  float delta = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return delta;
}

}  // namespace engine
