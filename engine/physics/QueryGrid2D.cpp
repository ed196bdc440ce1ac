/*
 * Files fixture boxes into hashed cell buckets by a counting sort, so that Query reads one
 * contiguous run of slots_ per cell.
 */
#include "engine/physics/QueryGrid2D.h"

namespace engine {

void QueryGrid2D::Clear() {
  entries_.clear();
  big_.clear();
  slots_.clear();
  bucketStart_.clear();
}

void QueryGrid2D::Add(b2Fixture* fixture, const Box& box) {
  // Stamp 0 means unvisited, since Query never runs with stamp 0.
  entries_.push_back({fixture, box, 0, false});
}

void QueryGrid2D::Build() {
  big_.clear();
  bucketStart_.assign(BUCKETS + 1, 0);
  // Two passes: count each bucket's slots, then fill them.
  auto forEachCell = [&](const Entry& e, auto&& use) {
    int32_t x0 = CellOf(e.box.minX), x1 = CellOf(e.box.maxX);
    int32_t y0 = CellOf(e.box.minY), y1 = CellOf(e.box.maxY);
    for (int32_t cy = y0; cy <= y1; ++cy)
      for (int32_t cx = x0; cx <= x1; ++cx) use(Bucket(cx, cy));
  };
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    e.big = CellCount(CellOf(e.box.minX), CellOf(e.box.maxX), CellOf(e.box.minY),
                      CellOf(e.box.maxY)) > MAX_CELLS_PER_ENTRY;
    if (e.big)
      big_.push_back(i);
    else
      forEachCell(e, [&](uint32_t b) { ++bucketStart_[b + 1]; });
  }
  // Counts sit one place up, so this sum leaves each bucket's start: counts 2, 0, 3 become 0, 2,
  // 2, 5.
  for (uint32_t b = 0; b < BUCKETS; ++b) bucketStart_[b + 1] += bucketStart_[b];
  slots_.assign(bucketStart_[BUCKETS], 0);
  // Filling advances these copies, because Query still needs the starts in bucketStart_.
  fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  // Cells sharing a bucket store an entry twice; Query's stamp check skips the repeat.
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].big) forEachCell(entries_[i], [&](uint32_t b) { slots_[fill_[b]++] = i; });
}

}  // namespace engine
