/*
 * Lists the mailbox and claims the rewards of one mail. Box takes no arguments and asks for all
 * mails in one list; Reward then posts a single mailId and gets back the rewards taken.
 */
#include "client/net/controllers/MailController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(MailController, RewardParams) {
  type.Field("mailId", &MailController::RewardParams::mailId);
}

// The base Reward is not repeated; this adds the id alone.
VESTREL_NESTED_TYPE(MailController, TakenMailReward) {
  type.Field("rewardId", &MailController::TakenMailReward::rewardId);
}

VESTREL_NESTED_TYPE(MailController, RewardMailResult) {
  type.Field("rewards", &MailController::RewardMailResult::rewards);
}

std::string MailController::URL(std::string_view path) { return GroupUrl("Mail", path); }

engine::Routine MailController::Box(Callback<std::vector<Models::Mail>> callback,
                                    ErrorCallback errorHandler) {
  return Request::Get<std::vector<Models::Mail>>(URL("Box"), std::move(callback),
                                                 std::move(errorHandler));
}

engine::Routine MailController::Reward(int64_t mailId, Callback<RewardMailResult> callback,
                                       ErrorCallback errorHandler) {
  // One mail is claimed per request, so claiming several takes one call for each.
  return Request::Post<RewardMailResult>(URL("Reward"), RewardParams{.mailId = mailId},
                                         std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
