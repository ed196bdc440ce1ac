#pragma once
// QueryGrid2D: a uniform grid over the fixtures of a PhysicsWorld2D, for the many small area
// queries of a frame (circle, point and box overlaps, and the trigger pass of each step). Box2D's
// tree answers them too, but walks many of its nodes for each; the grid touches a few cells.
//
// The world rebuilds the grid, from scratch, on the first query after anything moved, appeared
// or disappeared (PhysicsWorld2D marks it stale), so it is never out of date. Boxes are the
// fixtures' tight bounds at the time of the build.

#include <cmath>
#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine {

class QueryGrid2D {
 public:
  static constexpr float CELL_SIZE = 2.0f;
  // Fixtures covering more cells than this go to a list every query looks at.
  static constexpr int MAX_CELLS_PER_ENTRY = 16;

  struct Box {
    float minX, minY, maxX, maxY;
  };

  void Clear();
  void Add(b2Fixture* fixture, const Box& box);
  // Sorts what was added into buckets; call after the last Add.
  void Build();

  // Calls visit(fixture) once for each fixture whose box overlaps `box`.
  template <typename F>
  void Query(const Box& box, F&& visit);

 private:
  struct Entry {
    b2Fixture* fixture;
    Box box;
    uint32_t stamp;
    bool big;
  };
  static int64_t CellCount(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
  }
  static uint32_t Bucket(int32_t cx, int32_t cy) {
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return h & (BUCKETS - 1);
  }
  // Far-off (or non-finite) coordinates share the outermost cells; boxes still filter exactly.
  static int32_t CellOf(float v) {
    float cell = std::floor(v * (1.0f / CELL_SIZE));
    if (!(cell > -1e9f)) return -1000000000;
    if (!(cell < 1e9f)) return 1000000000;
    return static_cast<int32_t>(cell);
  }
  static bool Overlaps(const Box& a, const Box& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
  }
  template <typename F>
  void Visit(uint32_t index, const Box& box, F& visit);

  static constexpr uint32_t BUCKETS = 1024;  // a power of two
  std::vector<Entry> entries_;
  std::vector<uint32_t> big_;          // entries too large for the buckets
  std::vector<uint32_t> bucketStart_;  // BUCKETS + 1 offsets into slots_
  std::vector<uint32_t> slots_;        // entry indices, grouped by bucket
  std::vector<uint32_t> fill_;         // scratch of Build
  uint32_t stamp_ = 0;
};

template <typename F>
void QueryGrid2D::Visit(uint32_t index, const Box& box, F& visit) {
  Entry& e = entries_[index];
  if (e.stamp == stamp_ || !Overlaps(e.box, box)) return;
  e.stamp = stamp_;
  visit(e.fixture);
}

template <typename F>
void QueryGrid2D::Query(const Box& box, F&& visit) {
  if (++stamp_ == 0) {
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  for (uint32_t index : big_) Visit(index, box, visit);
  if (bucketStart_.empty()) return;
  int32_t x0 = CellOf(box.minX), x1 = CellOf(box.maxX);
  int32_t y0 = CellOf(box.minY), y1 = CellOf(box.maxY);
  // A query wider than the grid's buckets sees every bucket once.
  if (CellCount(x0, x1, y0, y1) >= BUCKETS) {
    for (uint32_t i = 0; i < entries_.size(); ++i) Visit(i, box, visit);
    return;
  }
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      uint32_t b = Bucket(cx, cy);
      for (uint32_t s = bucketStart_[b]; s < bucketStart_[b + 1]; ++s) Visit(slots_[s], box, visit);
    }
}

}  // namespace engine
