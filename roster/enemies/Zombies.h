#pragma once
// The zombies: a due skill is held until HP < 0.4 × full HP (both in single precision, strictly
// below), tested once per frame; meanwhile the zombie fights on. Then the skill waits only for
// the "Attack" clip to end and for a living target (looked for every 0.1 s).
//
// | class              | start            | at the "Skill" clip's event                        |
// |--------------------|------------------|----------------------------------------------------|
// | ZombieE1Behaviour  | plain + a dash   | (the dash strikes: trunc(1.5 × ATK), one hit)      |
// |                    | at 100 u/s to 4  |                                                    |
// | ZombieR1Behaviour  | plain            | a runner (`zombieE1`) within ±4 on each axis, bound|
// |                    |                  | to the caller (it dies one frame after it)         |
// | ZombieS1Behaviour  | plain            | heals trunc(0.2 × full HP); defenses doubled for   |
// |                    |                  | good                                               |

#include <memory>

#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class ZombieBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(ZombieBehaviour, NurseWithSkillBehaviour)
 public:
  static constexpr float HOLD_SHARE = 0.4f;
  // fieldStat.hp < 0.4 × runtimeStat.hp in single precision.
  bool PostponeConditionHolds() const;
  engine::Routine WaitForPostponeCondition();
  engine::Routine WaitForSkillCondition() override;
  void OnActiveSkillSet() override;
};

class ZombieE1Behaviour : public ZombieBehaviour {
  VESTREL_OBJECT(ZombieE1Behaviour, ZombieBehaviour)
 public:
  static constexpr float DASH_SPEED = 100.0f;
  static constexpr float STRIKE_SQR_DISTANCE = 16.0f;
  static constexpr float STRIKE_FACTOR = 1.5f;
  engine::Routine ActiveSkill() override;
  engine::Routine GoImmediately();
};

class ZombieR1Behaviour : public ZombieBehaviour {
  VESTREL_OBJECT(ZombieR1Behaviour, ZombieBehaviour)
 public:
  static constexpr float SPREAD = 4.0f;
  TemplateRef zombieE1;
  std::unique_ptr<Summoner> summoner;
  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

class ZombieS1Behaviour : public ZombieBehaviour {
  VESTREL_OBJECT(ZombieS1Behaviour, ZombieBehaviour)
 public:
  static constexpr float HEAL_SHARE = 0.2f;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

}  // namespace Vestrel
