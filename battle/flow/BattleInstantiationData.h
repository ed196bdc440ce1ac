#pragma once
// BattleInstantiationData: the battle set-up record on a unit's template, filled by the stage
// manager before the unit is created and read by the unit's set-up. Player maids carry the values
// of the player's maid record; maids among a wave's enemies the wave's level, no skin, skill
// levels 1 and no chips.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/models/Chip.h"
#include "engine/core/Behaviour.h"

namespace Vestrel {

class BattleInstantiationData : public engine::Behaviour {
  VESTREL_OBJECT(BattleInstantiationData, engine::Behaviour)
 public:
  // A skin name that means "no skin", besides the empty one.
  static constexpr const char* DEFAULT_SKIN = "default";

  uint32_t level = 1;
  std::string skinName;
  uint32_t passiveLevel = 1;
  uint32_t activeLevel = 1;
  uint32_t ultimateLevel = 1;
  std::vector<Chip> chips;

  bool WearsSkin() const { return !skinName.empty() && skinName != DEFAULT_SKIN; }
};

}  // namespace Vestrel
