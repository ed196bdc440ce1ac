#pragma once
// AudioRing: a single-producer, single-consumer ring of interleaved float frames, lock-free. The
// frame loop writes mixed frames; the audio device thread reads them. Neither side ever waits:
// Write takes what fits and Read gives what is there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AudioRing {
 public:
  // Capacity is rounded up to a power of two frames.
  AudioRing(size_t capacityFrames, int channels);

  // Producer side. Copies up to `frames` frames; returns how many fit.
  size_t Write(const float* interleaved, size_t frames);
  // Consumer side. Copies up to `frames` frames into `out`; returns how many there were.
  size_t Read(float* out, size_t frames);

  // Frames written and not yet read. Either side may ask; the answer may be stale by the time it
  // is used, never wrong in the direction that would overrun.
  size_t Available() const;
  size_t capacity() const { return capacity_; }
  int channels() const { return channels_; }

 private:
  size_t capacity_;
  int channels_;
  std::vector<float> buffer_;
  // Monotonic frame counters; their difference is the fill. Each is written by one side only.
  alignas(64) std::atomic<uint64_t> written_{0};
  alignas(64) std::atomic<uint64_t> read_{0};
};

}  // namespace engine
