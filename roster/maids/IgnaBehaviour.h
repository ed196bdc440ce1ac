#pragma once
// Igna: a maid who burns.
// - Passive: her normal hit strikes the target alone (no splash); a landed hit gives it a normal
//   Ignition, then the MP for the hit and the hit effect at the target.
// - Active (walks into range first): the breath of fire, a cone of full angle
//   `breathOfFireAngle` toward the target (looked for when there is none) within her attack range;
//   directions are compared around the whole circle, so a cone aimed near ±180° reaches both
//   sides of the line. Each enemy in it is hit as magic with her whole MATK and, when the hit
//   lands, gets an active Ignition.
// - Ultimate: a fire wall at the target, else at the remembered position.
// Her two burn templates are made before the base set-up; every burn given is a fresh copy.

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class Buff;

class IgnaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(IgnaBehaviour, MaidBehaviour)
 public:
  IgnaBehaviour();
  ~IgnaBehaviour() override;

  float breathOfFireAngle = 60.0f;
  TemplateRef fireWall;
  std::shared_ptr<Buff> normalIgnition;
  std::shared_ptr<Buff> activeIgnition;

  void Awake() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  void OnTargetHit() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  void BreathOfFire();

  // Whether the direction `angle` (degrees) lies strictly inside the cone of full angle `width`
  // around `aim`, compared around the whole circle.
  static bool InCone(float angle, float aim, float width);
};

}  // namespace Vestrel
