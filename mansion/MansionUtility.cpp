/*
 * Turns a furniture definition's grid size into the cells it covers, looks for shared cells and
 * takes surface type strings apart. Absolute cells are the relative footprint shifted by the
 * anchor, so mirroring is decided in one place. The functions keep no state.
 */
#include "mansion/MansionUtility.h"

#include <string>

#include "data/definitions/FurnitureDataModel.h"

namespace Vestrel {

std::vector<engine::Vector3Int> MansionUtility::GetRelativeOccupyingPositions(
    const FurnitureDataModel& definition) {
  return GetRelativeOccupyingPositions(definition, false);
}

std::vector<engine::Vector3Int> MansionUtility::GetRelativeOccupyingPositions(
    const FurnitureDataModel& definition, bool flipped) {
  // Swapping the extents keeps the anchor at the lowest corner: a 2 by 1 piece covers (0, 0) and
  // (1, 0), mirrored (0, 0) and (0, 1).
  const uint32_t outer = flipped ? definition.occupyingGridsY : definition.occupyingGridsX;
  const uint32_t inner = flipped ? definition.occupyingGridsX : definition.occupyingGridsY;
  std::vector<engine::Vector3Int> cells;
  if (outer == 0 || inner == 0) return cells;
  cells.reserve(size_t{outer} * inner);
  for (uint32_t i = 0; i < outer; ++i)
    for (uint32_t j = 0; j < inner; ++j)
      cells.emplace_back(static_cast<int>(i), static_cast<int>(j), 0);
  return cells;
}

std::vector<engine::Vector3Int> MansionUtility::GetOccupyingPositions(
    const FurnitureDataModel& definition, engine::Vector3Int anchor, bool flipped) {
  std::vector<engine::Vector3Int> cells = GetRelativeOccupyingPositions(definition, flipped);
  // With anchor (3, 5) the relative cell (1, 0) becomes (4, 5); the anchor's z is dropped.
  for (engine::Vector3Int& cell : cells) cell = {anchor.x + cell.x, anchor.y + cell.y, 0};
  return cells;
}

bool MansionUtility::OverlapVectorExists(const std::vector<engine::Vector3Int>& cells,
                                         const std::vector<OccupyingPosition>& entries) {
  for (const engine::Vector3Int& cell : cells)
    if (OverlapVectorExists(cell, entries)) return true;
  return false;
}

// An empty list on either side never overlaps.
bool MansionUtility::OverlapVectorExists(const std::vector<engine::Vector3Int>& cells,
                                         const std::vector<engine::Vector3Int>& others) {
  for (const engine::Vector3Int& cell : cells)
    for (const engine::Vector3Int& other : others)
      if (cell.x == other.x && cell.y == other.y) return true;
  return false;
}

// The record id is ignored, so a piece's own entry counts as an overlap too.
bool MansionUtility::OverlapVectorExists(engine::Vector3Int cell,
                                         const std::vector<OccupyingPosition>& entries) {
  for (const OccupyingPosition& entry : entries)
    if (entry.second.x == cell.x && entry.second.y == cell.y) return true;
  return false;
}

const char* MansionUtility::SurfaceKind(std::string_view type) {
  // Tested first, so a type holding both words counts as flooring.
  if (type.find("FLOORING") != std::string_view::npos) return "FLOORING";
  if (type.find("WALLPAPER") != std::string_view::npos) return "WALLPAPER";
  return "";
}

std::string MansionUtility::SurfaceTemplateName(std::string_view type) {
  const size_t first = type.find('_');
  if (first == std::string_view::npos) return {};
  const size_t second = type.find('_', first + 1);
  // Without a second underscore the rest is taken, so both "A_B" and "A_B_C" give "B".
  return std::string(type.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

}  // namespace Vestrel
