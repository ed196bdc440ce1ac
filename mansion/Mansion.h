#pragma once
// Mansion: the player's rooms and owned furniture pieces as the game-start snapshot brought them
// (MyInfo::MyMansion). A room's number is its index in `rooms`; a piece is placed when some room's
// roomFurnitures names its id. The mansion screens change the two lists in place.

#include <vector>

#include "client/net/models/Mansion.h"

namespace Vestrel {

class Mansion {
 public:
  Mansion(std::vector<Vestrel::Client::Models::Mansion::Room> rooms,
          std::vector<Vestrel::Client::Models::Mansion::Furniture> furniturePieces)
      : rooms(std::move(rooms)), furniturePieces(std::move(furniturePieces)) {}

  std::vector<Vestrel::Client::Models::Mansion::Room> rooms;
  std::vector<Vestrel::Client::Models::Mansion::Furniture> furniturePieces;

  // A piece the player has just been given (a quest or furniture reward): owned, not placed.
  void AddFurniturePiece(Vestrel::Client::Models::Mansion::Furniture piece) {
    furniturePieces.push_back(std::move(piece));
  }
};

}  // namespace Vestrel
