#pragma once
// SdlAudioOutput: the SDL2 audio device. SDL's callback runs on the device thread and only reads
// from a lock-free ring (AudioRing) that the frame loop fills; when the ring runs dry the callback
// plays silence and counts the missing frames. The frame loop tops the ring up to the latency
// target each frame, so the voices follow the device's clock.
//
// Ownership: the output owns the device and its share of SDL's audio subsystem; the destructor
// closes the device (which waits for a running callback) before the ring goes away.

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioRing.h"
#include "engine/core/Result.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default output device (SDL_AUDIODRIVER chooses the driver) and starts it.
  static Result<std::unique_ptr<SdlAudioOutput>> Open(const AudioOutputSettings& settings);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  const char* name() const override { return "sdl"; }
  int sampleRate() const override { return sampleRate_; }
  size_t FramesWanted(double realDeltaSeconds) override;
  void Write(const float* interleaved, size_t frames) override;
  bool IsLost() const override;

  // Frames the device had to play as silence because the ring was empty.
  uint64_t underrunFrames() const { return underrunFrames_.load(std::memory_order_relaxed); }
  // Frames the device has taken from the ring.
  uint64_t playedFrames() const { return playedFrames_.load(std::memory_order_relaxed); }
  size_t bufferedFrames() const { return ring_.Available(); }

 private:
  SdlAudioOutput(SDL_AudioDeviceID device, int sampleRate, size_t targetFrames, size_t ringFrames);
  static void Callback(void* user, Uint8* stream, int length);

  SDL_AudioDeviceID device_;
  int sampleRate_;
  size_t targetFrames_;
  AudioRing ring_;
  std::atomic<uint64_t> underrunFrames_{0};
  std::atomic<uint64_t> playedFrames_{0};
};

}  // namespace engine
