/*
 * Starts a dispatch with a list of maids and later claims its rewards, both by POST. Start takes a
 * text reply, while Reward asks for typed records. No dispatch id passes between the two calls, so
 * the type string is what ties a claim to its start.
 */
#include "client/net/controllers/DispatchController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(DispatchController, StartParams) {
  type.Field("type", &DispatchController::StartParams::type);
  type.Field("maidIds", &DispatchController::StartParams::maidIds);
}

VESTREL_NESTED_TYPE(DispatchController, RewardParams) {
  type.Field("type", &DispatchController::RewardParams::type);
}

// Registers just the member added to the base Reward.
VESTREL_NESTED_TYPE(DispatchController, DispatchReward) {
  type.Field("rewardId", &DispatchController::DispatchReward::rewardId);
}

std::string DispatchController::URL(std::string_view path) { return GroupUrl("Dispatch", path); }

engine::Routine DispatchController::Start(std::string type, std::vector<int64_t> maidIds,
                                          TextCallback callback, ErrorCallback errorHandler) {
  return Request::Post(URL("Start"),
                       StartParams{.type = std::move(type), .maidIds = std::move(maidIds)},
                       std::move(callback), std::move(errorHandler));
}

engine::Routine DispatchController::Reward(std::string type,
                                           Callback<std::vector<DispatchReward>> callback,
                                           ErrorCallback errorHandler) {
  // The reply is the bare list, with no wrapper record around it as the coupon and mail claims
  // have.
  return Request::Post<std::vector<DispatchReward>>(URL("Reward"),
                                                    RewardParams{.type = std::move(type)},
                                                    std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
