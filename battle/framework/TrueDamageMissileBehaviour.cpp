/*
 * Flies a projectile along an arc and deals a fixed damage on arrival, at a unit or at a point.
 * Each FireTrueDamage overload takes a token from BeginFire and hands it to a static coroutine,
 * which steps the arc once a frame and checks the token before it deals damage. The missile,
 * shooter or target may vanish during the flight, so the coroutines hold them by Ref and test them
 * again after waiting.
 */
#include "battle/framework/TrueDamageMissileBehaviour.h"

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(TrueDamageMissileBehaviour) {}

engine::Routine TrueDamageMissileBehaviour::FireTrueDamage(UnitBehaviour* shooter,
                                                           UnitBehaviour* target,
                                                           BattleNumber trueDamage,
                                                           float splashRadius) {
  return FlyAtUnit(this, shooter, target, trueDamage, splashRadius, BeginFire());
}

engine::Routine TrueDamageMissileBehaviour::FireTrueDamage(AttackingUnitBehaviour* shooter,
                                                           engine::Vector3 target,
                                                           BattleNumber trueDamage,
                                                           float splashRadius) {
  return FlyAtPoint(this, shooter, target, trueDamage, splashRadius, BeginFire());
}

// Static, with the missile passed as a Ref: a member coroutine would keep a bare this, which
// dangles if the missile is destroyed during a wait.
engine::Routine TrueDamageMissileBehaviour::FlyAtUnit(engine::Ref<TrueDamageMissileBehaviour> self,
                                                      engine::Ref<UnitBehaviour> shooter,
                                                      engine::Ref<UnitBehaviour> target,
                                                      BattleNumber trueDamage, float splashRadius,
                                                      uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  // The target's position is read once, before the flight. If the target is already gone, the
  // missile aims at its own position.
  const engine::Vector3 aim =
      target ? target->transform()->position() : self->transform()->position();
  self->BeginArc(self->ToParentSpace(aim) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  // The shooter must still exist on arrival, since it supplies the side for the splash and is
  // passed on as the source of the damage.
  if (!self || !shooter || !self->FireLive(token)) co_return;
  self->StartAfterHitIfShown();
  // With a radius, the target gets no hit of its own and counts only if the splash finds it. With
  // zero or less, only the target is hit, and only while it is alive.
  if (splashRadius > 0) {
    // Around the projectile itself, where it arrived.
    for (UnitBehaviour* unit :
         self->SplashAround(shooter->faction, self->transform()->position(), splashRadius))
      unit->GetTrueDamage(shooter.Get(), trueDamage);
  } else if (UnitBehaviour* unit = target.Get(); unit && unit->isAlive) {
    unit->GetTrueDamage(shooter.Get(), trueDamage);
  }
}

engine::Routine TrueDamageMissileBehaviour::FlyAtPoint(engine::Ref<TrueDamageMissileBehaviour> self,
                                                       engine::Ref<AttackingUnitBehaviour> shooter,
                                                       engine::Vector3 point,
                                                       BattleNumber trueDamage, float splashRadius,
                                                       uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  // Only shots at a point listen for the shooter's death. The cast matches the missile to the base
  // class that declares the handler.
  shooter->Dead.Add(static_cast<MissileBehaviour*>(self.Get()), &MissileBehaviour::OnShooterDead);
  self->BeginArc(self->ToParentSpace(point) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  if (!self || !shooter || !self->FireLive(token)) co_return;
  // Centred on the point that was ordered, not on the missile as in FlyAtUnit. With no target unit
  // to fall back on, a radius of zero or less deals no damage.
  if (splashRadius > 0)
    for (UnitBehaviour* unit : self->SplashAround(shooter->faction, point, splashRadius))
      unit->GetTrueDamage(shooter.Get(), trueDamage);
  self->StartAfterHitIfShown();
  // Keeps the routine running for one more frame after the hit.
  co_await engine::NextFrame{};
}

}  // namespace Vestrel
