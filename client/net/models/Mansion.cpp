/*
 * Names the members of the mansion records for reflection. The records nest: a Room holds its
 * placements and its maids as lists of RoomFurniture and RoomMaid, which are described by their
 * own entries.
 */
#include "client/net/models/Mansion.h"

namespace Vestrel::Client::Models::Mansion {

VESTREL_TYPE_NAMED(RoomFurniture, "Mansion.RoomFurniture") {
  type.Field("id", &RoomFurniture::id);
  type.Field("roomId", &RoomFurniture::roomId);
  // The furniture key is not stored in the placement: it is reached by finding the owned Furniture
  // with this id and reading its type.
  type.Field("furnitureId", &RoomFurniture::furnitureId);
  type.Field("x", &RoomFurniture::x);
  type.Field("y", &RoomFurniture::y);
  type.Field("flipped", &RoomFurniture::flipped);
}

VESTREL_TYPE_NAMED(RoomMaid, "Mansion.RoomMaid") {
  type.Field("id", &RoomMaid::id);
  type.Field("roomId", &RoomMaid::roomId);
  type.Field("maidId", &RoomMaid::maidId);
}

VESTREL_TYPE_NAMED(Room, "Mansion.Room") {
  type.Field("id", &Room::id);
  type.Field("userId", &Room::userId);
  type.Field("name", &Room::name);
  type.Field("roomFurnitures", &Room::roomFurnitures);
  type.Field("roomMaids", &Room::roomMaids);
}

VESTREL_TYPE_NAMED(Furniture, "Mansion.Furniture") {
  type.Field("id", &Furniture::id);
  type.Field("userId", &Furniture::userId);
  type.Field("type", &Furniture::type);
  type.Field("useTime", &Furniture::useTime);
}

}  // namespace Vestrel::Client::Models::Mansion
