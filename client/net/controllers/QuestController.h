#pragma once
// QuestController: quest progress and rewards (POST).
// Paths below /api/Quest/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class QuestController {
 public:
  struct DoneParams {
    VESTREL_RECORD(DoneParams)

    std::vector<std::string> types;  // quest keys whose count advanced

    bool operator==(const DoneParams&) const = default;
  };

  struct RewardParams {
    VESTREL_RECORD(RewardParams)

    std::string type;  // one quest key

    bool operator==(const RewardParams&) const = default;
  };

  struct QuestReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(QuestReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const QuestReward&) const = default;
  };

  // Config::ServerUrl() + "/api/Quest/" + path.
  static std::string URL(std::string_view path);

  // POST "Done" DoneParams -> text.
  static engine::Routine Done(std::vector<std::string> types, TextCallback callback,
                              ErrorCallback errorHandler);
  // POST "Reward" RewardParams -> QuestReward.
  static engine::Routine Reward(std::string type, Callback<QuestReward> callback,
                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
