/*
 * Builds the requests for pulling maids and chips and for buying shop items. The six pull methods
 * send an empty body, so the path alone tells the server which pull is meant, while the two
 * purchase methods send a record holding a purchase type. Replies arrive as a result record for
 * maid pulls, a plain list for chip pulls and one item for a purchase.
 */
#include "client/net/controllers/StoreController.h"

namespace Vestrel::Client::Controllers {

// This table serves both GachaMaid and GachaMaid10, so a changed key affects the single and the 10
// variant alike.
VESTREL_NESTED_TYPE(StoreController, GachaMaidResult) {
  type.Field("items", &StoreController::GachaMaidResult::items);
  type.Field("maids", &StoreController::GachaMaidResult::maids);
  type.Field("types", &StoreController::GachaMaidResult::types);
}

// PickupMaidResult has the same three keys as GachaMaidResult but is a separate type with its own
// table, so a field added to one must be added to the other by hand if both replies carry it.
VESTREL_NESTED_TYPE(StoreController, PickupMaidResult) {
  type.Field("items", &StoreController::PickupMaidResult::items);
  type.Field("maids", &StoreController::PickupMaidResult::maids);
  type.Field("types", &StoreController::PickupMaidResult::types);
}

VESTREL_NESTED_TYPE(StoreController, PurchaseSilverItemParams) {
  type.Field("purchaseType", &StoreController::PurchaseSilverItemParams::purchaseType);
}

VESTREL_NESTED_TYPE(StoreController, PurchasePaidGarnetItemParams) {
  type.Field("purchaseType", &StoreController::PurchasePaidGarnetItemParams::purchaseType);
}

std::string StoreController::URL(std::string_view path) { return GroupUrl("Store", path); }

engine::Routine StoreController::GachaMaid(Callback<GachaMaidResult> callback,
                                           ErrorCallback errorHandler) {
  return Request::Post<GachaMaidResult>(URL("GachaMaid"), Request::Body(), std::move(callback),
                                        std::move(errorHandler));
}

engine::Routine StoreController::GachaMaid10(Callback<GachaMaidResult> callback,
                                             ErrorCallback errorHandler) {
  // Only the path differs from GachaMaid. The result holds vectors, so the same type fits a reply
  // of any length.
  return Request::Post<GachaMaidResult>(URL("GachaMaid10"), Request::Body(), std::move(callback),
                                        std::move(errorHandler));
}

engine::Routine StoreController::PickupMaid(Callback<PickupMaidResult> callback,
                                            ErrorCallback errorHandler) {
  return Request::Post<PickupMaidResult>(URL("PickupMaid"), Request::Body(), std::move(callback),
                                         std::move(errorHandler));
}

engine::Routine StoreController::PickupMaid10(Callback<PickupMaidResult> callback,
                                              ErrorCallback errorHandler) {
  return Request::Post<PickupMaidResult>(URL("PickupMaid10"), Request::Body(), std::move(callback),
                                         std::move(errorHandler));
}

engine::Routine StoreController::GachaChip(Callback<std::vector<Vestrel::Chip>> callback,
                                           ErrorCallback errorHandler) {
  // The reply is read straight into a list with no wrapping record, so no table is needed for it
  // here.
  return Request::Post<std::vector<Vestrel::Chip>>(URL("GachaChip"), Request::Body(),
                                                   std::move(callback), std::move(errorHandler));
}

engine::Routine StoreController::GachaChip10(Callback<std::vector<Vestrel::Chip>> callback,
                                             ErrorCallback errorHandler) {
  return Request::Post<std::vector<Vestrel::Chip>>(URL("GachaChip10"), Request::Body(),
                                                   std::move(callback), std::move(errorHandler));
}

engine::Routine StoreController::PurchaseSilverItem(std::string purchaseType,
                                                    Callback<Models::Possessions::Item> callback,
                                                    ErrorCallback errorHandler) {
  // The purchase type is moved into the record as it came, with no check for an empty or unknown
  // value on this side.
  return Request::Post<Models::Possessions::Item>(
      URL("PurchaseSilverItem"), PurchaseSilverItemParams{.purchaseType = std::move(purchaseType)},
      std::move(callback), std::move(errorHandler));
}

engine::Routine StoreController::PurchasePaidGarnetItem(
    std::string purchaseType, Callback<Models::Possessions::Item> callback,
    ErrorCallback errorHandler) {
  // This has the same shape as PurchaseSilverItem, but the record type and the path are its own,
  // and the two must be changed together if both purchases gain a field.
  return Request::Post<Models::Possessions::Item>(
      URL("PurchasePaidGarnetItem"),
      PurchasePaidGarnetItemParams{.purchaseType = std::move(purchaseType)}, std::move(callback),
      std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
