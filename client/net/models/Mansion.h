#pragma once
// The player's rooms and furniture, as the server sends them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DateTime.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Client::Models::Mansion {

// A piece of furniture placed in a room.
struct RoomFurniture {
  VESTREL_RECORD(RoomFurniture)

  int64_t id = 0;  // the placement
  int64_t roomId = 0;
  int64_t furnitureId = 0;  // the owned Furniture
  int32_t x = 0;
  int32_t y = 0;  // anchor cell on the room grid
  bool flipped = false;

  bool operator==(const RoomFurniture&) const = default;
};

struct RoomMaid {
  VESTREL_RECORD(RoomMaid)

  int64_t id = 0;
  int64_t roomId = 0;
  int64_t maidId = 0;

  bool operator==(const RoomMaid&) const = default;
};

struct Room {
  VESTREL_RECORD(Room)

  int64_t id = 0;
  int64_t userId = 0;
  std::string name;
  std::vector<RoomFurniture> roomFurnitures;
  std::vector<RoomMaid> roomMaids;

  bool operator==(const Room&) const = default;
};

// A piece of furniture the player owns.
struct Furniture {
  VESTREL_RECORD(Furniture)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;                         // furniture key
  std::optional<engine::DateTime> useTime;  // the last rewarded use, absent before the first

  bool operator==(const Furniture&) const = default;
};

}  // namespace Vestrel::Client::Models::Mansion
