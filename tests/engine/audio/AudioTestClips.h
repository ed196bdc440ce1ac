#pragma once
// Small generated sounds for the audio tests: constant (DC) clips whose level is easy to read back
// from the mix, ramps that show how samples are stepped through, and tones encoded to WAV, FLAC or
// OGG in memory with libsndfile.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testclips {

// A stereo clip holding (left, right) in every frame.
inline std::unique_ptr<AudioClip> Constant(float left, float right, float seconds, int rate = 48000,
                                           std::string name = "constant") {
  size_t frames = static_cast<size_t>(std::lround(seconds * rate));
  std::vector<float> data(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    data[2 * i] = left;
    data[2 * i + 1] = right;
  }
  return std::move(AudioClip::Create(std::move(name), 2, rate, std::move(data))).value();
}

inline std::unique_ptr<AudioClip> Mono(float level, float seconds, int rate = 48000) {
  std::vector<float> data(static_cast<size_t>(std::lround(seconds * rate)), level);
  return std::move(AudioClip::Create("mono", 1, rate, std::move(data))).value();
}

// Mono clip whose sample i is i / frames: the output shows which clip position was read.
inline std::unique_ptr<AudioClip> Ramp(int64_t frames, int rate = 48000) {
  std::vector<float> data(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) data[static_cast<size_t>(i)] = float(i) / float(frames);
  return std::move(AudioClip::Create("ramp", 1, rate, std::move(data))).value();
}

inline std::vector<float> Sine(float hz, int64_t frames, int rate, int channels, float amp = 0.5f) {
  std::vector<float> data(static_cast<size_t>(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(i * channels + c)] =
          amp * std::sin(2.0f * 3.14159265f * hz * float(i) / float(rate) + float(c));
  return data;
}

// A growing byte buffer libsndfile can write into.
struct MemoryWriter {
  std::vector<uint8_t> bytes;
  sf_count_t position = 0;

  static sf_count_t Length(void* u) {
    return sf_count_t(static_cast<MemoryWriter*>(u)->bytes.size());
  }
  static sf_count_t Seek(sf_count_t offset, int whence, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? w->position : Length(u);
    w->position = base + offset;
    return w->position;
  }
  static sf_count_t Read(void* ptr, sf_count_t count, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, Length(u) - w->position));
    std::memcpy(ptr, w->bytes.data() + w->position, size_t(n));
    w->position += n;
    return n;
  }
  static sf_count_t Write(const void* ptr, sf_count_t count, void* u) {
    auto* w = static_cast<MemoryWriter*>(u);
    if (size_t(w->position + count) > w->bytes.size()) w->bytes.resize(size_t(w->position + count));
    std::memcpy(w->bytes.data() + w->position, ptr, size_t(count));
    w->position += count;
    return count;
  }
  static sf_count_t Tell(void* u) { return static_cast<MemoryWriter*>(u)->position; }
};

// Encodes interleaved samples in a libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...).
inline std::vector<uint8_t> Encode(const std::vector<float>& samples, int channels, int rate,
                                   int format) {
  MemoryWriter writer;
  SF_VIRTUAL_IO io{&MemoryWriter::Length, &MemoryWriter::Seek, &MemoryWriter::Read,
                   &MemoryWriter::Write, &MemoryWriter::Tell};
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &writer);
  if (!file) return {};
  sf_writef_float(file, samples.data(), sf_count_t(samples.size() / size_t(channels)));
  sf_close(file);
  return writer.bytes;
}

}  // namespace engine::testclips
