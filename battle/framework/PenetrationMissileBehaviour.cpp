/*
 * Launches a projectile on a straight course and moves it one step per frame, while trigger
 * contacts deal its damage. Fire stores the shot's state before the Fly routine starts, the
 * contact handler reads that state, and the became-invisible handler clears the flag that both Fly
 * and the contact handler test.
 */
#include "battle/framework/PenetrationMissileBehaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/StageManager.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace Vestrel {

VESTREL_TYPE(PenetrationMissileBehaviour) {}

engine::Routine PenetrationMissileBehaviour::Fire(AttackingUnitBehaviour* _shooter,
                                                  engine::Vector2 direction,
                                                  BattleNumber _attackPower,
                                                  BattleNumber _magicAttackPower) {
  shooter = _shooter;
  attackPower = _attackPower;
  magicAttackPower = _magicAttackPower;
  faction = _shooter ? _shooter->faction : false;
  isVisible = true;
  // With x first, atan2 measures from the y axis, and 90 minus the result is the angle from the x
  // axis: (0, 1) gives 0 and a rotation of 90, (1, 0) gives 90 and a rotation of 0.
  const float degrees = std::atan2(direction.x, direction.y) * 57.29578f;
  transform()->SetRotation(engine::Quaternion::AngleAxis(90.0f - degrees, {0, 0, 1}));
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A zero direction skips the division. Otherwise (3, 4), of length 5, becomes (0.6, 0.8) and the
  // end point is (60, 80, 0).
  if (length > 0) direction = {direction.x / length, direction.y / length};
  alreadyHitUnits.clear();
  return Fly(this, {REACH * direction.x, REACH * direction.y, 0}, BeginFire());
}

engine::Routine PenetrationMissileBehaviour::Fly(engine::Ref<PenetrationMissileBehaviour> self,
                                                 engine::Vector3 end, uint64_t token) {
  // The object may be destroyed during a frame's wait, so self is tested before each step.
  while (self && self->isVisible && self->FireLive(token)) {
    self->transform()->SetPosition(engine::Vector3::MoveTowards(
        self->transform()->position(), end, self->speed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

void PenetrationMissileBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isVisible || !other || !other->gameObject() || !IsShown()) return;
  UnitBehaviour* unit = other->gameObject()->GetComponent<UnitBehaviour>();
  AttackingUnitBehaviour* from = shooter.Get();
  if (!unit || !from || !unit->isAlive || unit->faction == from->faction) return;
  if (std::any_of(alreadyHitUnits.begin(), alreadyHitUnits.end(),
                  [unit](const auto& ref) { return ref.Get() == unit; }))
    return;
  if (!StageManager::InsideBattleGround(unit->transform()->position())) return;
  unit->Attacked(attackPower, magicAttackPower, from, from->IsCritical());
  // Recorded only after the battleground test, so a unit touched outside can still be attacked on
  // a later contact.
  alreadyHitUnits.push_back(unit);
}

void PenetrationMissileBehaviour::OnBecameInvisible() {
  isVisible = false;
  if (gameObject()) gameObject()->SetActive(false);
}

}  // namespace Vestrel
