#pragma once
// ItemController: using items and opening packages (POST).
// Paths below /api/Item/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class ItemController {
 public:
  // The body of both Use and OpenPackage.
  struct UseParams {
    VESTREL_RECORD(UseParams)

    int64_t itemId = 0;
    uint32_t count = 0;

    bool operator==(const UseParams&) const = default;
  };

  struct OpenPackageReward : Vestrel::Common::Reward {
    VESTREL_RECORD_BASE(OpenPackageReward, Vestrel::Common::Reward)

    int64_t rewardId = 0;

    bool operator==(const OpenPackageReward&) const = default;
  };

  struct OpenPackageResult {
    VESTREL_RECORD(OpenPackageResult)

    std::vector<OpenPackageReward> rewards;

    bool operator==(const OpenPackageResult&) const = default;
  };

  // Config::ServerUrl() + "/api/Item/" + path.
  static std::string URL(std::string_view path);

  // POST "Use" UseParams -> text.
  static engine::Routine Use(int64_t itemId, uint32_t count, TextCallback callback,
                             ErrorCallback errorHandler);
  // POST "OpenPackage" UseParams -> OpenPackageResult.
  static engine::Routine OpenPackage(int64_t itemId, uint32_t count,
                                     Callback<OpenPackageResult> callback,
                                     ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
