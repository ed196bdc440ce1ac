// Cost of one frame's mix on the frame loop: N looping voices at an off-unity pitch (so every
// voice resamples), routed through a two-level group tree, 800 frames (1/60 s at 48 kHz).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"

namespace {

void MixOneFrame(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  engine::AudioMixer mixer;
  engine::AudioMixerGroup* sfx = mixer.AddGroup(mixer.master(), "Sound Effects", -3.0f);
  std::vector<float> samples(2 * 44100);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(0.03f * float(i));
  auto clip = std::move(engine::AudioClip::Create("tone", 2, 44100, samples)).value();

  engine::AudioSystem system(std::make_unique<engine::NullAudioOutput>(48000),
                             {.voiceCap = voices, .maxVoices = voices});
  for (int i = 0; i < voices; ++i) {
    engine::AudioEmitter* e = system.Find(system.CreateEmitter());
    e->SetLoop(true);
    e->SetPitch(0.8f + 0.01f * float(i));
    e->SetOutputGroup(sfx);
    e->Play(clip.get());
  }
  for (auto _ : state) system.Mix(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * voices * 800);
}
BENCHMARK(MixOneFrame)->Arg(1)->Arg(8)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
