/*
 * Adds burns to Igna's normal hits and to a cone-shaped breath, and places a fire wall for her
 * ultimate. GiveDamage and BreathOfFire both apply a burn only after Attacked reports a landed
 * hit, each with its own template made in Awake.
 */
#include "roster/maids/IgnaBehaviour.h"

#include <cmath>

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "roster/effects/DamageOverTime.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(IgnaBehaviour) {
  type.Field("breathOfFireAngle", &IgnaBehaviour::breathOfFireAngle);
  type.Field("fireWall", &IgnaBehaviour::fireWall);
}

IgnaBehaviour::IgnaBehaviour() = default;
IgnaBehaviour::~IgnaBehaviour() = default;

void IgnaBehaviour::Awake() {
  normalIgnition =
      std::make_shared<Ignition>(engine::Ref<UnitBehaviour>(this), IgnitionType::normal);
  activeIgnition =
      std::make_shared<Ignition>(engine::Ref<UnitBehaviour>(this), IgnitionType::active);
  MaidBehaviour::Awake();
}

void IgnaBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) return;
  UnitBehaviour* victim = target.Get();
  // A hit that does not land ends here, so it brings neither a burn nor the follow-up in
  // OnTargetHit.
  if (!victim->Attacked(attackPower, magicAttackPower, this, IsCritical())) return;
  victim->AddBuff(normalIgnition);
  OnTargetHit();
}

void IgnaBehaviour::OnTargetHit() {
  MaidBehaviour::OnTargetHit();
  // The target is checked again because the hit or the base handler may have left her without one.
  if (HasTarget() && comingOut) comingOut->ShowNormalHitEffect(target->transform()->position());
}

engine::Routine IgnaBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void IgnaBehaviour::OnAnimationSkill() {
  BreathOfFire();
  MaidBehaviour::OnAnimationSkill();
}

// fmod leaves a difference between -360 and 360, so one correction is enough. For angle 170, aim
// -170 and width 60, 340 becomes -20, which is inside because 20 < 30; a difference of exactly 30
// is outside.
bool IgnaBehaviour::InCone(float angle, float aim, float width) {
  float difference = std::fmod(angle - aim, 360.0f);
  if (difference > 180.0f) difference -= 360.0f;
  if (difference <= -180.0f) difference += 360.0f;
  return std::fabs(difference) < width / 2;
}

void IgnaBehaviour::BreathOfFire() {
  if (!HasTarget()) target = FindTarget();
  if (!HasTarget()) return;
  const engine::Vector3 here = transform()->position();
  const engine::Vector3 at = target->transform()->position();
  LookAt(at.x);
  // The result is turned into degrees to match breathOfFireAngle and the directions compared in
  // InCone; a target straight above gives 90.
  const float aim = std::atan2(at.y - here.y, at.x - here.x) * 180.0f / 3.1415927f;
  if (comingOut) comingOut->ShowSkillFireEffect({0, 0, aim});
  splashedEnemies.clear();
  for (UnitBehaviour* unit :
       Splash::FindSplash(!faction, {here.x, here.y}, fieldStat.attackRange)) {
    const engine::Vector3 there = unit->transform()->position();
    if (InCone(Splash::AngleDegrees({here.x, here.y}, {there.x, there.y}), aim, breathOfFireAngle))
      splashedEnemies.emplace_back(unit);
  }
  // The loop runs over a copy, so changes to splashedEnemies during the hits cannot disturb it.
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    UnitBehaviour* unit = ref.Get();
    if (unit && unit->Attacked(0, fieldStat.magicAttackPower, this, IsCritical()))
      unit->AddBuff(activeIgnition);
  }
}

void IgnaBehaviour::OnAnimationUltimate() {
  if (comingOut) comingOut->ShowUltimateFireEffect();
  MaidKit::PlaceZone(*this, fireWall.Get(), MaidKit::TargetOrRemembered(*this), "fire wall");
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
