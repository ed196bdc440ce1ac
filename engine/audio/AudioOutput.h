#pragma once
// AudioOutput: where the mixer's frames go. The mixer runs on the frame loop; once per frame it
// asks the output how many frames it wants, mixes that many and hands them over with Write. An
// output never blocks the frame loop. Frames are interleaved stereo 32-bit floats in [-1, 1].
//
// OpenAudioOutput picks the SDL2 device output and, when no device can be opened, falls back to
// the null output with one log line; it never fails and never crashes.

#include <cstddef>
#include <memory>

namespace engine {

struct AudioOutputSettings {
  int sampleRate = 48000;
  // Frames per device callback (SDL's buffer size).
  int bufferFrames = 1024;
  // How far ahead of the device the mixer keeps the ring filled. Must cover a slow frame: when
  // the frame loop stalls longer, the device plays silence until it catches up.
  float latencySeconds = 0.1f;
};

class AudioOutput {
 public:
  static constexpr int CHANNELS = 2;

  virtual ~AudioOutput() = default;
  virtual const char* name() const = 0;
  virtual int sampleRate() const = 0;
  // Frames the mixer should produce now, given the frame's unscaled (real) delta in seconds.
  virtual size_t FramesWanted(double realDeltaSeconds) = 0;
  // Takes `frames` interleaved stereo frames. Frames that do not fit are dropped.
  virtual void Write(const float* interleaved, size_t frames) = 0;
  // True once the device has gone away (unplugged, server stopped); the mixer then moves to the
  // null output.
  virtual bool IsLost() const { return false; }
};

// The SDL2 output when a device opens, otherwise the null output (with a log line).
std::unique_ptr<AudioOutput> OpenAudioOutput(const AudioOutputSettings& settings = {});

}  // namespace engine
