/*
 * Fixes Akina's level-based values once in Awake, points her at the strongest attacker and runs
 * her cloak and piercing shot. The skill event starts Camouflage as a routine beside the base
 * step, so she goes on acting while cloaked. Both colour changes go through one property block,
 * and a win also calls ReturnColor in case the cloak is still running.
 */
#include "roster/maids/AkinaBehaviour.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/HPbarBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(AkinaBehaviour) {
  type.Method("SetColor", &AkinaBehaviour::SetColor);
  type.Method("ReturnColor", &AkinaBehaviour::ReturnColor);
}

void AkinaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  block = engine::MaterialPropertyBlock{};
  tintColor = MaidKit::HtmlColor("#84BEC1");
  blackColor = MaidKit::HtmlColor("#002C50");
  StageManager::Win.Add(this, &AkinaBehaviour::ReturnColor);
  // Only fieldStat is raised; runtimeStat keeps the value without the passive. At passive level 5,
  // 1010 gains 151 (151.5 cut) and becomes 1161.
  fieldStat.attackPower =
      AddBattleNumbers(fieldStat.attackPower,
                       MaidKit::LevelShare(fieldStat.attackPower, PASSIVE_SHARE, PassiveLevel()));
  // The wait is optional because its length is known only once the level is: level 5 gives 3
  // seconds.
  waitforCamouflageSeconds.emplace(MaidKit::Constant(2.0f, 0.2f, ActiveLevel()));
  ultimateConst = MaidKit::Constant(3.0f, 0.3f, UltimateLevel());
}

engine::Routine AkinaBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

UnitBehaviour* AkinaBehaviour::FindTarget() {
  Party* roster = party.Get();
  return roster ? roster->FindTarget(this, Criteria::attackPower, true) : nullptr;
}

void AkinaBehaviour::OnAnimationSkill() {
  StartRoutine(Camouflage());
  // The casts keep the fraction, as integer division would give 0 for anything below full HP. A
  // maximum of 0 yields an empty bar instead of a division by zero.
  const float ratio = runtimeStat.hp != 0
                          ? static_cast<float>(fieldStat.hp) / static_cast<float>(runtimeStat.hp)
                          : 0.0f;
  if (HPbarBehaviour* bar = hpBarBehaviour.Get()) bar->StartRoutine(bar->ShowIncrease(ratio));
  if (MaidButtonBehaviour* button = maidButton.Get()) button->HPupdate(ratio);
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine AkinaBehaviour::Camouflage() {
  // Must change before the retarget, or the other side could pick her again.
  targetability = Vestrel::Common::Targetability::cloacked;
  MaidKit::RetargetOpposite(*this);
  SetColor();
  if (waitforCamouflageSeconds) co_await *waitforCamouflageSeconds;
  targetability = Vestrel::Common::Targetability::normal;
  MaidKit::RetargetOpposite(*this);
  ReturnColor();
}

void AkinaBehaviour::SetColor() { MaidKit::Tint(*this, block, tintColor, blackColor); }

void AkinaBehaviour::ReturnColor() {
  MaidKit::Tint(*this, block, engine::Color::white(), engine::Color::black());
}

void AkinaBehaviour::OnAnimationUltimate() {
  UltimateShoot();
  MaidBehaviour::OnAnimationUltimate();
}

void AkinaBehaviour::UltimateShoot() {
  engine::GameObject* missile = comingOut ? comingOut->UltimateMissile() : nullptr;
  auto* flight = missile ? missile->GetComponent<PenetrationMissileBehaviour>() : nullptr;
  if (!HasTarget()) target = FindTarget();
  if (!flight) return;
  const engine::Vector3 aim = MaidKit::TargetOrRemembered(*this);
  const engine::Vector3 from = transform()->position();
  // The plain difference, not scaled to length 1: from (2, 1) to (8, 4) it is (6, 3).
  const engine::Vector2 direction{aim.x - from.x, aim.y - from.y};
  StartRoutine(
      flight->Fire(this, direction, MaidKit::Amount(ultimateConst, fieldStat.attackPower), 0));
}

}  // namespace Vestrel
