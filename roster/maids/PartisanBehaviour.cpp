/*
 * Adds true damage to a maid's normal attacks, and strikes and shoves the enemies around her with
 * her skill. Awake derives the two damage factors from her levels, and GiveDamage and
 * OnAnimationSkill turn them into amounts from the attack power of the moment. Both collect their
 * victims in splashedEnemies and then walk a local copy, because hits can run code that refills
 * that member. The skill starts one Push routine per victim, which then runs on its own, while the
 * ultimate hands over to a pooled area missile.
 */
#include "roster/maids/PartisanBehaviour.h"

#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(PartisanBehaviour) {}

void PartisanBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  if (engine::Animator* figure = animator.Get()) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(CONTROLLER);
    // If the controller is not found, the error is logged and she keeps the one she has.
    if (controller)
      figure->SetController(controller.value().Get());
    else
      engine::Log::Error("partisan: " + controller.errorMessage());
  }
  passiveConst = MaidKit::Constant(0.1f, 0.01f, PassiveLevel());
  activeConst = MaidKit::Constant(1.5f, 0.1f, ActiveLevel());
}

void PartisanBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) return;
  const bool critical = IsCritical();
  // Worked out once from the attack power passed in: at passive level 5 the factor is 0.15, so
  // 1003 gives 150.45, truncated to 150.
  const BattleNumber extra = MaidKit::Amount(passiveConst, attackPower);
  if (character && character->splashRadius > 0) {
    const engine::Vector3 at = target->transform()->position();
    splashedEnemies.clear();
    for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, character->splashRadius))
      splashedEnemies.emplace_back(unit);
    const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
    bool anyLanded = false;
    for (const engine::Ref<UnitBehaviour>& ref : victims) {
      UnitBehaviour* unit = ref.Get();
      if (!unit || !unit->Attacked(attackPower, magicAttackPower, this, critical)) continue;
      anyLanded = true;
      unit->GetTrueDamage(this, extra);
    }
    // Reported once per attack, however many victims were hit, and not at all when every hit
    // failed.
    if (anyLanded) OnTargetHit();
    return;
  }
  UnitBehaviour* victim = target.Get();
  if (!victim->Attacked(attackPower, magicAttackPower, this, critical)) return;
  if (critical) victim->GetTrueDamage(this, extra);
  OnTargetHit();
}

engine::Routine PartisanBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void PartisanBehaviour::OnAnimationSkill() {
  MaidBehaviour::OnAnimationSkill();
  const engine::Vector3 here = transform()->position();
  splashedEnemies.clear();
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {here.x, here.y}, fieldStat.attackRange))
    splashedEnemies.emplace_back(unit);
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    // The critical roll is made anew for each victim here, unlike the single roll in GiveDamage.
    // The handle is read again for the push because the hit may have removed the unit.
    if (UnitBehaviour* unit = ref.Get()) unit->Attacked(amount, 0, this, IsCritical());
    if (UnitBehaviour* unit = ref.Get())
      StartRoutine(Push(engine::Ref<engine::Transform>(unit->transform())));
  }
}

engine::Routine PartisanBehaviour::Push(engine::Ref<engine::Transform> pushedTransform) {
  skillDirectionVector = {MaidKit::Facing(*this), 0, 0};
  const engine::Vector3 step = skillDirectionVector * PUSH_SPEED;
  const bool right = skillDirectionVector.x > 0;
  while (engine::Transform* pushed = pushedTransform.Get()) {
    const float range = fieldStat.attackRange;
    const float x = pushed->position().x;
    const float d = x - transform()->position().x;
    const bool goOn = right ? d < range && x < EDGE_X : d > -range && x > -EDGE_X;
    if (!goOn) break;
    pushed->SetPosition(pushed->position() + step);
    co_await engine::NextFrame{};
  }
}

void PartisanBehaviour::OnAnimationUltimate() {
  // The missile needs a target or a remembered position to fly to, so a lost target is replaced
  // before the choice is made.
  if (!HasTarget()) target = FindTarget();
  engine::GameObject* missile = comingOut ? comingOut->UltimateMissile() : nullptr;
  auto* shell = missile ? missile->GetComponent<AOEMissileBehaviour>() : nullptr;
  if (shell)
    StartRoutine(shell->AOEFire(this, MaidKit::TargetOrRemembered(*this)));
  else
    engine::Log::Error("partisan: no area missile for her ultimate");
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
