/*
 * Spends items through two POST operations that send the same body to different paths. They part
 * at the reply: Use hands its callback plain text, while OpenPackage asks for an OpenPackageResult
 * holding the rewards.
 */
#include "client/net/controllers/ItemController.h"

namespace Vestrel::Client::Controllers {

// Both operations send this record, so a changed field name here alters both requests.
VESTREL_NESTED_TYPE(ItemController, UseParams) {
  type.Field("itemId", &ItemController::UseParams::itemId);
  type.Field("count", &ItemController::UseParams::count);
}

// Covers the derived part only; the base Reward is declared through VESTREL_RECORD_BASE.
VESTREL_NESTED_TYPE(ItemController, OpenPackageReward) {
  type.Field("rewardId", &ItemController::OpenPackageReward::rewardId);
}

VESTREL_NESTED_TYPE(ItemController, OpenPackageResult) {
  type.Field("rewards", &ItemController::OpenPackageResult::rewards);
}

std::string ItemController::URL(std::string_view path) { return GroupUrl("Item", path); }

engine::Routine ItemController::Use(int64_t itemId, uint32_t count, TextCallback callback,
                                    ErrorCallback errorHandler) {
  // The count goes out unchecked, so a zero is sent as zero.
  return Request::Post(URL("Use"), UseParams{.itemId = itemId, .count = count}, std::move(callback),
                       std::move(errorHandler));
}

engine::Routine ItemController::OpenPackage(int64_t itemId, uint32_t count,
                                            Callback<OpenPackageResult> callback,
                                            ErrorCallback errorHandler) {
  return Request::Post<OpenPackageResult>(URL("OpenPackage"),
                                          UseParams{.itemId = itemId, .count = count},
                                          std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
