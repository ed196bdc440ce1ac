#pragma once
// ChipSorter: the one order in which chips are listed: more stars (of the chip's definition)
// first, then more upgrades first; equal chips may come in any order. Sorting also places each
// tile among the children of its panel at its index (plus an offset, for panels with fixed
// children in front).

#include <vector>

namespace Vestrel {

class ChipItemSlotBehaviour;

class ChipSorter {
 public:
  // Negative when `a` comes first, positive when `b` does, 0 when equal.
  static int Compare(const ChipItemSlotBehaviour& a, const ChipItemSlotBehaviour& b);
  static void Sort(std::vector<ChipItemSlotBehaviour*>& tiles);
  static void SortOffset(std::vector<ChipItemSlotBehaviour*>& tiles, int offset);
};

}  // namespace Vestrel
