#include "engine/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioOutput::NullAudioOutput(int sampleRate, bool capture)
    : sampleRate_(std::max(sampleRate, 1)), capture_(capture) {}

size_t NullAudioOutput::FramesWanted(double realDeltaSeconds) {
  if (!(realDeltaSeconds > 0.0)) return 0;
  pendingFrames_ += realDeltaSeconds * sampleRate_;
  // A hair of tolerance so 1/60 s at 48 kHz is 800 frames every frame, not 799 now and then.
  double whole = std::floor(pendingFrames_ + 1e-6);
  pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
  return static_cast<size_t>(whole);
}

void NullAudioOutput::Write(const float* interleaved, size_t frames) {
  framesWritten_ += frames;
  if (capture_) captured_.insert(captured_.end(), interleaved, interleaved + frames * CHANNELS);
}

}  // namespace engine
