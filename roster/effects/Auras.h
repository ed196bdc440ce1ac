#pragma once
// The passive auras: buff kinds a maid gives from her creation, to herself, to her own side or to
// the other side (Party::RegisterBuff, which also reaches units that join later), with no end of
// their own: each ends at its holder's death, and the ones marked so at their caster's death (a
// copy made after that death stays until its holder dies). Their exit routine waits one frame.
// k = a + b × the caster's passive level, in 32-bit floats.
//
// | kind                     | k            | change                                        |
// |--------------------------|--------------|-----------------------------------------------|
// | BabyIsSleeping           | 0.1 + 0.01 L | speed − k × speed, normal cooldown + k × it   |
// | BigLibrary               | 0.4 + 0.04 L | magic defense + k × magic attack power        |
// | BoostLifePower           | 0.1 + 0.01 L | full HP + k × full HP (64-bit float, applied) |
// | FairFight                | (1 + 0.1 L) × caster's level | magic defense + k × it        |
// | FrostAura (caster death) | 0.1 + 0.02 L | agility − k × agility                         |
// | HawkRecon                | 0.3 + 0.02 L | range + k × range; a melee holder: ends at once|
// | HeadWind                 | 0.2 + 0.02 L | ranged holders only (else ends at once): range |
// |                          |              | and dexterity − k × each                      |
// | KotlinOverflow           | 0.2 + 0.02 L (applied) | magic defense − k × it              |
// | Placebo (caster death)   | 0.1 + 0.01 L | speed + k × speed, "ChangeAttackSpeed k",     |
// |                          |              | normal cooldown − k × it                      |
// | SyntheticMaterialCostume | 0.1 + 0.02 L | "Debuff" visual; melee holders: attack − k × it|
// |   (caster death)         |              |                                               |
// | WhiteNoise               | 0.05 + 0.01 L| defense and magic defense − k × each          |

#include <memory>

#include "roster/effects/SkillBuff.h"

namespace Vestrel {

// An aura: one frame, then it waits for an outside end.
class AuraBuff : public SkillBuff {
 public:
  using SkillBuff::SkillBuff;
  engine::Routine ExitConditionChecker() override;
};

class BabyIsSleeping : public BuffKind<BabyIsSleeping, AuraBuff> {
 public:
  explicit BabyIsSleeping(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  float speedDiff = 0;
  float baseNormalAttackCooldownDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class BigLibrary : public BuffKind<BigLibrary, AuraBuff> {
 public:
  explicit BigLibrary(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  BattleNumber increment = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class BoostLifePower : public BuffKind<BoostLifePower, AuraBuff> {
 public:
  explicit BoostLifePower(engine::Ref<UnitBehaviour> caster);
  double passiveConst = 0;  // read when applied
  BattleNumber maxHPdiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class FairFight : public BuffKind<FairFight, AuraBuff> {
 public:
  explicit FairFight(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  BattleNumber increment = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class FrostAura : public BuffKind<FrostAura, AuraBuff> {
 public:
  explicit FrostAura(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  BattleNumber agilityDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class HawkRecon : public BuffKind<HawkRecon, AuraBuff> {
 public:
  explicit HawkRecon(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  float increment = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class HeadWind : public BuffKind<HeadWind, AuraBuff> {
 public:
  explicit HeadWind(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  float attackRangeDeduction = 0;
  BattleNumber dexterityDeduction = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class KotlinOverflow : public BuffKind<KotlinOverflow, AuraBuff> {
 public:
  explicit KotlinOverflow(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;  // read when applied
  BattleNumber magicDefDecrement = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class Placebo : public BuffKind<Placebo, AuraBuff> {
 public:
  explicit Placebo(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  float speedDiff = 0;
  float baseNormalAttackCooldownDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class SyntheticMaterialCostume : public BuffKind<SyntheticMaterialCostume, AuraBuff> {
 public:
  explicit SyntheticMaterialCostume(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  bool attachedUnitIsMelee = false;
  BattleNumber attackPowerDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class WhiteNoise : public BuffKind<WhiteNoise, AuraBuff> {
 public:
  explicit WhiteNoise(engine::Ref<UnitBehaviour> caster);
  float passiveConst = 0;
  BattleNumber deductionDefense = 0;
  BattleNumber deductionMagicDefense = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

}  // namespace Vestrel
