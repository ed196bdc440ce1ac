/*
 * Builds the two quest requests: Done sends a list of quest keys and hands the reply on as text,
 * while Reward sends a single key and gets a QuestReward back.
 */
#include "client/net/controllers/QuestController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(QuestController, DoneParams) {
  type.Field("types", &QuestController::DoneParams::types);
}

VESTREL_NESTED_TYPE(QuestController, RewardParams) {
  type.Field("type", &QuestController::RewardParams::type);
}

// Only the member that QuestReward adds is listed here; the inherited ones belong to
// Vestrel::Common::Reward, which the record names as its base.
VESTREL_NESTED_TYPE(QuestController, QuestReward) {
  type.Field("rewardId", &QuestController::QuestReward::rewardId);
}

std::string QuestController::URL(std::string_view path) { return GroupUrl("Quest", path); }

engine::Routine QuestController::Done(std::vector<std::string> types, TextCallback callback,
                                      ErrorCallback errorHandler) {
  return Request::Post(URL("Done"), DoneParams{.types = std::move(types)}, std::move(callback),
                       std::move(errorHandler));
}

engine::Routine QuestController::Reward(std::string type, Callback<QuestReward> callback,
                                        ErrorCallback errorHandler) {
  return Request::Post<QuestReward>(URL("Reward"), RewardParams{.type = std::move(type)},
                                    std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
