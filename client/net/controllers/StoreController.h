#pragma once
// StoreController: gacha pulls and the in-game-currency shop (POST).
// Paths below /api/Store/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Chip.h"
#include "client/net/models/Models.h"
#include "client/net/models/Possessions.h"

namespace Vestrel::Client::Controllers {

class StoreController {
 public:
  struct GachaMaidResult {
    VESTREL_RECORD(GachaMaidResult)

    std::vector<Models::Possessions::Item> items;
    std::vector<Models::Possessions::Maid> maids;
    std::vector<bool> types;  // not read by the client

    bool operator==(const GachaMaidResult&) const = default;
  };

  struct PickupMaidResult {
    VESTREL_RECORD(PickupMaidResult)

    std::vector<Models::Possessions::Item> items;
    std::vector<Models::Possessions::Maid> maids;
    std::vector<bool> types;

    bool operator==(const PickupMaidResult&) const = default;
  };

  struct PurchaseSilverItemParams {
    VESTREL_RECORD(PurchaseSilverItemParams)

    std::string purchaseType;  // the shop offer's purchase type

    bool operator==(const PurchaseSilverItemParams&) const = default;
  };

  struct PurchasePaidGarnetItemParams {
    VESTREL_RECORD(PurchasePaidGarnetItemParams)

    std::string purchaseType;

    bool operator==(const PurchasePaidGarnetItemParams&) const = default;
  };

  // Config::ServerUrl() + "/api/Store/" + path.
  static std::string URL(std::string_view path);

  // POST "GachaMaid" "{}" -> GachaMaidResult. What is pulled, and what it costs, the server decides
  // from the operation alone.
  static engine::Routine GachaMaid(Callback<GachaMaidResult> callback, ErrorCallback errorHandler);
  // POST "GachaMaid10" "{}" -> GachaMaidResult.
  static engine::Routine GachaMaid10(Callback<GachaMaidResult> callback,
                                     ErrorCallback errorHandler);
  // POST "PickupMaid" "{}" -> PickupMaidResult.
  static engine::Routine PickupMaid(Callback<PickupMaidResult> callback,
                                    ErrorCallback errorHandler);
  // POST "PickupMaid10" "{}" -> PickupMaidResult.
  static engine::Routine PickupMaid10(Callback<PickupMaidResult> callback,
                                      ErrorCallback errorHandler);
  // POST "GachaChip" "{}" -> list of Vestrel::Chip.
  static engine::Routine GachaChip(Callback<std::vector<Vestrel::Chip>> callback,
                                   ErrorCallback errorHandler);
  // POST "GachaChip10" "{}" -> list of Vestrel::Chip.
  static engine::Routine GachaChip10(Callback<std::vector<Vestrel::Chip>> callback,
                                     ErrorCallback errorHandler);
  // POST "PurchaseSilverItem" PurchaseSilverItemParams -> Possessions::Item. Replies with the item
  // granted (its count is the new total).
  static engine::Routine PurchaseSilverItem(std::string purchaseType,
                                            Callback<Models::Possessions::Item> callback,
                                            ErrorCallback errorHandler);
  // POST "PurchasePaidGarnetItem" PurchasePaidGarnetItemParams -> Possessions::Item.
  static engine::Routine PurchasePaidGarnetItem(std::string purchaseType,
                                                Callback<Models::Possessions::Item> callback,
                                                ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
