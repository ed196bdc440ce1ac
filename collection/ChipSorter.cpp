/*
 * Ranks chip tiles by two keys, taken from the chip a tile holds and that chip's definition, and
 * writes the result into both the caller's vector and the tiles' sibling positions. Compare and
 * the lambda in SortOffset spell out the same rule separately, so a change to the order has to be
 * made in both.
 */
#include "collection/ChipSorter.h"

#include <algorithm>

#include "collection/ItemSlotBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

struct Keys {
  uint32_t stars = 0;
  uint32_t upgradeCount = 0;
};

// A tile without a chip keeps 0 and 0, so nothing sorts behind it; a chip without a definition
// counts as 0 stars but keeps its upgrades.
Keys KeysOf(const ChipItemSlotBehaviour& tile) {
  Keys keys;
  if (const Vestrel::Chip* chip = tile.chip()) {
    keys.upgradeCount = chip->upgradeCount;
    if (const ChipDataModel* definition = LoadedData::FindChipData(chip->type))
      keys.stars = definition->stars;
  }
  return keys;
}

}  // namespace

int ChipSorter::Compare(const ChipItemSlotBehaviour& a, const ChipItemSlotBehaviour& b) {
  Keys ka = KeysOf(a), kb = KeysOf(b);
  if (ka.stars != kb.stars) return ka.stars > kb.stars ? -1 : 1;
  if (ka.upgradeCount != kb.upgradeCount) return ka.upgradeCount > kb.upgradeCount ? -1 : 1;
  return 0;
}

void ChipSorter::Sort(std::vector<ChipItemSlotBehaviour*>& tiles) { SortOffset(tiles, 0); }

void ChipSorter::SortOffset(std::vector<ChipItemSlotBehaviour*>& tiles, int offset) {
  // The caller's vector may come back shorter; the loops below dereference each remaining tile.
  std::erase(tiles, nullptr);
  // The keys once per tile (a lookup each), then the order.
  std::vector<std::pair<Keys, ChipItemSlotBehaviour*>> keyed;
  keyed.reserve(tiles.size());
  for (ChipItemSlotBehaviour* tile : tiles) keyed.emplace_back(KeysOf(*tile), tile);
  // Upgrades decide only between equal stars: 5 stars with 0 upgrades goes before 4 stars with 3.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.stars != b.first.stars) return a.first.stars > b.first.stars;
    return a.first.upgradeCount > b.first.upgradeCount;
  });
  for (size_t i = 0; i < keyed.size(); ++i) {
    tiles[i] = keyed[i].second;
    tiles[i]->transform()->SetSiblingIndex(offset + static_cast<int>(i));
  }
}

}  // namespace Vestrel
