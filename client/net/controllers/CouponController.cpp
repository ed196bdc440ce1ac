/*
 * Redeems a coupon code: Reward wraps it in RewardParams and asks for a RewardCouponResult, and
 * the registrations name the fields of both records.
 */
#include "client/net/controllers/CouponController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(CouponController, RewardParams) {
  type.Field("code", &CouponController::RewardParams::code);
}

// Lists rewardId alone, since the other reward data belongs to the base named in
// VESTREL_RECORD_BASE.
VESTREL_NESTED_TYPE(CouponController, TakenCouponReward) {
  type.Field("rewardId", &CouponController::TakenCouponReward::rewardId);
}

VESTREL_NESTED_TYPE(CouponController, RewardCouponResult) {
  type.Field("rewards", &CouponController::RewardCouponResult::rewards);
}

std::string CouponController::URL(std::string_view path) { return GroupUrl("Coupon", path); }

engine::Routine CouponController::Reward(std::string code, Callback<RewardCouponResult> callback,
                                         ErrorCallback errorHandler) {
  // The code is posted as given; nothing is trimmed or tested for empty here.
  return Request::Post<RewardCouponResult>(URL("Reward"), RewardParams{.code = std::move(code)},
                                           std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
