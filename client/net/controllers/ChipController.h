#pragma once
// ChipController: chip upgrade, lock, disassembly (all PUT).
// Paths below /api/Chip/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class ChipController {
 public:
  struct UpgradeStarParams {
    VESTREL_RECORD(UpgradeStarParams)

    int64_t chipId = 0;
    std::vector<int64_t> materialChipIds;  // chips consumed

    bool operator==(const UpgradeStarParams&) const = default;
  };

  // The body of both Lock and Unlock.
  struct LockParams {
    VESTREL_RECORD(LockParams)

    int64_t chipId = 0;

    bool operator==(const LockParams&) const = default;
  };

  struct DisassembleParams {
    VESTREL_RECORD(DisassembleParams)

    std::vector<int64_t> chipIds;

    bool operator==(const DisassembleParams&) const = default;
  };

  // Config::ServerUrl() + "/api/Chip/" + path.
  static std::string URL(std::string_view path);

  // PUT "UpgradeStar" UpgradeStarParams -> text.
  static engine::Routine UpgradeStar(int64_t chipId, std::vector<int64_t> materialChipIds,
                                     TextCallback callback, ErrorCallback errorHandler);
  // PUT "Lock" LockParams -> text.
  static engine::Routine Lock(int64_t chipId, TextCallback callback, ErrorCallback errorHandler);
  // PUT "Unlock" LockParams -> text.
  static engine::Routine Unlock(int64_t chipId, TextCallback callback, ErrorCallback errorHandler);
  // PUT "Disassemble" DisassembleParams -> text.
  static engine::Routine Disassemble(std::vector<int64_t> chipIds, TextCallback callback,
                                     ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
