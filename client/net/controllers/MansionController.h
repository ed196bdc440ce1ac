#pragma once
// MansionController: rooms, furniture and room maids (all POST).
// Paths below /api/Mansion/. Every operation fills its request record from its arguments and
// returns the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Mansion.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class MansionController {
 public:
  struct AddRoomParams {
    VESTREL_RECORD(AddRoomParams)

    std::string name;

    bool operator==(const AddRoomParams&) const = default;
  };

  struct ChangeRoomNameParams {
    VESTREL_RECORD(ChangeRoomNameParams)

    int64_t roomId = 0;
    std::string name;

    bool operator==(const ChangeRoomNameParams&) const = default;
  };

  struct PurchaseFurnitureParams {
    VESTREL_RECORD(PurchaseFurnitureParams)

    std::string type;  // furniture key

    bool operator==(const PurchaseFurnitureParams&) const = default;
  };

  struct PlaceFurnitureParams {
    VESTREL_RECORD(PlaceFurnitureParams)

    int64_t roomId = 0;
    int64_t furnitureId = 0;
    int32_t x = 0;
    int32_t y = 0;  // cell on the room grid
    bool flipped = false;

    bool operator==(const PlaceFurnitureParams&) const = default;
  };

  struct PlaceFurnitureResult {
    VESTREL_RECORD(PlaceFurnitureResult)

    int64_t roomFurnitureId = 0;  // the new placement

    bool operator==(const PlaceFurnitureResult&) const = default;
  };

  struct MoveFurnitureParams {
    VESTREL_RECORD(MoveFurnitureParams)

    int64_t roomId = 0;
    int64_t furnitureId = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool flipped = false;

    bool operator==(const MoveFurnitureParams&) const = default;
  };

  struct UnplaceFurnitureParams {
    VESTREL_RECORD(UnplaceFurnitureParams)

    int64_t roomId = 0;
    int64_t furnitureId = 0;

    bool operator==(const UnplaceFurnitureParams&) const = default;
  };

  struct UseFurnitureParams {
    VESTREL_RECORD(UseFurnitureParams)

    int64_t furnitureId = 0;

    bool operator==(const UseFurnitureParams&) const = default;
  };

  struct FurnitureReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(FurnitureReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const FurnitureReward&) const = default;
  };

  struct DestroyFurnitureParams {
    VESTREL_RECORD(DestroyFurnitureParams)

    int64_t furnitureId = 0;

    bool operator==(const DestroyFurnitureParams&) const = default;
  };

  struct PlaceMaidParams {
    VESTREL_RECORD(PlaceMaidParams)

    int64_t roomId = 0;
    std::vector<int64_t> maidIds;  // the room's whole maid list

    bool operator==(const PlaceMaidParams&) const = default;
  };

  struct PlaceMaidResult {
    VESTREL_RECORD(PlaceMaidResult)

    std::vector<Models::Mansion::RoomMaid> roomMaids;

    bool operator==(const PlaceMaidResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Mansion/" + path.
  static std::string URL(std::string_view path);

  // POST "AddRoom" AddRoomParams -> Mansion::Room. Replies with the new room.
  static engine::Routine AddRoom(std::string name, Callback<Models::Mansion::Room> callback,
                                 ErrorCallback errorHandler);
  // POST "ChangeRoomName" ChangeRoomNameParams -> text.
  static engine::Routine ChangeRoomName(int64_t roomId, std::string name, TextCallback callback,
                                        ErrorCallback errorHandler);
  // POST "PurchaseFurniture" PurchaseFurnitureParams -> Mansion::Furniture. Replies with the new
  // piece.
  static engine::Routine PurchaseFurniture(std::string type,
                                           Callback<Models::Mansion::Furniture> callback,
                                           ErrorCallback errorHandler);
  // POST "PlaceFurniture" PlaceFurnitureParams -> PlaceFurnitureResult.
  static engine::Routine PlaceFurniture(int64_t roomId, int64_t furnitureId, int32_t x, int32_t y,
                                        bool flipped, Callback<PlaceFurnitureResult> callback,
                                        ErrorCallback errorHandler);
  // POST "MoveFurniture" MoveFurnitureParams -> text.
  static engine::Routine MoveFurniture(int64_t roomId, int64_t furnitureId, int32_t x, int32_t y,
                                       bool flipped, TextCallback callback,
                                       ErrorCallback errorHandler);
  // POST "UnplaceFurniture" UnplaceFurnitureParams -> text.
  static engine::Routine UnplaceFurniture(int64_t roomId, int64_t furnitureId,
                                          TextCallback callback, ErrorCallback errorHandler);
  // POST "UseFurniture" UseFurnitureParams -> FurnitureReward.
  static engine::Routine UseFurniture(int64_t furnitureId, Callback<FurnitureReward> callback,
                                      ErrorCallback errorHandler);
  // POST "DestroyFurniture" DestroyFurnitureParams -> text.
  static engine::Routine DestroyFurniture(int64_t furnitureId, TextCallback callback,
                                          ErrorCallback errorHandler);
  // POST "PlaceMaid" PlaceMaidParams -> PlaceMaidResult.
  static engine::Routine PlaceMaid(int64_t roomId, std::vector<int64_t> maidIds,
                                   Callback<PlaceMaidResult> callback, ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
