/*
 * Manages mansion rooms, the furniture owned and placed in them, and the maids assigned to them,
 * using POST for every operation. Each method fills its own parameter record and passes it on with
 * the URL and callbacks. Operations that create or yield something name a typed reply, such as a
 * Room, a Furniture or a PlaceFurnitureResult; renaming, moving, unplacing and destroying return
 * text. Furniture is bought first and placed afterwards, since PlaceFurniture needs a furniture
 * id, not the type key used for buying.
 */
#include "client/net/controllers/MansionController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(MansionController, AddRoomParams) {
  type.Field("name", &MansionController::AddRoomParams::name);
}

// The room is found by its id, so the name carries just the new value and plays no part in the
// lookup.
VESTREL_NESTED_TYPE(MansionController, ChangeRoomNameParams) {
  type.Field("roomId", &MansionController::ChangeRoomNameParams::roomId);
  type.Field("name", &MansionController::ChangeRoomNameParams::name);
}

// Takes a type key because no furniture id exists before the purchase; the later furniture
// requests use the id.
VESTREL_NESTED_TYPE(MansionController, PurchaseFurnitureParams) {
  type.Field("type", &MansionController::PurchaseFurnitureParams::type);
}

// Has the same five fields as MoveFurnitureParams. The two are registered separately, so a field
// added to one does not reach the other.
VESTREL_NESTED_TYPE(MansionController, PlaceFurnitureParams) {
  type.Field("roomId", &MansionController::PlaceFurnitureParams::roomId);
  type.Field("furnitureId", &MansionController::PlaceFurnitureParams::furnitureId);
  type.Field("x", &MansionController::PlaceFurnitureParams::x);
  type.Field("y", &MansionController::PlaceFurnitureParams::y);
  type.Field("flipped", &MansionController::PlaceFurnitureParams::flipped);
}

// This is a separate id from furnitureId. The move and unplace requests do not send it; they
// identify the piece by roomId and furnitureId.
VESTREL_NESTED_TYPE(MansionController, PlaceFurnitureResult) {
  type.Field("roomFurnitureId", &MansionController::PlaceFurnitureResult::roomFurnitureId);
}

// Carries the full placement, flipped included, so a caller that only shifts a piece must still
// pass its current flip state.
VESTREL_NESTED_TYPE(MansionController, MoveFurnitureParams) {
  type.Field("roomId", &MansionController::MoveFurnitureParams::roomId);
  type.Field("furnitureId", &MansionController::MoveFurnitureParams::furnitureId);
  type.Field("x", &MansionController::MoveFurnitureParams::x);
  type.Field("y", &MansionController::MoveFurnitureParams::y);
  type.Field("flipped", &MansionController::MoveFurnitureParams::flipped);
}

// Names the room as well as the piece, whereas using or destroying furniture needs the furniture
// id alone.
VESTREL_NESTED_TYPE(MansionController, UnplaceFurnitureParams) {
  type.Field("roomId", &MansionController::UnplaceFurnitureParams::roomId);
  type.Field("furnitureId", &MansionController::UnplaceFurnitureParams::furnitureId);
}

VESTREL_NESTED_TYPE(MansionController, UseFurnitureParams) {
  type.Field("furnitureId", &MansionController::UseFurnitureParams::furnitureId);
}

// Only rewardId is registered here, on top of the Reward base.
VESTREL_NESTED_TYPE(MansionController, FurnitureReward) {
  type.Field("rewardId", &MansionController::FurnitureReward::rewardId);
}

VESTREL_NESTED_TYPE(MansionController, DestroyFurnitureParams) {
  type.Field("furnitureId", &MansionController::DestroyFurnitureParams::furnitureId);
}

// Takes a list of maids for one room in a single request, instead of one request per maid.
VESTREL_NESTED_TYPE(MansionController, PlaceMaidParams) {
  type.Field("roomId", &MansionController::PlaceMaidParams::roomId);
  type.Field("maidIds", &MansionController::PlaceMaidParams::maidIds);
}

VESTREL_NESTED_TYPE(MansionController, PlaceMaidResult) {
  type.Field("roomMaids", &MansionController::PlaceMaidResult::roomMaids);
}

std::string MansionController::URL(std::string_view path) { return GroupUrl("Mansion", path); }

engine::Routine MansionController::AddRoom(std::string name,
                                           Callback<Models::Mansion::Room> callback,
                                           ErrorCallback errorHandler) {
  // The reply is the created Room, so the caller can pick up its data without asking for the whole
  // list again.
  return Request::Post<Models::Mansion::Room>(URL("AddRoom"),
                                              AddRoomParams{.name = std::move(name)},
                                              std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::ChangeRoomName(int64_t roomId, std::string name,
                                                  TextCallback callback,
                                                  ErrorCallback errorHandler) {
  return Request::Post(URL("ChangeRoomName"),
                       ChangeRoomNameParams{.roomId = roomId, .name = std::move(name)},
                       std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::PurchaseFurniture(std::string type,
                                                     Callback<Models::Mansion::Furniture> callback,
                                                     ErrorCallback errorHandler) {
  // A single Furniture comes back, as the request has no count; buying three pieces takes three
  // calls.
  return Request::Post<Models::Mansion::Furniture>(URL("PurchaseFurniture"),
                                                   PurchaseFurnitureParams{.type = std::move(type)},
                                                   std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::PlaceFurniture(int64_t roomId, int64_t furnitureId, int32_t x,
                                                  int32_t y, bool flipped,
                                                  Callback<PlaceFurnitureResult> callback,
                                                  ErrorCallback errorHandler) {
  // The typed reply is what sets this apart from MoveFurniture, whose body looks the same but
  // whose callback receives text.
  return Request::Post<PlaceFurnitureResult>(
      URL("PlaceFurniture"),
      PlaceFurnitureParams{
          .roomId = roomId, .furnitureId = furnitureId, .x = x, .y = y, .flipped = flipped},
      std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::MoveFurniture(int64_t roomId, int64_t furnitureId, int32_t x,
                                                 int32_t y, bool flipped, TextCallback callback,
                                                 ErrorCallback errorHandler) {
  // The room id accompanies the furniture id, and there is one room field only, so the request
  // cannot name both a source and a target room.
  return Request::Post(
      URL("MoveFurniture"),
      MoveFurnitureParams{
          .roomId = roomId, .furnitureId = furnitureId, .x = x, .y = y, .flipped = flipped},
      std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::UnplaceFurniture(int64_t roomId, int64_t furnitureId,
                                                    TextCallback callback,
                                                    ErrorCallback errorHandler) {
  return Request::Post(URL("UnplaceFurniture"),
                       UnplaceFurnitureParams{.roomId = roomId, .furnitureId = furnitureId},
                       std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::UseFurniture(int64_t furnitureId,
                                                Callback<FurnitureReward> callback,
                                                ErrorCallback errorHandler) {
  // The reply is one FurnitureReward, not a list as in the mail and coupon claims, so the callback
  // handles a single reward per use.
  return Request::Post<FurnitureReward>(URL("UseFurniture"),
                                        UseFurnitureParams{.furnitureId = furnitureId},
                                        std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::DestroyFurniture(int64_t furnitureId, TextCallback callback,
                                                    ErrorCallback errorHandler) {
  // Sends no room id, so the request itself does not say whether the piece is currently placed.
  return Request::Post(URL("DestroyFurniture"), DestroyFurnitureParams{.furnitureId = furnitureId},
                       std::move(callback), std::move(errorHandler));
}

engine::Routine MansionController::PlaceMaid(int64_t roomId, std::vector<int64_t> maidIds,
                                             Callback<PlaceMaidResult> callback,
                                             ErrorCallback errorHandler) {
  // An empty maidIds is sent as an empty list, not skipped. The vector is moved into the record,
  // which spares a second copy of the ids; the parameter must not be read after this point.
  return Request::Post<PlaceMaidResult>(
      URL("PlaceMaid"), PlaceMaidParams{.roomId = roomId, .maidIds = std::move(maidIds)},
      std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
