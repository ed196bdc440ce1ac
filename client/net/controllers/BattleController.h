#pragma once
// BattleController: story stage battles.
// Paths below /api/Battle/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/BattleLog.h"
#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class BattleController {
 public:
  struct StartParams {
    VESTREL_RECORD(StartParams)

    std::string stageId;

    bool operator==(const StartParams&) const = default;
  };

  struct EndParams {
    VESTREL_RECORD(EndParams)

    std::string stageId;
    std::vector<int64_t> maidIds;  // the squad
    BattleLog battleLog;
    uint32_t star = 0;  // stars earned

    bool operator==(const EndParams&) const = default;
  };

  struct BattleResult {
    VESTREL_RECORD(BattleResult)

    std::vector<Models::BattleReward> rewards;

    bool operator==(const BattleResult&) const = default;
  };

  struct SaveBattleNotValidLogParams {
    VESTREL_RECORD(SaveBattleNotValidLogParams)

    std::string stageId;
    BattleLog battleLog;
    int32_t inspectPoint = 0;  // the checker's score

    bool operator==(const SaveBattleNotValidLogParams&) const = default;
  };

  // Config::ServerUrl() + "/api/Battle/" + path.
  static std::string URL(std::string_view path);

  // POST "Start" StartParams -> text.
  static engine::Routine Start(std::string stageId, TextCallback callback,
                               ErrorCallback errorHandler);
  // POST "End" EndParams -> BattleResult.
  static engine::Routine End(std::string stageId, std::vector<int64_t> maidIds, BattleLog battleLog,
                             uint32_t star, Callback<BattleResult> callback,
                             ErrorCallback errorHandler);
  // POST "SaveBattleNotValidLog" SaveBattleNotValidLogParams -> text. Sends a log that failed the
  // check instead of End.
  static engine::Routine SaveBattleNotValidLog(std::string stageId, BattleLog battleLog,
                                               int32_t inspectPoint, TextCallback callback,
                                               ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
