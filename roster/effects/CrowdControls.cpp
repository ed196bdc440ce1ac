/*
 * Builds the crowd controls that hold a unit still. Each constructor hands its duration and effect
 * name to SetUp, and the base CC does the applying. TimeToSleep adds state of its own: Effect
 * registers a listener on the victim's Hit, and StopListening removes it on DisEffect, on
 * destruction or when Effect runs again.
 */
#include "roster/effects/CrowdControls.h"

#include "battle/framework/UnitBehaviour.h"
#include "roster/effects/SkillBuff.h"

namespace Vestrel {

using Effects::LevelConst;

namespace {

// The fields every kind sets; the imposed speeds stay 0.
void SetUp(CC& cc, UnitBehaviour* caster, float duration, const char* effectName) {
  cc.caster = caster;
  cc.duration = duration;
  cc.unitSpeed = 0;
  cc.unitAnimatorSpeed = 0;
  cc.effect = Effects::EffectTemplate(effectName);
}

}  // namespace

Faint::Faint(UnitBehaviour* caster) { SetUp(*this, caster, 2.0f, "Faint"); }

FlashbangCC::FlashbangCC(UnitBehaviour* caster, float duration) {
  SetUp(*this, caster, duration, "FlashbangCCeffect");
}

Freezing::Freezing(UnitBehaviour* caster) {
  SetUp(*this, caster, LevelConst(2.0f, 0.2f, Effects::UltimateLevelOf(caster, "Freezing")),
        "Freezing");
}

HardCocoon::HardCocoon(UnitBehaviour* caster) {
  SetUp(*this, caster, LevelConst(3.0f, 0.5f, Effects::UltimateLevelOf(caster, "HardCocoon")),
        "HardCocoon");
}

void HardCocoon::Effect(UnitBehaviour* unit, float& speed, float& animatorSpeed) {
  CC::Effect(unit, speed, animatorSpeed);
}

MeridianMassage::MeridianMassage(UnitBehaviour* caster) {
  SetUp(*this, caster, LevelConst(0.5f, 0.1f, Effects::PassiveLevelOf(caster, "MeridianMassage")),
        "Faint");
}

NegativeIonShockWave::NegativeIonShockWave(UnitBehaviour* caster) {
  SetUp(*this, caster,
        LevelConst(1.0f, 0.2f, Effects::UltimateLevelOf(caster, "NegativeIonShockWave")), "Faint");
}

// At level 4 the sleep lasts 3 + 0.5 × 4 = 5 seconds unless a hit ends it.
TimeToSleep::TimeToSleep(UnitBehaviour* caster) {
  SetUp(*this, caster, LevelConst(3.0f, 0.5f, Effects::UltimateLevelOf(caster, "TimeToSleep")),
        "Sleep");
}

// A copy never shares the original's listener.
TimeToSleep::TimeToSleep(const TimeToSleep& other) : CCKind<TimeToSleep>(other) {
  // With a copied id, this copy could remove a listener it never added.
  hitListener_ = 0;
}

// The listener captures this, so it must not outlive the object.
TimeToSleep::~TimeToSleep() { StopListening(); }

void TimeToSleep::Effect(UnitBehaviour* unit, float& speed, float& animatorSpeed) {
  CC::Effect(unit, speed, animatorSpeed);
  if (!unit) return;
  // hitListener_ has room for one id, so an older one is released before it is overwritten.
  StopListening();
  hitListener_ = unit->Hit.Add([this] { OnAttachedUnitHit(); });
}

float TimeToSleep::DisEffect() {
  StopListening();
  return CC::DisEffect();
}

void TimeToSleep::StopListening() {
  // 0 means no listener, which makes a second call, such as the destructor's after DisEffect, do
  // nothing.
  if (hitListener_ == 0) return;
  if (UnitBehaviour* unit = attachedUnit.Get()) unit->Hit.Remove(hitListener_);
  hitListener_ = 0;
}

void TimeToSleep::OnAttachedUnitHit() {
  // Ending the crowd control frees this copy: nothing may follow the call.
  if (UnitBehaviour* unit = attachedUnit.Get()) unit->OnCrowdControlOver("hit");
}

N3Faint::N3Faint(UnitBehaviour* caster) { SetUp(*this, caster, 3.0f, "Faint"); }

N5Faint::N5Faint(UnitBehaviour* caster) { SetUp(*this, caster, 2.0f, "HardCocoon"); }

}  // namespace Vestrel
