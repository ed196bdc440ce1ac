/*
 * Spreads Seraph's healing and buffs over her own side and sends true damage at the enemy. Landed
 * hits and the skill event both walk a copy of the side list and skip units that are gone or dead.
 * The ultimate event picks a target or falls back to a stored position, then hands the flight to a
 * pooled missile. Amounts come from her current magic attack, scaled by factors set in Awake.
 */
#include "roster/maids/SeraphBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/TrueDamageMissileBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(SeraphBehaviour) { type.Field("ultimatePre", &SeraphBehaviour::ultimatePre); }

SeraphBehaviour::SeraphBehaviour() = default;
SeraphBehaviour::~SeraphBehaviour() = default;

void SeraphBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(0.2f, 0.002f, PassiveLevel());
  ultimateConst = MaidKit::Constant(1.5f, 0.15f, UltimateLevel());
  // One HolyLight serves each cast and each unit, so anything stored in it is shared between them.
  holyLight = std::make_shared<HolyLight>(engine::Ref<UnitBehaviour>(this));
}

void SeraphBehaviour::OnTargetHit() {
  MaidBehaviour::OnTargetHit();
  auto* side = MaidKit::OwnSide(*this);
  if (!side) return;
  // Computed once, so all units get the same heal: at passive level 10, 0.22 × 260 = 57.2 gives
  // 57.
  const BattleNumber amount = MaidKit::Amount(passiveConst, fieldStat.magicAttackPower);
  // The copy keeps the loop valid if a heal changes the side's list.
  const std::vector<engine::Ref<UnitBehaviour>> units = *side;
  for (const engine::Ref<UnitBehaviour>& ref : units)
    if (UnitBehaviour* unit = ref.Get(); unit && unit->isAlive) unit->Healed(amount);
}

void SeraphBehaviour::OnAnimationAttack() {
  MaidBehaviour::OnAnimationAttack();
  if (character) MaidKit::PlayOnce(*this, character->attackAudio);
  // Needs only a target that still exists, not a landed hit; the healing waits for OnTargetHit.
  if (UnitBehaviour* aimed = target.Get(); aimed && comingOut)
    comingOut->ShowNormalHitEffect(aimed->transform()->position());
}

engine::Routine SeraphBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void SeraphBehaviour::OnAnimationSkill() {
  if (auto* side = MaidKit::OwnSide(*this)) {
    const std::vector<engine::Ref<UnitBehaviour>> units = *side;
    for (const engine::Ref<UnitBehaviour>& ref : units)
      if (UnitBehaviour* unit = ref.Get(); unit && unit->isAlive) unit->AddBuff(holyLight);
  }
  MaidBehaviour::OnAnimationSkill();
}

void SeraphBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void SeraphBehaviour::OnAnimationUltimate() {
  engine::GameObject* missile = comingOut ? comingOut->UltimateMissile() : nullptr;
  auto* shot = missile ? missile->GetComponent<TrueDamageMissileBehaviour>() : nullptr;
  // Runs before the missile is fired so that the remembered position is used only when the search
  // finds nobody.
  if (!HasTarget()) target = FindTarget();
  if (shot) {
    const BattleNumber damage = MaidKit::Amount(ultimateConst, fieldStat.magicAttackPower);
    if (HasTarget())
      StartRoutine(shot->FireTrueDamage(this, target.Get(), damage, ULTIMATE_SPLASH_RADIUS));
    else
      StartRoutine(
          shot->FireTrueDamage(this, originalTargetPosition, damage, ULTIMATE_SPLASH_RADIUS));
  } else {
    // The base step below still runs, so a missing missile costs the damage but not the rest of
    // the ultimate event.
    engine::Log::Error("seraph: no true-damage missile for her ultimate");
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
