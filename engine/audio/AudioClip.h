#pragma once
// AudioClip: an immutable sound asset. Loading (from a file or from bytes a bundle hands over)
// keeps the encoded bytes and reads only the header, so length and format are known at once and
// a broken file is reported at load; the samples are decoded by libsndfile (WAV, OGG Vorbis,
// FLAC) on first use, on the frame loop, into interleaved 32-bit floats. Generated clips (tones
// in tests and samples) start decoded.
//
// Ownership: whoever loads a clip owns it (a bundle, a test); voices and sources hold
// Ref<AudioClip> and stop playing it when it is gone. Not thread-safe: the audio device thread
// never sees a clip, the mixer reads it on the frame loop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

class AudioClip : public Object {
  VESTREL_OBJECT(AudioClip, Object)
 public:
  // Decoded clips larger than this many samples (all channels) are refused: a corrupt header must
  // not make us allocate gigabytes. 2^26 floats is about eleven minutes of 48 kHz stereo.
  static constexpr int64_t MAX_SAMPLES = int64_t{1} << 26;
  static constexpr int MAX_CHANNELS = 8;

  AudioClip();  // an empty clip: no samples, length 0

  // Reads the file at `path` whole and checks its header. The clip is named after the file's
  // stem ("sfx/hit.wav" -> "hit").
  static Result<std::unique_ptr<AudioClip>> LoadFile(const std::string& path);
  // Takes encoded bytes (a WAV, OGG or FLAC file's content) and checks their header.
  static Result<std::unique_ptr<AudioClip>> FromMemory(std::string name,
                                                       std::vector<uint8_t> bytes);
  // A clip from samples already decoded: `interleaved` holds frames × channels floats in [-1, 1].
  static Result<std::unique_ptr<AudioClip>> Create(std::string name, int channels, int frequency,
                                                   std::vector<float> interleaved);

  // Length in seconds and in samples per channel (frames), from the header before decoding. After
  // decoding they give what was really read (a truncated file is shorter than its header said).
  float length() const;
  int64_t samples() const { return frames_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  // Decodes on the first call; later calls return the first outcome. A clip whose data turns out
  // to be unreadable reports why and plays as silence (it is never played).
  Result<void> Decode();
  bool IsDecoded() const { return state_ == State::Decoded; }
  // Interleaved samples; empty until decoded.
  const std::vector<float>& data() const { return samples_; }

 private:
  std::vector<uint8_t> encoded_;
  std::vector<float> samples_;
  int64_t frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  enum class State { Encoded, Decoded, Failed };
  State state_ = State::Decoded;  // an empty or generated clip needs no decoding
  std::string decodeError_;
};

}  // namespace engine
