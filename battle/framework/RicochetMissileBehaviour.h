#pragma once
// RicochetMissileBehaviour: a projectile that hops over a list of units, one base arc per hop,
// attacking each (with the shooter's splash around it). A list of two or more shorter than the
// maximum is filled by cycling (A, B with a maximum of 4 hops A, B, A, B); hops whose unit died
// (or is gone) are dropped. The shooter is told of a landed hit once per fire. It stays shown over
// all its hops and hides itself at the end, with a random clip of `hitAudioClips`.

#include <cstdint>
#include <vector>

#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class RicochetMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(RicochetMissileBehaviour, MissileBehaviour)
 public:
  std::vector<engine::Ref<UnitBehaviour>> targets;
  bool mpUpdated = false;
  std::vector<AudioClipRef> hitAudioClips;

  engine::Routine FireRico(AttackingUnitBehaviour* shooter,
                           const std::vector<UnitBehaviour*>& _targets, int32_t MAX_BOUNCE_COUNT,
                           BattleNumber attackPower, BattleNumber magicAttackPower);
  // Appends entries n .. max − 1, entry k a copy of entry (k − n) mod n, for 1 < n < max.
  static void FillTargets(std::vector<engine::Ref<UnitBehaviour>>& targets,
                          int32_t& MAX_BOUNCE_COUNT);

 private:
  static engine::Routine Fly(engine::Ref<RicochetMissileBehaviour> self,
                             engine::Ref<AttackingUnitBehaviour> shooter, BattleNumber attackPower,
                             BattleNumber magicAttackPower, uint64_t token);
  void PlayRandomHitClip();
};

}  // namespace Vestrel
