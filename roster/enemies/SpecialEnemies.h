#pragma once
// The special enemies: a skill of more than one blow, on the skill pattern of EnemySkillPattern.h.
//
// | class               | start           | at the "Skill" clip's event                         |
// |---------------------|-----------------|-----------------------------------------------------|
// | BombNurseBehaviour  | walk-first,     | self-destruct: skill sound, HP to 0, "SelfDestruct",|
// |                     | re-targeting    | the death check, body hidden, blast visual (no end) |
// | U3Behaviour         | (the bomber's)  | Explode(ATK, 0, 3) first                            |
// | U4Behaviour         | (the bomber's)  | Explode(0, MATK, 3) first                           |
// | Shield3Behaviour    | walk-first,     | defense doubled for 2 s (the fight goes on)         |
// |                     | re-targeting    |                                                     |
// | NunBehaviour        | plain           | heals the unit of her side missing the most HP      |
// |                     |                 | (else herself) by trunc(k × MATK); k from 5 falls by|
// |                     |                 | 0.9 while above 0.5                                 |
// | DoctorBehaviour     | plain           | a DoctorDebuff on its (found) target                |
// | StingerE1Behaviour  | plain           | (ATK, 0) to every opponent within attackRange;      |
// |                     |                 | thorns (ATK, 0) to a living melee attacker first    |
// | StingerU1Behaviour  | plain           | the same with (0, MATK)                             |
//
// The bombers look for targets by the self-destruct criterion (the aggro unit, else the nearest).
// The guard takes back exactly what its doubling added, so a defense change made by others in
// its 2 s stays in force.

#include <vector>

#include "battle/framework/NurseWithSkillBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class BombNurseBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(BombNurseBehaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  UnitBehaviour* FindTarget() override;
  void OnAnimationSkill() override;
  // Every opponent within `explosionRadius` gets the hit, with a critical roll each.
  void Explode(BattleNumber attackPower, BattleNumber magicAttackPower, float explosionRadius);
};

class U3Behaviour : public BombNurseBehaviour {
  VESTREL_OBJECT(U3Behaviour, BombNurseBehaviour)
 public:
  static constexpr float EXPLOSION_RADIUS = 3.0f;
  void OnAnimationSkill() override;
};

class U4Behaviour : public BombNurseBehaviour {
  VESTREL_OBJECT(U4Behaviour, BombNurseBehaviour)
 public:
  static constexpr float EXPLOSION_RADIUS = 3.0f;
  void OnAnimationSkill() override;
};

class Shield3Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(Shield3Behaviour, NurseWithSkillBehaviour)
 public:
  engine::WaitForSeconds skillEffectDuration{2.0f};
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine DoubleDefense();
};

class NunBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(NunBehaviour, NurseWithSkillBehaviour)
 public:
  static constexpr float FIRST_COEFFICIENT = 5.0f;
  static constexpr float COEFFICIENT_STEP = 0.9f;
  static constexpr float LOWEST_FALLING_COEFFICIENT = 0.5f;
  float activeCoefficient = FIRST_COEFFICIENT;
  void Awake() override;
  void OnAnimationAttack() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  // The unit of the nun's side missing the most HP (the earlier on a tie), else the nun.
  UnitBehaviour* Patient();
};

class DoctorBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(DoctorBehaviour, NurseWithSkillBehaviour)
 public:
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

// The stingers' shared behaviour: thorns against melee attackers and the circle blow.
class StingerBehaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(StingerBehaviour, NurseWithSkillBehaviour)
 public:
  std::vector<AudioClipRef> skillAudios;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;

 protected:
  // The (attack, magic) of the thorns and of the circle blow.
  virtual BattleNumber StingAttack() const = 0;
  virtual BattleNumber StingMagic() const = 0;

 private:
  void Thorns(UnitBehaviour* attacker);
  std::vector<UnitBehaviour*> circle_;
};

class StingerE1Behaviour : public StingerBehaviour {
  VESTREL_OBJECT(StingerE1Behaviour, StingerBehaviour)
 protected:
  BattleNumber StingAttack() const override { return fieldStat.attackPower; }
  BattleNumber StingMagic() const override { return 0; }
};

class StingerU1Behaviour : public StingerBehaviour {
  VESTREL_OBJECT(StingerU1Behaviour, StingerBehaviour)
 protected:
  BattleNumber StingAttack() const override { return 0; }
  BattleNumber StingMagic() const override { return fieldStat.magicAttackPower; }
};

}  // namespace Vestrel
