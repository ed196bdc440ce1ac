#pragma once
// MailController: the mailbox.
// Paths below /api/Mail/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class MailController {
 public:
  struct RewardParams {
    VESTREL_RECORD(RewardParams)

    int64_t mailId = 0;

    bool operator==(const RewardParams&) const = default;
  };

  struct TakenMailReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(TakenMailReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const TakenMailReward&) const = default;
  };

  struct RewardMailResult {
    VESTREL_RECORD(RewardMailResult)

    std::vector<TakenMailReward> rewards;

    bool operator==(const RewardMailResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Mail/" + path.
  static std::string URL(std::string_view path);

  // GET "Box" -> list of Mail.
  static engine::Routine Box(Callback<std::vector<Models::Mail>> callback,
                             ErrorCallback errorHandler);
  // POST "Reward" RewardParams -> RewardMailResult.
  static engine::Routine Reward(int64_t mailId, Callback<RewardMailResult> callback,
                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
