#pragma once
// RovezodBehaviour: the first maid a player receives, a ranged shooter.
// - Passive (TrackTargetChange, from her set-up to her death): while she keeps one living target
//   her dexterity is multiplied by 1.1 + 0.01 × PL (truncated each time), at once and then once a
//   second, five times in all; losing or changing the target takes back exactly what those
//   multiplications added, so a dexterity change made meanwhile by something else stays.
// - Active (on a target): the "Skill" clip's three events each fire one pooled skill missile at
//   the target with trunc((0.6 + 0.04 × AL) × ATK) physical; the first gives no MP and comes with
//   the skill's base step, the second and third give MP as normal hits do.
// - Ultimate: one ultimate missile with the physical amount trunc(4 + 0.4 × UL) × ATK (a whole
//   multiple), splash radius 5.5 around the target, which the splash hits a second time; without
//   a target it explodes at the remembered target position.

#include <cstdint>

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class RovezodBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(RovezodBehaviour, MaidBehaviour)
 public:
  static constexpr float ULTIMATE_SPLASH_RADIUS = 5.5f;
  static constexpr int32_t DEX_INCREASE_COUNT = 5;

  engine::WaitForSeconds waitForASecond{1.0f};
  float passiveConst = 0;
  float activeConst = 0;
  BattleNumber ultimateConst = 0;
  int32_t currentTarget = 0;
  BattleNumber originalDex = 0;
  int32_t dexIncreaseCount = DEX_INCREASE_COUNT;
  // What the multiplications on the current target added to her dexterity.
  BattleNumber addedDex = 0;
  engine::WaitUntil waitUntilTargetNull{[this] { return HasTarget(); }};

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2();
  void OnAnimationSkill3() { OnAnimationSkill2(); }
  void OnAnimationUltimate() override;
  engine::Routine TrackTargetChange();

  // trunc(4 + 0.4 × UL) in single precision.
  static BattleNumber UltimateConstant(uint32_t ultimateLevel);

 private:
  void FireSkillShot(bool givesMP);
};

}  // namespace Vestrel
