#pragma once
// Flamberge, Liber and Machina: physical and magic damage in straight lines and areas.
// - FlambergeBehaviour: a critical normal hit (melee or hit-scan) multiplies both parts by
//   1.3 + 0.03 × PL before the critical doubling; MP once when any hit of the attack landed.
//   Active (walk first): every enemy within 4 of the target takes trunc((1 + 0.2 × AL) × ATK) and
//   the same share of MATK, never critical, no MP. Ultimate: a piercing bolt with
//   trunc((2 + 0.2 × UL) × ATK / MATK) whose every entry into a unit hits as magic with
//   trunc(passive × its attack amount) and her critical roll.
// - LiberBehaviour: her own BigLibrary; active (on a target) a piercing magic bolt of
//   trunc((1.5 + 0.15 × AL) × MATK); ultimate true damage to every enemy on the field of the
//   victim's own MATK + trunc((0.5 + 0.05 × UL) × her MATK).
// - MachinaBehaviour (Maetel's clips): targets the farthest enemy; each normal attack is followed
//   by a thin magic beam of trunc((0.5 + 0.05 × PL) × ATK) through every enemy on its line; her
//   skill (at once) fires her ten missiles, element i rising h × (i + 1) (below for odd i), each
//   at its own random enemy with trunc((0.5 + 0.05 × AL) × ATK) as magic; her ultimate drops the
//   PortableDeconstructor zone on her target.

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class BigLibrary;

class FlambergeUltimateMissileBehaviour : public PenetrationMissileBehaviour {
  VESTREL_OBJECT(FlambergeUltimateMissileBehaviour, PenetrationMissileBehaviour)
 public:
  float passiveConst = 1;

  using PenetrationMissileBehaviour::Fire;
  engine::Routine Fire(AttackingUnitBehaviour* _shooter, engine::Vector2 direction,
                       BattleNumber _attackPower, BattleNumber _magicAttackPower) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class FlambergeBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(FlambergeBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_RADIUS = 4.0f;
  float passiveConst = 0;
  float activeConst = 0;
  float ultimateConst = 0;

  void Awake() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  void UltimateShoot();
  static float PassiveConstant(uint32_t passiveLevel);
};

class LiberBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(LiberBehaviour, MaidBehaviour)
 public:
  static constexpr float ULTIMATE_RADIUS = 500.0f;
  float activeConst = 0;
  float ultimateConst = 0;
  std::shared_ptr<BigLibrary> bigLibrary;

  LiberBehaviour();
  ~LiberBehaviour() override;
  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  // The ultimate's true damage on a victim with magic attack power `victimMagic`.
  BattleNumber UltimateDamage(BattleNumber victimMagic) const;
};

class MachinaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(MachinaBehaviour, MaidBehaviour)
 public:
  static constexpr int32_t SKILL_MISSILE_COUNT = 10;
  static constexpr float BEAM_SIZE = 0.1f;
  static constexpr float BEAM_DISTANCE = 100.0f;

  TemplateRef skillMissile;
  TemplateRef portableDeconstructor;
  std::vector<engine::Ref<engine::GameObject>> skillMissiles;
  std::vector<UnitBehaviour*> targetSide;
  float passiveConst = 0;
  float activeConst = 0;
  // The arc height of the missile template (h).
  float baseHeight = 0;

  UnitBehaviour* Target() const { return target.Get(); }
  void Awake() override;
  void OnAnimationAttack() override;
  engine::Routine ActiveSkill() override;
  UnitBehaviour* FindTarget() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
