/*
 * Loads sound files through libsndfile from memory and yields interleaved float samples. LoadFile
 * reads a file and passes its bytes to FromMemory, which checks the header and keeps the data
 * encoded; Decode() later expands it and frees the encoded bytes. Create skips that path and takes
 * finished samples. All routes share CheckFormat for their limits, and samples from either source
 * pass through ZeroNonFinite before they are stored.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetLoaders.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// libsndfile reads the encoded bytes through these callbacks, so clips from bundles never touch
// the file system.
struct MemoryReader {
  const uint8_t* data;
  sf_count_t size;
  // Moved by MemSeek and MemRead, and kept between 0 and size, so reads never start outside the
  // buffer.
  sf_count_t position = 0;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryReader*>(user)->size; }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : r->size;
  sf_count_t target = base + offset;
  // A target outside the data is refused and the position stays where it was. Seeking exactly to
  // the end is allowed; the next read then returns 0.
  if (target < 0 || target > r->size) return -1;
  r->position = target;
  return target;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  // Short reads are normal at the end: with 100 bytes, position 90 and a request for 16, this
  // copies 10. A negative count copies nothing.
  sf_count_t n = std::clamp<sf_count_t>(r->size - r->position, 0, std::max<sf_count_t>(count, 0));
  std::copy_n(r->data + r->position, n, static_cast<uint8_t*>(ptr));
  r->position += n;
  return n;
}

// The table needs a write entry, but files are opened with SFM_READ, so this reports zero bytes
// written.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

SF_VIRTUAL_IO MEMORY_IO{MemLength, MemSeek, MemRead, MemWrite, MemTell};

// An open libsndfile handle over a byte buffer; closes itself.
class SoundFile {
 public:
  // The buffer is borrowed, not copied, so `bytes` must stay allocated while the handle is in use.
  // info_ starts zeroed because libsndfile expects a format of 0 when opening for reading.
  explicit SoundFile(const std::vector<uint8_t>& bytes)
      : reader_{bytes.data(), static_cast<sf_count_t>(bytes.size())} {
    file_ = sf_open_virtual(&MEMORY_IO, SFM_READ, &info_, &reader_);
  }
  ~SoundFile() {
    if (file_) sf_close(file_);
  }
  // A copy would close the same handle twice, and the handle would still point at the first
  // object's reader_.
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  SNDFILE* get() const { return file_; }
  const SF_INFO& info() const { return info_; }
  // With a null handle, sf_strerror describes the last failed open, so this also works when the
  // constructor could not open the data.
  std::string error() const { return sf_strerror(file_); }

 private:
  MemoryReader reader_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
};

// The channel count is checked first because it is the divisor further down. Dividing the limit,
// rather than multiplying frames by channels, avoids overflow on a huge frame count from a header.
Result<void> CheckFormat(const std::string& name, int64_t frames, int channels, int frequency) {
  if (channels < 1 || channels > AudioClip::MAX_CHANNELS)
    return Fail(Str("audio clip '", name, "': unsupported channel count ", channels));
  if (frequency < 1 || frequency > 384000)
    return Fail(Str("audio clip '", name, "': unsupported sample rate ", frequency));
  if (frames < 0 || frames > AudioClip::MAX_SAMPLES / channels)
    return Fail(Str("audio clip '", name, "': ", frames, " frames is more than a clip may hold"));
  return Ok();
}

// A float file may carry NaN or infinity; one such sample would poison the whole mix.
void ZeroNonFinite(std::vector<float>& samples) {
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
}

}  // namespace

VESTREL_TYPE(AudioClip) {}

AudioClip::AudioClip() { UseAssetInstanceId(); }

float AudioClip::length() const {
  // The division is done in double and narrowed last: 72000 frames at 48000 Hz give 1.5 seconds. A
  // clip without a frequency has length 0.
  return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f;
}

Result<std::unique_ptr<AudioClip>> AudioClip::LoadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Fail(Str("audio clip: cannot open '", path, "'"));
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error, so the error flag decides which it was. It
  // must be read before fclose ends the stream.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Fail(Str("audio clip: cannot read '", path, "'"));
  // The clip is named after the file without folder or extension: "sounds/click.ogg" becomes
  // "click".
  return FromMemory(std::filesystem::path(path).stem().string(), std::move(bytes));
}

Result<std::unique_ptr<AudioClip>> AudioClip::FromMemory(std::string name,
                                                         std::vector<uint8_t> bytes) {
  SoundFile sound(bytes);
  if (!sound.get())
    return Fail(Str("audio clip '", name, "': not a readable sound file (", sound.error(), ")"));
  const SF_INFO& info = sound.info();
  if (auto ok = CheckFormat(name, info.frames, info.channels, info.samplerate); !ok)
    return ok.error();
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(std::move(name));
  clip->frames_ = info.frames;
  clip->channels_ = info.channels;
  clip->frequency_ = info.samplerate;
  // `sound` still points into this buffer. Moving the vector hands over the same allocation, so
  // the pointer holds until `sound` closes on return.
  clip->encoded_ = std::move(bytes);
  clip->state_ = State::Encoded;
  return clip;
}

Result<std::unique_ptr<AudioClip>> AudioClip::Create(std::string name, int channels, int frequency,
                                                     std::vector<float> interleaved) {
  // A channel count of zero or less gives 0 frames here instead of a division by zero; CheckFormat
  // then rejects it.
  int64_t frames = channels > 0 ? static_cast<int64_t>(interleaved.size()) / channels : 0;
  if (auto ok = CheckFormat(name, frames, channels, frequency); !ok) return ok.error();
  // The division above rounds down, so a partial frame needs its own test: 7 samples in 2 channels
  // make 3 frames with 1 left over.
  if (interleaved.size() % static_cast<size_t>(channels) != 0)
    return Fail(Str("audio clip '", name, "': ", interleaved.size(), " samples do not divide into ",
                    channels, " channels"));
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(std::move(name));
  clip->frames_ = frames;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = std::move(interleaved);
  ZeroNonFinite(clip->samples_);
  return clip;
}

// Runs the work once: later calls return success or the stored error at once, so a failure is
// logged a single time.
Result<void> AudioClip::Decode() {
  if (state_ == State::Decoded) return Ok();
  if (state_ == State::Failed) return Fail(decodeError_);

  SoundFile sound(encoded_);
  if (!sound.get()) {
    state_ = State::Failed;
    decodeError_ = Str("audio clip '", name(), "': cannot decode (", sound.error(), ")");
    Log::Error(decodeError_);
    return Fail(decodeError_);
  }
  // Read in pieces up to the header's length: a header may claim more than the data holds.
  std::vector<float> samples(static_cast<size_t>(frames_ * channels_));
  int64_t read = 0;
  while (read < frames_) {
    // Counts here are in frames, so the write offset is multiplied by the channels. A clip of
    // 100000 frames asks for 65536 first and, if that is filled, 34464 next.
    sf_count_t got = sf_readf_float(sound.get(), samples.data() + read * channels_,
                                    std::min<int64_t>(frames_ - read, 65536));
    if (got <= 0) break;
    read += got;
  }
  if (read < frames_) {
    Log::Warning(Str("audio clip '", name(), "': decoded ", read, " of ", frames_,
                     " frames; the data ends early"));
    samples.resize(static_cast<size_t>(read * channels_));
    samples.shrink_to_fit();
    // frames_ is shortened along with the samples so that length() matches what can be played.
    // Ending early still counts as success, even with no frames decoded.
    frames_ = read;
  }
  ZeroNonFinite(samples);
  samples_ = std::move(samples);
  encoded_.clear();
  encoded_.shrink_to_fit();
  state_ = State::Decoded;
  return Ok();
}

namespace {

// Clips come out of bundles and resources from their file's bytes.
Result<std::unique_ptr<Object>> LoadClipAsset(std::string name, std::vector<uint8_t> bytes) {
  Result<std::unique_ptr<AudioClip>> clip =
      AudioClip::FromMemory(std::move(name), std::move(bytes));
  if (!clip) return clip.error();
  return std::unique_ptr<Object>(std::move(clip.value()));
}

}  // namespace

VESTREL_ASSET_LOADER(AudioClip, AssetLoader::Bytes(&LoadClipAsset));

}  // namespace engine
