#pragma once
// ObeliskController: tower floor battles.
// Paths below /api/Obelisk/. Every operation fills its request record from its arguments and
// returns the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/BattleLog.h"
#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class ObeliskController {
 public:
  struct StartParams {
    VESTREL_RECORD(StartParams)

    uint32_t floor = 0;
    uint32_t chamber = 0;
    std::vector<int64_t> maidIds;

    bool operator==(const StartParams&) const = default;
  };

  struct EndParams {
    VESTREL_RECORD(EndParams)

    uint32_t floor = 0;
    uint32_t chamber = 0;
    int64_t keeperMaidId = 0;
    BattleLog battleLog;

    bool operator==(const EndParams&) const = default;
  };

  struct ObeliskResult {
    VESTREL_RECORD(ObeliskResult)

    std::vector<Models::BattleReward> rewards;

    bool operator==(const ObeliskResult&) const = default;
  };

  struct SaveObeliskNotValidLogParams {
    VESTREL_RECORD(SaveObeliskNotValidLogParams)

    uint32_t floor = 0;
    BattleLog battleLog;
    int32_t inspectPoint = 0;

    bool operator==(const SaveObeliskNotValidLogParams&) const = default;
  };

  // Config::ServerUrl() + "/api/Obelisk/" + path.
  static std::string URL(std::string_view path);

  // POST "Start" StartParams -> text.
  static engine::Routine Start(uint32_t floor, uint32_t chamber, std::vector<int64_t> maidIds,
                               TextCallback callback, ErrorCallback errorHandler);
  // POST "End" EndParams -> ObeliskResult.
  static engine::Routine End(uint32_t floor, uint32_t chamber, int64_t keeperMaidId,
                             BattleLog battleLog, Callback<ObeliskResult> callback,
                             ErrorCallback errorHandler);
  // POST "SaveObeliskNotValidLog" SaveObeliskNotValidLogParams -> text.
  static engine::Routine SaveObeliskNotValidLog(uint32_t floor, BattleLog battleLog,
                                                int32_t inspectPoint, TextCallback callback,
                                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
