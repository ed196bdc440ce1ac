#pragma once
// GameController: the version check, the game-start snapshot, notices, the gacha announcement.
// Paths below /api/Game/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Chip.h"
#include "client/net/models/Mansion.h"
#include "client/net/models/Models.h"
#include "client/net/models/Possessions.h"

namespace Vestrel::Client::Controllers {

class GameController {
 public:
  // The game-start snapshot: everything the player-state caches are filled from.
  struct Total {
    VESTREL_RECORD(Total)

    Models::Game game;
    Models::User user;
    std::vector<Models::Possessions::Maid> maids;
    std::vector<Models::Possessions::Skin> skins;
    std::vector<Vestrel::Chip> chips;
    std::vector<Models::Possessions::Item> items;
    std::vector<Models::Possessions::TodaySilverItemPurchaseRecord> todaySilverItemPurchaseRecords;
    std::vector<Models::Possessions::TodayPaidGarnetItemPurchaseRecord>
        todayPaidGarnetItemPurchaseRecords;
    std::vector<Models::Battle> battles;
    std::vector<Models::ObeliskKeeperMaid> obeliskKeeperMaids;
    std::vector<Models::Dispatch> dispatches;
    int64_t newestNoticeId = 0;
    std::vector<Models::Quest> quests;
    std::vector<Models::Mansion::Room> rooms;
    std::vector<Models::Mansion::Furniture> furnitures;
    engine::DateTime nowServerTime;
    engine::DateTime nowLocalTime;
    bool takenDailyLoginReward = false;

    bool operator==(const Total&) const = default;
  };

  struct GachaNotiResult {
    VESTREL_RECORD(GachaNotiResult)

    std::string gachaNotiUserName;
    std::string gachaNotiItemKey;

    bool operator==(const GachaNotiResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Game/" + path.
  static std::string URL(std::string_view path);

  // GET "CheckUpdate?osName=<name>&version=<n>" -> text. The reply text is "true" when this client
  // version must be updated first, "false" otherwise.
  static engine::Routine CheckUpdate(std::string osName, int64_t version, TextCallback callback,
                                     ErrorCallback errorHandler);
  // GET "Start" -> Total. The game-start snapshot.
  static engine::Routine Start(Callback<Total> callback, ErrorCallback errorHandler);
  // GET "Notice" -> list of Notice.
  static engine::Routine Notice(Callback<std::vector<Models::Notice>> callback,
                                ErrorCallback errorHandler);
  // GET "GachaNoti" -> GachaNotiResult.
  static engine::Routine GachaNoti(Callback<GachaNotiResult> callback, ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
