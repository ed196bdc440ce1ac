/*
 * Flies a shell to a point and, if it is still live on arrival, places an area there and binds it
 * to the caster. The shell and the caster may vanish between frames, so the static routine holds
 * both through references and checks them again after the flight.
 */
#include "battle/framework/AOEMissileBehaviour.h"

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(AOEMissileBehaviour) { type.Field("AOEObject", &AOEMissileBehaviour::AOEObject); }

engine::Routine AOEMissileBehaviour::AOEFire(UnitBehaviour* caster, engine::Vector3 target) {
  // The token is taken at launch and tested by FireLive on arrival, so a shell stopped on the way
  // places nothing.
  return Fly(this, caster, target, BeginFire());
}

engine::Routine AOEMissileBehaviour::Fly(engine::Ref<AOEMissileBehaviour> self,
                                         engine::Ref<UnitBehaviour> caster, engine::Vector3 point,
                                         uint64_t token) {
  if (!self || !caster) co_return;
  self->faction = caster->faction;
  self->BeginWorldArc(point + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepWorldArc(t)) co_await engine::NextFrame{};
  if (!self || !self->FireLive(token) || !self->IsShown()) co_return;
  const engine::GameObject* shell = self->AOEObject.Get();
  // The template is checked before anything is instantiated; true includes inactive children.
  AOEBehaviour* area = shell ? shell->GetComponentInChildren<AOEBehaviour>(true) : nullptr;
  if (!area) {
    engine::Log::Error("area shell " + self->gameObject()->name() +
                       ": no AOEObject with an AOEBehaviour; no area is left");
  } else if (caster) {
    engine::GameObject* placed =
        engine::Instantiate(*shell, self->transform()->position(), engine::Quaternion{});
    if (AOEBehaviour* placedArea = placed->GetComponentInChildren<AOEBehaviour>(true))
      placedArea->Initialize(caster.Get());
  }
  // Runs for every live arrival, even when no area was placed.
  self->StartRoutine(self->AfterHit());
}

}  // namespace Vestrel
