#pragma once
// The bosses' own buffs and zones.
//
// | kind                   | change / tick                                   | end |
// |------------------------|-------------------------------------------------|----------------------|
// | ToxicMaterialInjection | a hit of trunc(0.5 × the caster's ATK) at once  | after 9 s (9 hits),
// | |                        | and after every further second, no critical     | or the caster's
// death| | N2Buff                 | defense + the holder's defense (doubled)        | holder 2 or
// more     | |                        |                                                 | from the
// caster      | | N3Debuff               | defense − trunc(0.3 × defense)                  | the
// caster's or the  | |                        |                                                 |
// holder's death       | | N6Debuff               | attack and magic attack − trunc(0.9 × each) | 4
// s, or the caster's | |                        |                                                 |
// death                |
//
// Every kind also ends at its caster's death. ATK and MATK are the caster's field numbers read at
// each tick; products in single precision unless marked, truncated toward zero.
//
// Zones (the caster's enemies inside, no critical roll):
// - N1Skill4: one physical hit of trunc(10 × the caster's ATK, fixed at set-up) at its first tick,
//   then it switches its trigger and itself off for good;
// - PoisonBottle: a magic hit of trunc(0.3 × MATK, 64-bit floats) each tick;
// - CorrosiveGas: the same with 0.1.

#include <memory>

#include "battle/framework/AOEBehaviour.h"
#include "data/BattleNumber.h"
#include "engine/core/Routine.h"
#include "roster/effects/SkillBuff.h"

namespace Vestrel {

class ToxicMaterialInjection : public BuffKind<ToxicMaterialInjection> {
 public:
  static constexpr float DURATION = 9.0f;
  static constexpr float SHARE = 0.5f;
  explicit ToxicMaterialInjection(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override;
  void OnCasterDead() override;

  float duration = DURATION;
  bool casterDead = false;
  engine::WaitForSeconds waitForASecond{1.0f};

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class N2Buff : public BuffKind<N2Buff> {
 public:
  static constexpr float sqrRadius = 4.0f;
  explicit N2Buff(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override;

  BattleNumber defDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class N3Debuff : public BuffKind<N3Debuff> {
 public:
  static constexpr float CUT = 0.3f;
  explicit N3Debuff(engine::Ref<UnitBehaviour> caster);

  BattleNumber decrement = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class N6Debuff : public BuffKind<N6Debuff> {
 public:
  static constexpr float DURATION = 4.0f;
  static constexpr float CUT = 0.9f;
  explicit N6Debuff(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }

  BattleNumber atkPowerDecrement = 0;
  BattleNumber magicAtkPowerDecrement = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class N1Skill4 : public AOEBehaviour {
  VESTREL_OBJECT(N1Skill4, AOEBehaviour)
 public:
  static constexpr float FACTOR = 10.0f;
  BattleNumber attackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class PoisonBottle : public AOEBehaviour {
  VESTREL_OBJECT(PoisonBottle, AOEBehaviour)
 public:
  static constexpr double SHARE = 0.3;
  void Effect() override;
};

class CorrosiveGas : public AOEBehaviour {
  VESTREL_OBJECT(CorrosiveGas, AOEBehaviour)
 public:
  static constexpr double SHARE = 0.1;
  void Effect() override;
};

}  // namespace Vestrel
