#pragma once
// What a battle unit is doing, and how target searches treat it. Values are part of the log and
// data formats: keep the numbers.

#include <cstdint>

namespace Vestrel::Common {

enum class EState : int32_t {
  idle = 0,
  run = 1,
  normalAttack = 2,
  waitingForNormalAttackCooldown = 3,
  skill = 4,
  skillSet = 5,
  skillUsed = 6,
  waitingForTarget = 7,
  dead = 8,
  fight = 9,
  ultimate = 10,  // cannot be attacked, ignores crowd control
  ultimateSet = 11,
  ultimateUsed = 12,
};

// `cloacked` is spelled as the data has it.
enum class Targetability : int32_t { normal = 0, aggro = 1, cloacked = 2, neverTargeted = 3 };

}  // namespace Vestrel::Common
