#pragma once
// Acrobat, with boomerangs and a wheel of two blades; she moves with Nero's clips.
// - Passive (camouflage): a landed hit on her (either form) or any true damage cloaks her for 2 s
//   (the opposite side retargets at the start and the end, her figure tinted meanwhile) when the
//   camouflage is ready; the cooldown of 8 − 0.4 × PL seconds counts from the cloak's start. A
//   dodged hit does nothing.
// - Active (walk into range first): three boomerangs toward 1 below, at and 1 above the aim,
//   each with trunc((1 + 0.1 × AL) × ATK) physical.
// - Ultimate: the next wheel of her ultimate pool at her position plus the missile offset, its two
//   blades armed with trunc((0.5 + 0.05 × UL) × ATK); the wheel turns on its own routine for 5 s,
//   also after her death.
// - BoomerangBehaviour: a piercing missile that flies out until `maxDistanceSquare` from its start,
//   then back to where its thrower stood at that moment; one hit per unit on each leg, no MP, no
//   end when it leaves the view. The outward flight is the thrower's routine (her death ends it:
//   hit effect, hidden); the return is the boomerang's own and outlives her.
// - AcrobatUltimateMissileBehaviour: a blade; cuts each living unit of the other side inside the
//   battleground once per use and ends the opposite side's missiles it touches (never its own
//   side's: a friendly volley passes through the wheel).
// - AcrobatUltimateRotation: the wheel's routine: 50 degrees a second about the depth axis, then
//   its blades end with their hit effect.

#include <memory>
#include <optional>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class BoomerangBehaviour : public PenetrationMissileBehaviour {
  VESTREL_OBJECT(BoomerangBehaviour, PenetrationMissileBehaviour)
 public:
  float maxDistanceSquare = 25;
  engine::Vector3 originalPosition;

  engine::Routine FireBoomerang(AttackingUnitBehaviour* _shooter, engine::Vector2 direction,
                                BattleNumber _attackPower, BattleNumber _magicAttackPower);
  engine::Routine BackToShooter();
  void OnBecameInvisible() override {}
  // Whether it is on its way back.
  bool returning() const { return returning_; }

 private:
  static engine::Routine Out(engine::Ref<BoomerangBehaviour> self, engine::Vector2 direction,
                             uint64_t token);
  void OnThrowerDead();
  bool returning_ = false;
  bool outward_ = false;
  engine::Ref<engine::Transform> home_;
};

class AcrobatUltimateMissileBehaviour : public PenetrationMissileBehaviour {
  VESTREL_OBJECT(AcrobatUltimateMissileBehaviour, PenetrationMissileBehaviour)
 public:
  std::vector<engine::Ref<MissileBehaviour>> alreadyHitMissiles;

  void Initialize(AttackingUnitBehaviour* _shooter, BattleNumber _attackPower,
                  BattleNumber _magicAttackPower);
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class AcrobatUltimateRotation : public engine::Behaviour {
  VESTREL_OBJECT(AcrobatUltimateRotation, engine::Behaviour)
 public:
  static constexpr float ULTIMATE_DURATION = 5.0f;
  static constexpr float DEGREES_PER_SECOND = 50.0f;
  std::vector<engine::Ref<AcrobatUltimateMissileBehaviour>> acrobatUltimateMissileBehaviours;

  void Awake() override;
  engine::Routine RotateAndFinish();
  // Keeps the wheel out of its owner's object while it turns (so her death leaves it turning),
  // and takes it back under `owner` at the end.
  void Release(UnitBehaviour& owner);

 private:
  engine::Ref<engine::Transform> home_;
};

class AcrobatBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(AcrobatBehaviour, MaidBehaviour)
 public:
  static constexpr const char* colorProperty = "_Color";
  static constexpr const char* blackTintProperty = "_Black";
  static constexpr int32_t SAWTOOTH_COUNT = 2;

  engine::WaitForSeconds waitforCamouflageSeconds{2.0f};
  engine::MaterialPropertyBlock block;
  engine::Color tintColor;
  engine::Color blackColor;
  bool camouflageReady = true;
  std::optional<engine::WaitForSeconds> camouflageCooldown;
  float activeConst = 0;
  float ultimateConst = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine Camouflage();
  engine::Routine SetCamouflageActivation();
  void SetColor();
  void ReturnColor();
  // 8 − 0.4 × PL.
  static float CamouflageCooldown(uint32_t passiveLevel);

 private:
  void TryCamouflage();
};

}  // namespace Vestrel
