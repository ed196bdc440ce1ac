/*
 * Passes frames from one writer to one reader through a buffer indexed by two ever-growing
 * counters. Each side loads the other's counter with acquire, copies in at most two runs around
 * the wrap, and only then publishes its own counter with release, so the other side sees finished
 * copies.
 */
#include "engine/audio/AudioRing.h"

#include <algorithm>
#include <bit>

namespace engine {

AudioRing::AudioRing(size_t capacityFrames, int channels)
    : capacity_(std::bit_ceil(std::max<size_t>(capacityFrames, 2))),
      channels_(std::max(channels, 1)),
      buffer_(capacity_ * static_cast<size_t>(channels_), 0.0f) {}

size_t AudioRing::Write(const float* interleaved, size_t frames) {
  uint64_t w = written_.load(std::memory_order_relaxed);
  uint64_t r = read_.load(std::memory_order_acquire);
  size_t n = std::min<size_t>(frames, capacity_ - static_cast<size_t>(w - r));
  size_t ch = static_cast<size_t>(channels_);
  for (size_t done = 0; done < n;) {
    // Masking needs the power-of-two capacity: with capacity 8 and w = 14, at is 6, so 5 frames go
    // as 2 and then 3 from index 0.
    size_t at = static_cast<size_t>((w + done) & (capacity_ - 1));
    size_t run = std::min(n - done, capacity_ - at);
    std::copy_n(interleaved + done * ch, run * ch, buffer_.data() + at * ch);
    done += run;
  }
  written_.store(w + n, std::memory_order_release);
  return n;
}

size_t AudioRing::Read(float* out, size_t frames) {
  uint64_t r = read_.load(std::memory_order_relaxed);
  uint64_t w = written_.load(std::memory_order_acquire);
  size_t n = std::min<size_t>(frames, static_cast<size_t>(w - r));
  size_t ch = static_cast<size_t>(channels_);
  for (size_t done = 0; done < n;) {
    size_t at = static_cast<size_t>((r + done) & (capacity_ - 1));
    size_t run = std::min(n - done, capacity_ - at);
    std::copy_n(buffer_.data() + at * ch, run * ch, out + done * ch);
    done += run;
  }
  read_.store(r + n, std::memory_order_release);
  return n;
}

size_t AudioRing::Available() const {
  // Loading read_ first means w cannot be below r, even if both counters move between the loads.
  uint64_t r = read_.load(std::memory_order_acquire);
  uint64_t w = written_.load(std::memory_order_acquire);
  return static_cast<size_t>(w - r);
}

}  // namespace engine
