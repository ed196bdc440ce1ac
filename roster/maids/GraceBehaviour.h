#pragma once
// Grace: a close-range maid who feeds on death.
// - Passive: every unit (either side, summons and Grace included) that has once been within her
//   full attack range is remembered; when a remembered unit is found dead (one a frame, in the
//   order they were met) and lies within that range of her, she heals trunc(0.03 × PL × max HP)
//   and gains 20 MP for a maid, trunc(0.01 × PL × max HP) and 2 MP for a nurse; it is forgotten
//   either way and never met again.
// - Active (walks into range first): every enemy within her range is hit physically with
//   trunc((1.1 × AL + its missing share of HP) × ATK).
// - Ultimate: with a living target (looked for first), every enemy within her range is marked
//   with DeathsGuide.

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"

namespace Vestrel {

class Buff;

class GraceBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(GraceBehaviour, MaidBehaviour)
 public:
  static constexpr int32_t MAID_MP = 20;
  static constexpr int32_t NURSE_MP = 2;

  GraceBehaviour();
  ~GraceBehaviour() override;

  std::vector<engine::Ref<UnitBehaviour>> contactedUnits;
  std::vector<engine::Ref<engine::Collider2D>> contactedObjects;
  std::shared_ptr<Buff> deathsGuide;
  float passiveConst1 = 0;
  float passiveConst2 = 0;
  float activeConst = 0;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine AddContactedUnitList();
  engine::Routine CheckContactedUnitsDead();

 private:
  bool Contacted(const engine::Collider2D* collider) const;
  void MeetUnitsInRange();
  void HandleOneDeath();
};

}  // namespace Vestrel
