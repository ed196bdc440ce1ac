#pragma once
// ArenaController: arena battles and other players' arena teams.
// Paths below /api/Arena/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/BattleLog.h"
#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"
#include "client/net/models/Possessions.h"

namespace Vestrel::Client::Controllers {

class ArenaController {
 public:
  struct StartParams {
    VESTREL_RECORD(StartParams)

    std::vector<Models::ArenaMaid> arenaMaids;

    bool operator==(const StartParams&) const = default;
  };

  struct StartResult {
    VESTREL_RECORD(StartResult)

    Models::User opponent;
    Models::Arena opponentArena;
    std::vector<Models::Possessions::Maid> opponentMaids;
    std::vector<Models::Possessions::Chip> opponentChips;

    bool operator==(const StartResult&) const = default;
  };

  struct EndParams {
    VESTREL_RECORD(EndParams)

    int64_t opponentId = 0;
    std::vector<Models::ArenaMaid> arenaMaids;
    bool isWin = false;
    BattleLog battleLog;

    bool operator==(const EndParams&) const = default;
  };

  struct EndResult {
    VESTREL_RECORD(EndResult)

    uint32_t arenaPoint = 0;
    int32_t arenaPointDiff = 0;  // signed here
    uint32_t rank = 0;

    bool operator==(const EndResult&) const = default;
  };

  struct SaveArenaNotValidLogParams {
    VESTREL_RECORD(SaveArenaNotValidLogParams)

    BattleLog battleLog;
    int32_t inspectPoint = 0;

    bool operator==(const SaveArenaNotValidLogParams&) const = default;
  };

  // Declared for the server; ArenaUser sends the id in its query instead.
  struct ArenaUserParams {
    VESTREL_RECORD(ArenaUserParams)

    int64_t userId = 0;

    bool operator==(const ArenaUserParams&) const = default;
  };

  struct ArenaUserResult {
    VESTREL_RECORD(ArenaUserResult)

    Models::User user;
    Models::Arena arena;
    std::vector<Models::Possessions::Maid> maids;
    std::vector<Models::Possessions::Chip> chips;

    bool operator==(const ArenaUserResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Arena/" + path.
  static std::string URL(std::string_view path);

  // POST "Start" StartParams -> StartResult. Replies with the opponent.
  static engine::Routine Start(std::vector<Models::ArenaMaid> arenaMaids,
                               Callback<StartResult> callback, ErrorCallback errorHandler);
  // POST "End" EndParams -> EndResult.
  static engine::Routine End(int64_t opponentId, std::vector<Models::ArenaMaid> arenaMaids,
                             bool isWin, BattleLog battleLog, Callback<EndResult> callback,
                             ErrorCallback errorHandler);
  // POST "Surrender" EndParams -> EndResult. Takes the same arguments as End; a surrender is a
  // loss, so isWin is always sent as false.
  static engine::Routine Surrender(int64_t opponentId, std::vector<Models::ArenaMaid> arenaMaids,
                                   bool isWin, BattleLog battleLog, Callback<EndResult> callback,
                                   ErrorCallback errorHandler);
  // POST "SaveArenaNotValidLog" SaveArenaNotValidLogParams -> text.
  static engine::Routine SaveArenaNotValidLog(BattleLog battleLog, int32_t inspectPoint,
                                              TextCallback callback, ErrorCallback errorHandler);
  // GET "ArenaUser?userId=<id>" -> ArenaUserResult.
  static engine::Routine ArenaUser(int64_t userId, Callback<ArenaUserResult> callback,
                                   ErrorCallback errorHandler);
  // GET "ArenaRecords" -> list of ArenaRecord.
  static engine::Routine ArenaRecords(Callback<std::vector<Models::ArenaRecord>> callback,
                                      ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
