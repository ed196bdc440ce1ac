/*
 * Flies a buff to a unit and adds it there on arrival. BuffFire takes a token from BeginFire, and
 * Fly delivers only if that token is still live when the arc ends.
 */
#include "battle/framework/BuffMissileBehaviour.h"

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(BuffMissileBehaviour) {}

engine::Routine BuffMissileBehaviour::BuffFire(UnitBehaviour* caster, UnitBehaviour* target,
                                               std::shared_ptr<Buff> buff) {
  return Fly(this, caster, target, std::move(buff), BeginFire());
}

// Static and working through references, because the missile or the target may be destroyed
// between frames. The caster is needed only at the start, for its side.
engine::Routine BuffMissileBehaviour::Fly(engine::Ref<BuffMissileBehaviour> self,
                                          engine::Ref<UnitBehaviour> caster,
                                          engine::Ref<UnitBehaviour> target,
                                          std::shared_ptr<Buff> buff, uint64_t token) {
  if (!self || !caster) co_return;
  self->faction = caster->faction;
  // The aim is fixed at launch. A target that walks away is not followed, yet still receives the
  // buff if it exists on arrival.
  const engine::Vector3 aim =
      target ? target->transform()->position() : self->transform()->position();
  self->BeginWorldArc(aim + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepWorldArc(t)) co_await engine::NextFrame{};
  if (!self || !self->FireLive(token)) co_return;
  if (UnitBehaviour* unit = target.Get()) unit->AddBuff(buff);
  self->StartAfterHitIfShown();
}

engine::Routine BuffMissileBehaviour::AfterHit() {
  if (engine::GameObject* effect = hitEffect.Get()) {
    effect->transform()->SetPosition(transform()->position());
    effect->SetActive(true);
  }
  gameObject()->SetActive(false);
  co_return;
}

}  // namespace Vestrel
