/*
 * Tries the SDL device first and, if that fails, logs the reason and returns a null output at the
 * requested sample rate, so the mixer's timing settings still hold.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioOutput> OpenAudioOutput(const AudioOutputSettings& settings) {
  auto sdl = SdlAudioOutput::Open(settings);
  if (sdl) return std::move(sdl).value();
  Log::Warning(
      Str("audio: no sound device (", sdl.errorMessage(), "); mixing into the null output"));
  return std::make_unique<NullAudioOutput>(settings.sampleRate);
}

}  // namespace engine
