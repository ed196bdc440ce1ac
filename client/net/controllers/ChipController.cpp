/*
 * Sends chip changes as PUT requests, each with a small registered record as its body. All four
 * operations answer with text, so no updated chip is decoded here; a caller that shows chips has
 * to refresh its own data after success.
 */
#include "client/net/controllers/ChipController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(ChipController, UpgradeStarParams) {
  type.Field("chipId", &ChipController::UpgradeStarParams::chipId);
  type.Field("materialChipIds", &ChipController::UpgradeStarParams::materialChipIds);
}

// Shared by Lock and Unlock. The record has no flag for the wanted state: the URL path alone
// carries it.
VESTREL_NESTED_TYPE(ChipController, LockParams) {
  type.Field("chipId", &ChipController::LockParams::chipId);
}

VESTREL_NESTED_TYPE(ChipController, DisassembleParams) {
  type.Field("chipIds", &ChipController::DisassembleParams::chipIds);
}

std::string ChipController::URL(std::string_view path) { return GroupUrl("Chip", path); }

// The chip to upgrade and the chips given as material travel in separate fields, so swapping them
// changes the meaning of the request.
engine::Routine ChipController::UpgradeStar(int64_t chipId, std::vector<int64_t> materialChipIds,
                                            TextCallback callback, ErrorCallback errorHandler) {
  return Request::Put(
      URL("UpgradeStar"),
      UpgradeStarParams{.chipId = chipId, .materialChipIds = std::move(materialChipIds)},
      std::move(callback), std::move(errorHandler));
}

engine::Routine ChipController::Lock(int64_t chipId, TextCallback callback,
                                     ErrorCallback errorHandler) {
  return Request::Put(URL("Lock"), LockParams{.chipId = chipId}, std::move(callback),
                      std::move(errorHandler));
}

engine::Routine ChipController::Unlock(int64_t chipId, TextCallback callback,
                                       ErrorCallback errorHandler) {
  return Request::Put(URL("Unlock"), LockParams{.chipId = chipId}, std::move(callback),
                      std::move(errorHandler));
}

// Takes a whole list, so several chips go in one request; an empty list is still sent.
engine::Routine ChipController::Disassemble(std::vector<int64_t> chipIds, TextCallback callback,
                                            ErrorCallback errorHandler) {
  return Request::Put(URL("Disassemble"), DisassembleParams{.chipIds = std::move(chipIds)},
                      std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
