/*
 * Makes Bardiche's hits leave bleeds and lets her ultimate burst them. Normal hits, the area skill
 * and the ultimate all hand out the one `bleed` made in Awake through GiveBleed, and
 * bleedUltimateEvent is the signal that reaches the bleeds already placed.
 */
#include "roster/maids/BardicheBehaviour.h"

#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(BardicheBehaviour) {
  type.Field("skillPre", &BardicheBehaviour::skillPre);
  type.Field("ultimatePre", &BardicheBehaviour::ultimatePre);
}

using Vestrel::Common::EState;

BardicheBehaviour::BardicheBehaviour() = default;
BardicheBehaviour::~BardicheBehaviour() = default;

void BardicheBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  bleed = std::make_shared<Bleed>(engine::Ref<UnitBehaviour>(this));
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
  ultimateConst = MaidKit::Constant(3.0f, 0.3f, UltimateLevel());
}

void BardicheBehaviour::GiveBleed(UnitBehaviour& unit) {
  if (bleed) unit.AddBuff(bleed);
}

void BardicheBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) return;
  UnitBehaviour* victim = target.Get();
  // A hit that does not land gives neither the bleed nor the MP.
  if (victim->Attacked(attackPower, magicAttackPower, this, IsCritical())) {
    GiveBleed(*victim);
    OnTargetHit();
  }
}

engine::Routine BardicheBehaviour::ActiveSkill() {
  // Started before the walk's routine is returned, so the two run side by side.
  StartRoutine(PlaySkillPreWhenSkillStarts());
  return MaidKit::SkillAfterWalk(*this);
}

// Waits for the walk to end; the sound plays when the walk's step starts "Skill".
engine::Routine BardicheBehaviour::PlaySkillPreWhenSkillStarts() {
  while (state != EState::skill) {
    // Ends the wait silently. Without this exit the loop would stay alive until some later skill
    // and play the sound then.
    if (state == EState::skillSet || !isAlive) co_return;
    co_await engine::NextFrame{};
  }
  MaidKit::PlayOnce(*this, skillPre);
}

void BardicheBehaviour::OnAnimationSkill() {
  const engine::Vector3 at = transform()->position();
  splashedEnemies.clear();
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, runtimeStat.attackRange))
    splashedEnemies.emplace_back(unit);
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  // Copied: a hit may end other units (a summon's death reaction).
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  // The amount goes in as magic although it comes from attack power: 1.3 × 95 = 123.5, cut to 123.
  // A unit that ended during the loop gives null and is skipped.
  for (const engine::Ref<UnitBehaviour>& ref : victims)
    if (UnitBehaviour* unit = ref.Get())
      if (unit->Attacked(0, amount, this, IsCritical())) GiveBleed(*unit);
  MaidBehaviour::OnAnimationSkill();
}

void BardicheBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void BardicheBehaviour::OnAnimationUltimate() {
  // The bleed comes before the event, so the fresh one bursts with the rest.
  if (HasTarget()) GiveBleed(*target.Get());
  bleedUltimateEvent.Invoke();
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
