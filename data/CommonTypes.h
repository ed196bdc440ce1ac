#pragma once
// Enumerations shared by the data definitions, the static-data records and the server. Their values
// travel in JSON as numbers, so the numbers below are part of the data format.

#include <cstdint>

namespace Vestrel::Common {

enum class Species : int32_t { maid = 0, nurse = 1 /* the enemies */ };

enum class Attacktype : int32_t { Melee = 0, Ranged = 1, HitScan = 2 };

enum class ActiveSkillType : int32_t { none = 0, single = 1, multiple = 2 };

enum class JobEnum : int32_t { defender = 0, fighter = 1, sniper = 2, caster = 3, none = 4 };

// The outcome of one hit.
enum class Hit : int32_t { hit = 0, kill = 1, miss = 2 };

}  // namespace Vestrel::Common
