#pragma once
// Mansion: the player's rooms and owned furniture pieces as the game-start snapshot brought them
// (MyInfo::MyMansion). A room's number is its index in `rooms`; a piece is placed when some room's
// roomFurnitures names its id (an owned piece stands in at most one room). The mansion screens
// change the two lists in place: rooms are appended, pieces appended and removed, records appended,
// removed and moved. Frame loop only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/net/models/Mansion.h"

namespace Vestrel {

class Mansion {
 public:
  using Room = Client::Models::Mansion::Room;
  using RoomFurniture = Client::Models::Mansion::RoomFurniture;
  using Furniture = Client::Models::Mansion::Furniture;

  // Rooms and pieces a player may hold: records per room, owned pieces.
  static constexpr size_t MAX_ROOM_FURNITURE = 50;
  static constexpr size_t MAX_FURNITURE = 999;

  Mansion(std::vector<Room> rooms, std::vector<Furniture> furniturePieces)
      : rooms(std::move(rooms)), furniturePieces(std::move(furniturePieces)) {}

  std::vector<Room> rooms;
  std::vector<Furniture> furniturePieces;

  // The first owned piece of that furniture key, or null.
  Furniture* GetFurniturePiece(std::string_view furnitureType);
  // The owned piece with that id, or null.
  Furniture* GetFurniturePiece(int64_t furnitureId);
  // A piece the player has just been given (a purchase, a quest or furniture reward): owned, not
  // placed.
  void AddFurniturePiece(Furniture piece) { furniturePieces.push_back(std::move(piece)); }
  // Removes the owned piece with that piece's id (a scrapped piece); false when none.
  bool DestroyFurniture(const Furniture& piece);
  // True when a record of any room names that piece.
  bool IsPlaced(int64_t furnitureId) const;
  // The record of any room (rooms in order, records in order) naming that piece, or null.
  RoomFurniture* GetRoomFurniture(int64_t furnitureId);
  // The room with that id, or null.
  Room* FindRoom(int64_t roomId);
};

}  // namespace Vestrel
