#pragma once
// LastDeploymentPositions: where the maids of the last story or arena squad stood, one x and y
// pair per deployment slot. A new record is all zeros.

#include <array>

namespace Vestrel::Client {

struct LastDeploymentPositions {
  static constexpr int SLOT_COUNT = 5;
  // Row i holds the x and the y of deployment slot i.
  std::array<std::array<float, 2>, SLOT_COUNT> positions{};

  bool operator==(const LastDeploymentPositions&) const = default;
};

}  // namespace Vestrel::Client
