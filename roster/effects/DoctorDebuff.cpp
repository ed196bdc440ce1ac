/*
 * Cuts the holder's defense by a stored amount and returns that same amount when the copy ends.
 * Effect either makes the cut or, on finding an earlier copy, refreshes that one and retires
 * itself. Timeout, caster death and the handover all go through DisEffect, which ended_ limits to
 * one run.
 */
#include "roster/effects/DoctorDebuff.h"

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Time.h"
#include "roster/effects/SkillBuff.h"

namespace Vestrel {

DoctorDebuff::DoctorDebuff(engine::Ref<UnitBehaviour> caster) : Buff(caster) {
  buffName = "Doctor Debuff";
  effect = Effects::EffectTemplate("Debuff");
}

DoctorDebuff::~DoctorDebuff() { StopListening(); }

std::shared_ptr<Buff> DoctorDebuff::InstantiateBuff() {
  return std::make_shared<DoctorDebuff>(caster);
}

DoctorDebuff* DoctorDebuff::DoctorDebuffAlreadyAttached() {
  UnitBehaviour* holder = attachedUnit.Get();
  if (!holder) return nullptr;
  for (const std::shared_ptr<Buff>& other : holder->buffs) {
    if (!other || other.get() == this || other->buffName != buffName) continue;
    return dynamic_cast<DoctorDebuff*>(other.get());
  }
  return nullptr;
}

void DoctorDebuff::Effect(UnitBehaviour* unit) {
  Buff::Effect(unit);
  if (!unit) return;
  if (DoctorDebuff* earlier = DoctorDebuffAlreadyAttached()) {
    earlier->ListenToCaster(caster.Get());
    earlier->caster = caster;
    earlier->duration = DURATION;
    // applied_ is still false here, so this end raises no defense; only the earlier copy holds a
    // cut to give back.
    DisEffect();
    return;
  }
  duration = DURATION;
  effectInstance = Effects::ShowEffect(unit, effect);
  // Defense 205 gives 61.5, cut to 61, leaving 144; the 61 is kept because defense may change
  // before the end.
  decrement = Effects::Scaled(CUT, unit->fieldStat.defense);
  Effects::Lower(unit->fieldStat.defense, decrement);
  applied_ = true;
  ListenToCaster(caster.Get());
}

void DoctorDebuff::DisEffect() {
  if (ended_) return;
  ended_ = true;
  UnitBehaviour* holder = attachedUnit.Get();
  Buff::DisEffect();
  if (holder && applied_) Effects::Raise(holder->fieldStat.defense, decrement);
  attachedUnit = nullptr;
  StopListening();
}

engine::Routine DoctorDebuff::ExitConditionChecker() {
  // Ending takes the copy off the holder's list, which may be its last owner, so this reference
  // keeps the members alive until the routine finishes.
  std::shared_ptr<Buff> keep = shared_from_this();
  while (!ended_ && duration > 0) {
    co_await engine::NextFrame{};
    duration -= engine::Time::deltaTime();
  }
  DisEffect();
}

void DoctorDebuff::ListenToCaster(UnitBehaviour* doctor) {
  StopListening();
  if (!doctor) return;
  std::weak_ptr<Buff> weak = weak_from_this();
  listener_ = doctor->Dead.Add([weak] {
    if (std::shared_ptr<Buff> self = weak.lock()) self->OnCasterDead();
  });
  listened_ = doctor;
}

void DoctorDebuff::StopListening() {
  if (UnitBehaviour* doctor = listened_.Get()) doctor->Dead.Remove(listener_);
  listened_ = nullptr;
  listener_ = 0;
}

}  // namespace Vestrel
