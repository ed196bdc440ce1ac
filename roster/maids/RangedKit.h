#pragma once
// RangedKit: what the ranged and missile maids share beyond MaidKit.
// - another maid's animation controller put on a unit after its set-up;
// - the opposite side's units within the unit's attack range, in list order, at most N;
// - a random unit of the opposite side after the roster's exclusions and its aggro rule, drawn
//   from the process-wide random source (each call its own draw, also many in one frame);
// - a sound source routed to the mixer group "Sound Effects";
// - the agility of a unit lowered by trunc(k × agility) while one hit is judged, then given back.

#include <cstddef>
#include <vector>

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/audio/AudioSource.h"

namespace Vestrel {

class RangedKit {
 public:
  // Replaces the unit's animation controller by the one at `path`; false (reported) without it.
  static bool UseController(UnitBehaviour& unit, const char* path);
  // The opposite side's units whose squared distance from the unit is at most the square of its
  // current attack range, in the roster's order, the first `most` of them.
  static std::vector<UnitBehaviour*> UnitsInRange(const UnitBehaviour& unit, size_t most);
  // A random target of the opposite side (cloaked and never-targeted units left out, towers
  // included, the first aggro unit winning); null when there is none.
  static UnitBehaviour* RandomTarget(UnitBehaviour& unit);
  static void RouteToSoundEffects(engine::AudioSource& source);
  // `hit` runs while the victim's agility is lowered by trunc(k × agility); the saved agility is
  // given back afterwards (when the victim still exists).
  template <typename Hit>
  static bool WithAgilityCut(UnitBehaviour& victim, float k, Hit hit) {
    engine::Ref<UnitBehaviour> held(&victim);
    const BattleNumber saved = victim.fieldStat.agility;
    victim.fieldStat.agility = AddBattleNumbers(saved, -AgilityCut(k, saved));
    const bool landed = hit();
    if (UnitBehaviour* still = held.Get()) still->fieldStat.agility = saved;
    return landed;
  }
  static BattleNumber AgilityCut(float k, BattleNumber agility);
};

}  // namespace Vestrel
