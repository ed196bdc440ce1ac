#pragma once
// The striker enemies: regular enemies whose skill is one strong blow, one projectile, a dash or a
// jump (the skill pattern of EnemySkillPattern.h). Their templates name them as the unit's class.
//
// | class              | start      | at the "Skill" clip's event                               |
// |--------------------|------------|-----------------------------------------------------------|
// | E2Behaviour        | walk-first | Smash: 2 × ATK                                            |
// | Shield2Behaviour   | walk-first | Smash                                                     |
// | Ranger2Behaviour   | walk-first | ShootSmash: the skill missile with 2 × ATK                |
// | U2Behaviour        | walk-first | its ShootSmash: the skill missile with magic 2 × MATK     |
// | NFighter2Behaviour | plain      | a random target of the player's side, dashed at           |
// |                    |            | (Soonbo, 100 u/s) and hit with trunc(1.5 × ATK)           |
// | AngelSEBehaviour   | plain      | the dash; the angel hit rate                              |
// | AngelRUBehaviour   | plain      | a jump to a random point within 4 on each axis and a      |
// |                    |            | second in which hits deal 0; the angel hit rate           |
// | NSniper1Behaviour  | plain      | an area missile at a random unit of the player's side     |
//
// AngelRU's jump draws its point at most MAX_JUMP_DRAWS times; with no point of the battleground
// among them it stays where it is. True damage reaches it while it is invincible.

#include "battle/framework/NurseWithSkillBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class E2Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(E2Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

class Shield2Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(Shield2Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

class Ranger2Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(Ranger2Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

class U2Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(U2Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void ShootSmash() override;
};

// The dash strike of NFighter2 and AngelSE.
class DashStriker {
 public:
  static constexpr float DASH_SPEED = 100.0f;
  static constexpr float DASH_FACTOR = 1.5f;
  // Picks a random target, starts the dash and shows the skill effects.
  static void DashStrike(NurseWithSkillBehaviour& unit);
  static engine::Routine Soonbo(NurseWithSkillBehaviour& unit);
};

class NFighter2Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(NFighter2Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine Soonbo() { return DashStriker::Soonbo(*this); }
};

class AngelSEBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(AngelSEBehaviour, NurseWithSkillBehaviour)
 public:
  float HitRate(UnitBehaviour* attacker) override { return AngelHitRate(attacker); }
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine Soonbo() { return DashStriker::Soonbo(*this); }
};

class AngelRUBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(AngelRUBehaviour, NurseWithSkillBehaviour)
 public:
  static constexpr float SKILL_RADIUS = 4.0f;
  static constexpr int MAX_JUMP_DRAWS = 64;
  static constexpr float JUMP_SPEED = 100.0f;
  static constexpr float ARRIVAL_SQR_DISTANCE = 0.5f;

  bool isInvincible = false;
  engine::WaitForSeconds waitForASecond{1.0f};

  float HitRate(UnitBehaviour* attacker) override { return AngelHitRate(attacker); }
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine MoveToRandomPosition();
  engine::Routine BeInvincible();
};

class NSniper1Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(NSniper1Behaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

}  // namespace Vestrel
