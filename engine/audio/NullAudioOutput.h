#pragma once
// NullAudioOutput: an output without a device. It wants frames at the pace of the frame loop's
// real clock (the unscaled delta of each frame, so voices keep their timing), and either drops
// them or, when capturing, appends them to a buffer that tests read.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 48000, bool capture = false);

  const char* name() const override { return "null"; }
  int sampleRate() const override { return sampleRate_; }
  size_t FramesWanted(double realDeltaSeconds) override;
  void Write(const float* interleaved, size_t frames) override;

  // Captured frames, interleaved stereo, oldest first. Capturing keeps everything, so only tests
  // turn it on.
  void SetCapture(bool capture) { capture_ = capture; }
  const std::vector<float>& captured() const { return captured_; }
  size_t capturedFrames() const { return captured_.size() / CHANNELS; }
  float Left(size_t frame) const { return captured_[frame * CHANNELS]; }
  float Right(size_t frame) const { return captured_[frame * CHANNELS + 1]; }
  void ClearCapture() { captured_.clear(); }
  // Every frame written since creation, captured or not.
  uint64_t framesWritten() const { return framesWritten_; }

 private:
  int sampleRate_;
  bool capture_;
  double pendingFrames_ = 0.0;  // fraction of a frame carried to the next call
  std::vector<float> captured_;
  uint64_t framesWritten_ = 0;
};

}  // namespace engine
