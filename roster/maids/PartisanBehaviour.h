#pragma once
// Partisan: a spear fighter who plays Bardiche's clips ("AnimatorControllers/Bardiche").
// - Passive: one critical roll per normal attack. With a splash radius every enemy around the
//   target is attacked and each landed hit adds true damage trunc((0.1 + 0.01 × PL) × ATK);
//   without one the target alone, and the true damage only when the hit lands and is critical.
// - Active (on a target): "Skill" is logged first; every enemy within her attack range is hit
//   physically with trunc((1.5 + 0.1 × AL) × ATK) and pushed (hit or missed) 2 units a frame
//   along her facing until it is her attack range beyond her or at x = ±18. The push runs every
//   frame, also while game time stands still.
// - Ultimate: her pooled area missile at the target (looked for first), else at the remembered
//   position; it leaves its template's zone where it lands.

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class PartisanBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(PartisanBehaviour, MaidBehaviour)
 public:
  static constexpr const char* CONTROLLER = "AnimatorControllers/Bardiche";
  static constexpr float PUSH_SPEED = 2.0f;
  static constexpr float EDGE_X = 18.0f;

  float passiveConst = 0;
  float activeConst = 0;
  engine::Vector3 skillDirectionVector;

  void Awake() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine Push(engine::Ref<engine::Transform> pushedTransform);
};

}  // namespace Vestrel
