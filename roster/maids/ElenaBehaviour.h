#pragma once
// Elena: a melee maid who strikes twice.
// - Passive: her "Attack" clip raises a second hit event, a normal hit of trunc((1.5 + 0.05 × PL)
//   × ATK) and trunc(… × MATK) (with her splash when she has one).
// - Active (no clip): for 4 + 0.4 × AL s of scaled time attacks of ranged attackers (their
//   missiles included) on her do 0; melee and hit-scan attackers hit as usual.
// - Ultimate: "ChangeAttackSpeed 0.25"; her normal-attack cooldown × 0.25 and her dexterity
//   + (500 + 50 × UL) for her next five normal hits (a new ultimate meanwhile starts the count
//   again without raising them twice). At the fifth hit the cooldown is × 4 and exactly the
//   dexterity she added is taken back (changes of others meanwhile stay).

#include <cstdint>

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class ElenaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(ElenaBehaviour, MaidBehaviour)
 public:
  static constexpr int ULTIMATE_ATTACKS = 5;

  float passiveConst = 0;
  float activeConst = 0;
  int64_t ultimateConst = 0;
  int64_t backupDex = 0;
  bool skillOn = false;
  bool ultimateOn = false;
  int attackCount = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void OnAnimationAttack() override;
  void OnAnimationAttack2();
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine BounceOff();

 private:
  bool Blocks(const UnitBehaviour* attacker) const;
};

}  // namespace Vestrel
