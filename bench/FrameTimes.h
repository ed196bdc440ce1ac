#pragma once
// Frame timings for the battle benchmarks: one frame per benchmark iteration, each timed on its
// own, reported as the mean and the 99th percentile in microseconds ("mean_us", "p99_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace benchsupport {

template <typename Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> frames;
  frames.reserve(
      static_cast<size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 20)));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    frames.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_us"] = frames.empty() ? 0 : sum / static_cast<double>(frames.size());
  state.counters["p99_us"] =
      frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

}  // namespace benchsupport
