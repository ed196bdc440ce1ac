/*
 * Feeds an SDL2 device from the frame loop through a ring. Open sizes the ring and starts the
 * device; each frame then asks FramesWanted for the shortfall and passes that many frames to
 * Write, while Callback drains the ring on SDL's thread. Besides the ring, the callback changes
 * only two atomic counters.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SdlAudioOutput::SdlAudioOutput(SDL_AudioDeviceID device, int sampleRate, size_t targetFrames,
                               size_t ringFrames)
    : device_(device),
      sampleRate_(sampleRate),
      targetFrames_(targetFrames),
      ring_(ringFrames, CHANNELS) {}

Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::Open(const AudioOutputSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(Str("SDL audio: ", SDL_GetError()));

  int rate = std::clamp(settings.sampleRate, 8000, 192000);
  int buffer = std::clamp(settings.bufferFrames, 64, 16384);
  auto target = static_cast<size_t>(std::ceil(std::max(settings.latencySeconds, 0.0f) * rate));
  // At least two device buffers are kept ahead: 0.02 s at 48000 Hz is about 960 frames, which a
  // 1024-frame buffer raises to 2048.
  target = std::max<size_t>(target, 2 * static_cast<size_t>(buffer));
  // Room for the target plus a full frame's worth on top, so a top-up never runs out of space.
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, rate, target, target * 2));

  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = CHANNELS;
  want.samples = static_cast<Uint16>(buffer);
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = output.get();
  // No allowed changes: SDL converts to whatever the hardware takes, so our format is fixed.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    // Copied first, because later SDL calls may overwrite the message.
    std::string error = SDL_GetError();
    // device_ is still 0, so the destructor will not give back the audio subsystem; this path does
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail(Str("SDL audio: ", error));
  }
  output->device_ = device;
  // SDL opens devices paused, so the callback starts only after this call, with the output fully
  // set up.
  SDL_PauseAudioDevice(device, 0);
  Log::Info(Str("audio: playing through SDL (", SDL_GetCurrentAudioDriver(), ", ", rate, " Hz, ",
                target, " frames ahead)"));
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns once no callback is running
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::Callback(void* user, Uint8* stream, int length) {
  auto* self = static_cast<SdlAudioOutput*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  size_t frames = static_cast<size_t>(length) / (sizeof(float) * CHANNELS);
  size_t got = self->ring_.Read(out, frames);
  if (got < frames) {
    std::fill(out + got * CHANNELS, out + frames * CHANNELS, 0.0f);
    // Relaxed order is enough, as the counters guard no other data.
    self->underrunFrames_.fetch_add(frames - got, std::memory_order_relaxed);
  }
  self->playedFrames_.fetch_add(got, std::memory_order_relaxed);
}

// The frame's delta is ignored: with a target of 2400 and 1600 frames still buffered, it wants
// 800.
size_t SdlAudioOutput::FramesWanted(double) {
  size_t buffered = ring_.Available();
  return buffered >= targetFrames_ ? 0 : targetFrames_ - buffered;
}

void SdlAudioOutput::Write(const float* interleaved, size_t frames) {
  ring_.Write(interleaved, frames);
}

bool SdlAudioOutput::IsLost() const {
  return device_ == 0 || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

}  // namespace engine
