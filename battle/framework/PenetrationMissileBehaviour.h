#pragma once
// PenetrationMissileBehaviour: a piercing projectile that flies straight along a direction (toward
// 100 × direction) at `speed` units per second of scaled time until no camera sees it. While it is
// visible, each unit of the other side it touches (its trigger collider) inside the battleground
// is attacked once per fire. No splash, no shooter notification. The maid roster's piercing
// projectiles replace Fire, the contact handler or the became-invisible handler, relying on Fire
// setting shooter, the powers, faction and isVisible.

#include <vector>

#include "battle/framework/MissileBehaviour.h"
#include "engine/render/VisibilityListener.h"

namespace Vestrel {

class PenetrationMissileBehaviour : public MissileBehaviour, public engine::VisibilityListener {
  VESTREL_OBJECT(PenetrationMissileBehaviour, MissileBehaviour)
 public:
  static constexpr float REACH = 100.0f;

  engine::Ref<AttackingUnitBehaviour> shooter;
  BattleNumber attackPower = 0;
  BattleNumber magicAttackPower = 0;
  bool isVisible = false;
  std::vector<engine::Ref<UnitBehaviour>> alreadyHitUnits;

  virtual engine::Routine Fire(AttackingUnitBehaviour* _shooter, engine::Vector2 direction,
                               BattleNumber _attackPower, BattleNumber _magicAttackPower);
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnBecameInvisible() override;
  using MissileBehaviour::Fire;

 private:
  static engine::Routine Fly(engine::Ref<PenetrationMissileBehaviour> self, engine::Vector3 end,
                             uint64_t token);
};

}  // namespace Vestrel
