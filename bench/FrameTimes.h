#pragma once
// Frame timings for the battle benchmarks: one frame per benchmark iteration, each timed on its
// own, reported as the mean and the 99th percentile in microseconds ("mean_us", "p99_us").
// ReportFrameTimes reports frames a benchmark timed itself (several per iteration) the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace benchsupport {

// "mean_us" and "p99_us" of `frames` (microseconds each), their names after `prefix`; sorts
// them.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& frames,
                             const std::string& prefix = "") {
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters[prefix + "mean_us"] =
      frames.empty() ? 0 : sum / static_cast<double>(frames.size());
  state.counters[prefix + "p99_us"] =
      frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
}

// Microseconds that `frame` takes.
template <typename Frame>
double TimeOneFrame(Frame&& frame) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

template <typename Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  std::vector<double> frames;
  frames.reserve(
      static_cast<size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 20)));
  for (auto _ : state) frames.push_back(TimeOneFrame(frame));
  ReportFrameTimes(state, frames);
}

}  // namespace benchsupport
