#pragma once
// Game limits shared with the server.

#include <cstdint>

namespace VestrelServer::Common::Constants {

struct GameConstants {
  // Command power cap at level 1; the cap at level L is L + 99.
  static constexpr uint32_t BaseMaxCommandPower = 100;
  static constexpr uint32_t MaxArenaTicketCount = 10;
  // Upper limit of the chips one player holds.
  static constexpr uint32_t MaxChipCount = 999;
  // Level-table entry 50 minus 1, the EXP that keeps level 50: a server-side limit the client
  // does not apply.
  static constexpr uint32_t MaxExp = 411924;
};

}  // namespace VestrelServer::Common::Constants
