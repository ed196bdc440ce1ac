#pragma once
// Where the keys of a clip (its events, or the completion of a figure's animation) fall on the
// timeline of a state that plays it. A state's time runs from 0 when it is entered; a looping
// clip repeats its keys every `length` seconds, a clip that does not loop has them once.
//
// One advance of a state covers the window (from, to] of state time, or [from, to] for the first
// advance after the state was entered (so a key at time 0 fires once, as soon as time moves in
// the state; an advance in which no time passes fires nothing). Consecutive
// windows share only their boundary, which belongs to the earlier one: every key is visited
// exactly once however the time is cut into frames, whatever the frame delta or the speed.

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

struct TimeWindow {
  double from = 0;
  double to = 0;
  bool includeFrom = false;

  bool Contains(double at) const { return (at > from || (includeFrom && at >= from)) && at <= to; }
  // No time passes: nothing fires, not even a key at `from` of a fresh state.
  bool Empty() const { return to <= from; }
};

struct WindowVisit {
  bool stopped = false;  // the visitor asked to stop
  // The window held more than MAX_CYCLES loops; the oldest were skipped.
  bool skippedCycles = false;
};

// Most loops of one clip covered by a single advance. A tiny clip at a huge speed would otherwise
// spin for a very long time; the skipped loops fire nothing.
inline constexpr int64_t MAX_CYCLES = 1000;

// Calls visit(index, at) for each key whose state time `at` lies in `window`, in time order
// (ties in key order). `timeOf(i)` gives key i's time within the clip; keys are sorted by time
// and lie within [0, length]. The visitor returns false to stop.
template <typename TimeOf, typename Visit>
WindowVisit VisitKeysInWindow(size_t count, TimeOf&& timeOf, double length, bool loop,
                              const TimeWindow& window, Visit&& visit) {
  WindowVisit result;
  if (count == 0 || window.Empty()) return result;
  if (!loop || length <= 0) {
    for (size_t i = 0; i < count; ++i) {
      double at = timeOf(i);
      if (window.Contains(at) && !visit(i, at)) {
        result.stopped = true;
        return result;
      }
    }
    return result;
  }
  // A key at the very end of a cycle sits on the start of the next one, so look one cycle back.
  int64_t first = static_cast<int64_t>(std::floor(window.from / length)) - 1;
  int64_t last = static_cast<int64_t>(std::floor(window.to / length));
  if (first < 0) first = 0;
  if (last - first > MAX_CYCLES) {
    first = last - MAX_CYCLES;
    result.skippedCycles = true;
  }
  for (int64_t cycle = first; cycle <= last; ++cycle) {
    double base = static_cast<double>(cycle) * length;
    for (size_t i = 0; i < count; ++i) {
      double at = base + timeOf(i);
      if (window.Contains(at) && !visit(i, at)) {
        result.stopped = true;
        return result;
      }
    }
  }
  return result;
}

}  // namespace engine
