// The battle tests' scripted wave (a grunt, a specter, a test boss and an enemy tower against two
// ranged maids, a melee fighter and a summon), played headless in 60 fps steps. Goal: simulated
// battle time at least 1000× the wall time it takes. Setting up the world (packing the bundles)
// is not timed.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "tests/battle/framework/ScriptedWave.h"

namespace {

class TimedWave : public ScriptedWave {
 public:
  void TestBody() override {}
  using ScriptedWave::frames;
  using ScriptedWave::Play;
  using ScriptedWave::SetUp;
  using ScriptedWave::TearDown;
};

void BM_ScriptedWaveFight(benchmark::State& state) {
  engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    TimedWave wave;
    wave.SetUp();
    const auto start = std::chrono::steady_clock::now();
    const bool ended = wave.Play();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!ended) state.SkipWithError("the wave did not end");
    simulated += wave.frames / 60.0;
    wall += seconds;
    wave.TearDown();
  }
  state.counters["simulated/wall"] = wall > 0 ? simulated / wall : 0;
  state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
  engine::Log::SetSink(quiet);
}
BENCHMARK(BM_ScriptedWaveFight)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
