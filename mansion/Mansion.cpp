/*
 * Finds, tests and removes entries in the player's two lists, the rooms with their furniture
 * records and the owned pieces, which are linked only by furniture id. Lookups are linear and
 * return pointers into the vectors, so a pointer must not be kept across an append or removal on
 * its list.
 */
#include "mansion/Mansion.h"

#include <algorithm>

namespace Vestrel {

Mansion::Furniture* Mansion::GetFurniturePiece(std::string_view furnitureType) {
  for (Furniture& piece : furniturePieces)
    if (piece.type == furnitureType) return &piece;
  return nullptr;
}

Mansion::Furniture* Mansion::GetFurniturePiece(int64_t furnitureId) {
  for (Furniture& piece : furniturePieces)
    if (piece.id == furnitureId) return &piece;
  return nullptr;
}

// Matches by id, not by address, so a copy of the piece works as well as the stored element. Room
// records naming the piece stay as they are.
bool Mansion::DestroyFurniture(const Furniture& piece) {
  const int64_t id = piece.id;
  auto it = std::find_if(furniturePieces.begin(), furniturePieces.end(),
                         [id](const Furniture& owned) { return owned.id == id; });
  if (it == furniturePieces.end()) return false;
  furniturePieces.erase(it);
  return true;
}

bool Mansion::IsPlaced(int64_t furnitureId) const {
  for (const Room& room : rooms)
    for (const RoomFurniture& record : room.roomFurnitures)
      if (record.furnitureId == furnitureId) return true;
  return false;
}

Mansion::RoomFurniture* Mansion::GetRoomFurniture(int64_t furnitureId) {
  for (Room& room : rooms)
    for (RoomFurniture& record : room.roomFurnitures)
      if (record.furnitureId == furnitureId) return &record;
  return nullptr;
}

Mansion::Room* Mansion::FindRoom(int64_t roomId) {
  for (Room& room : rooms)
    if (room.id == roomId) return &room;
  return nullptr;
}

}  // namespace Vestrel
