#pragma once
// CouponController: coupon codes.
// Paths below /api/Coupon/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class CouponController {
 public:
  struct RewardParams {
    VESTREL_RECORD(RewardParams)

    std::string code;  // as typed by the player

    bool operator==(const RewardParams&) const = default;
  };

  struct TakenCouponReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(TakenCouponReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const TakenCouponReward&) const = default;
  };

  struct RewardCouponResult {
    VESTREL_RECORD(RewardCouponResult)

    std::vector<TakenCouponReward> rewards;

    bool operator==(const RewardCouponResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Coupon/" + path.
  static std::string URL(std::string_view path);

  // POST "Reward" RewardParams -> RewardCouponResult.
  static engine::Routine Reward(std::string code, Callback<RewardCouponResult> callback,
                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
