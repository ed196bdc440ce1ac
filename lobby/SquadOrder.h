#pragma once
// The squad a lobby hands to its battle: the picked unit keys in the player's maid-list order,
// keys the player does not own left out.
#include <string>
#include <vector>

#include "client/state/MyMaids.h"
#include "data/definitions/Unit.h"

namespace Vestrel {

inline std::vector<std::string> SquadInMaidListOrder(const Client::MyMaids* maids,
                                                     const std::vector<std::string>& picked) {
  std::vector<std::string> squad;
  if (!maids) return squad;
  for (const Client::MaidInstantiationData& maid : maids->TotalPlayerMaids) {
    const Unit* unit = maid.unit.Get();
    if (!unit) continue;
    for (const std::string& key : picked)
      if (key == unit->unitKey) squad.push_back(key);
  }
  return squad;
}

}  // namespace Vestrel
