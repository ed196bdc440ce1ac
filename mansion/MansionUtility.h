#pragma once
// MansionUtility: the room-grid rules every mansion screen shares.
//
// Footprint: a piece of X by Y cells (occupyingGridsX, occupyingGridsY) anchored at (x, y) covers
// (x + i, y + j) for i < X (outer), j < Y (inner); mirrored (flipped) the axes swap: i < Y, j < X.
// A size of 0 on either axis covers nothing. Cells always have z = 0. Overlap tests compare x and
// y only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/net/models/Mansion.h"
#include "engine/render/Tilemap.h"

namespace Vestrel {

class FurnitureDataModel;

// One cell of the occupancy map: the id of the record that stands on it (RoomFurniture.id) and
// the cell. Records are named by id, not address: the room's list grows while entries live.
using OccupyingPosition = std::pair<int64_t, engine::Vector3Int>;

class MansionUtility {
 public:
  // The unmirrored footprint relative to the anchor.
  static std::vector<engine::Vector3Int> GetRelativeOccupyingPositions(
      const FurnitureDataModel& definition);
  // The footprint relative to the anchor, mirrored or not.
  static std::vector<engine::Vector3Int> GetRelativeOccupyingPositions(
      const FurnitureDataModel& definition, bool flipped);
  // The absolute cells of a piece anchored at `anchor`.
  static std::vector<engine::Vector3Int> GetOccupyingPositions(const FurnitureDataModel& definition,
                                                               engine::Vector3Int anchor,
                                                               bool flipped);

  static bool OverlapVectorExists(const std::vector<engine::Vector3Int>& cells,
                                  const std::vector<OccupyingPosition>& entries);
  static bool OverlapVectorExists(const std::vector<engine::Vector3Int>& cells,
                                  const std::vector<engine::Vector3Int>& others);
  static bool OverlapVectorExists(engine::Vector3Int cell,
                                  const std::vector<OccupyingPosition>& entries);

  // Surfaces: types holding "FLOORING" or "WALLPAPER"; the kind word, or empty.
  static const char* SurfaceKind(std::string_view type);
  // The template of a surface type: its second '_' part ("FURNITURE_OAKFLOOR_FLOORING" ->
  // "OAKFLOOR"); empty when the type has no second part.
  static std::string SurfaceTemplateName(std::string_view type);
};

}  // namespace Vestrel
