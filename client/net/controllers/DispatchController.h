#pragma once
// DispatchController: dispatch missions (POST).
// Paths below /api/Dispatch/. Every operation fills its request record from its arguments and
// returns the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class DispatchController {
 public:
  struct StartParams {
    VESTREL_RECORD(StartParams)

    std::string type;  // mission key
    std::vector<int64_t> maidIds;

    bool operator==(const StartParams&) const = default;
  };

  struct RewardParams {
    VESTREL_RECORD(RewardParams)

    std::string type;  // mission key

    bool operator==(const RewardParams&) const = default;
  };

  struct DispatchReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(DispatchReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const DispatchReward&) const = default;
  };

  // Config::ServerUrl() + "/api/Dispatch/" + path.
  static std::string URL(std::string_view path);

  // POST "Start" StartParams -> text.
  static engine::Routine Start(std::string type, std::vector<int64_t> maidIds,
                               TextCallback callback, ErrorCallback errorHandler);
  // POST "Reward" RewardParams -> list of DispatchReward.
  static engine::Routine Reward(std::string type, Callback<std::vector<DispatchReward>> callback,
                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
