/*
 * Flies a crowd control to a unit or to a point and raises the CCEvent of the units it reaches.
 * Both launchers copy the crowd control and take a token from BeginFire; the matching routine
 * steps the arc once a frame and delivers only if missile, caster and token are still good.
 */
#include "battle/framework/CCMissileBehaviour.h"

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(CCMissileBehaviour) {}

engine::Routine CCMissileBehaviour::CCFire(UnitBehaviour* caster, UnitBehaviour* target,
                                           const CC& cc, float splashRadius) {
  // Copied during the call, because the routine runs on over later frames and the caller's object
  // may be gone by then.
  return FlyAtUnit(this, caster, target, std::shared_ptr<CC>(cc.Copy()), splashRadius, BeginFire());
}

engine::Routine CCMissileBehaviour::CCFire(UnitBehaviour* caster, engine::Vector3 target,
                                           const CC& cc, float splashRadius) {
  return FlyAtPoint(this, caster, target, std::shared_ptr<CC>(cc.Copy()), splashRadius,
                    BeginFire());
}

engine::Routine CCMissileBehaviour::FlyAtUnit(engine::Ref<CCMissileBehaviour> self,
                                              engine::Ref<UnitBehaviour> caster,
                                              engine::Ref<UnitBehaviour> target,
                                              std::shared_ptr<CC> cc, float splashRadius,
                                              uint64_t token) {
  if (!self || !caster) co_return;
  self->faction = caster->faction;
  const engine::Vector3 aim =
      target ? target->transform()->position() : self->transform()->position();
  self->BeginWorldArc(aim + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepWorldArc(t)) co_await engine::NextFrame{};
  if (!self || !caster || !self->FireLive(token)) co_return;
  self->StartAfterHitIfShown();
  // A radius of zero or less, or one that is not a number, means the target alone.
  if (!(splashRadius > 0)) {
    if (UnitBehaviour* unit = target.Get()) unit->CCEvent.Invoke(*cc);
    co_return;
  }
  // The splash is centred on where the target stands now; if it is gone, on its position at
  // launch, without the lift.
  const engine::Vector3 center = target ? target->transform()->position() : aim;
  for (UnitBehaviour* unit : self->SplashAround(caster->faction, center, splashRadius))
    unit->CCEvent.Invoke(*cc);
}

engine::Routine CCMissileBehaviour::FlyAtPoint(engine::Ref<CCMissileBehaviour> self,
                                               engine::Ref<UnitBehaviour> caster,
                                               engine::Vector3 point, std::shared_ptr<CC> cc,
                                               float splashRadius, uint64_t token) {
  if (!self || !caster) co_return;
  self->faction = caster->faction;
  // The arc gets the point converted by ToParentSpace, while the splash below uses the point as it
  // was given.
  self->BeginArc(self->ToParentSpace(point) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  if (!self || !caster || !self->FireLive(token)) co_return;
  if (self->IsShown()) {
    self->StartRoutine(self->AfterHit());
    // No unit was aimed at, so without a radius the arrival only starts the after-hit routine.
    if (splashRadius > 0)
      for (UnitBehaviour* unit : self->SplashAround(caster->faction, point, splashRadius))
        unit->CCEvent.Invoke(*cc);
  }
  co_await engine::NextFrame{};
}

}  // namespace Vestrel
