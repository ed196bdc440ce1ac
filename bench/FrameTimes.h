#pragma once
// Frame timings for the screen and battle benchmarks: each frame timed on its own, reported as
// the mean and the 99th percentile in microseconds ("mean_us", "p99_us").
//
//   TimeFrames(state, [&] { engine.Step(); });   // one frame per benchmark iteration
//
//   FrameTimer timer;                            // frames of whole runs (a battle to its end)
//   for (auto _ : state) { Open(); while (!Over()) timer.Time([&] { engine.Step(); }); }
//   timer.Report(state);
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace benchsupport {

class FrameTimer {
 public:
  void Reserve(size_t frames) { frames_.reserve(frames); }

  template <typename Frame>
  void Time(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    frames_.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }

  size_t frames() const { return frames_.size(); }

  // "mean_us", "p99_us" and "frames" (how many were timed).
  void Report(benchmark::State& state) {
    std::sort(frames_.begin(), frames_.end());
    double sum = 0;
    for (double f : frames_) sum += f;
    state.counters["mean_us"] = frames_.empty() ? 0 : sum / static_cast<double>(frames_.size());
    state.counters["p99_us"] =
        frames_.empty() ? 0 : frames_[std::min(frames_.size() - 1, frames_.size() * 99 / 100)];
    state.counters["frames"] = static_cast<double>(frames_.size());
  }

 private:
  std::vector<double> frames_;
};

template <typename Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
  FrameTimer timer;
  timer.Reserve(
      static_cast<size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 20)));
  for (auto _ : state) timer.Time(frame);
  timer.Report(state);
}

}  // namespace benchsupport
