/*
 * Runs the close-range fighting of Lasa and her soldiers and gives her skill and ultimate their
 * effects. Awake works out the level constants and the squared close range; CloseRangeLoop,
 * reached through either class's RepeatNormalAttack, then picks the clip for each blow, and
 * OnAnimationAttack2 deals the heavier strike. WaitForSkillCondition lets a running attack or
 * ultimate clip finish before it stops the fight and starts the skill. The ultimate copies her
 * close range into each soldier, because the shared loop reads it from the unit it drives.
 */
#include "roster/maids/LasaBehaviour.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(LasaBehaviour) {
  type.Field("victoryFlag", &LasaBehaviour::victoryFlag);
  type.Field("lasaSoldier", &LasaBehaviour::lasaSoldier);
  type.Field("lasaAttack2", &LasaBehaviour::lasaAttack2);
  type.Method("OnAnimationAttack2", &LasaBehaviour::OnAnimationAttack2);
}
VESTREL_TYPE(LasaSoldierBehaviour) {
  type.Field("bye", &LasaSoldierBehaviour::bye);
  type.Method("OnAnimationAttack2", &LasaSoldierBehaviour::OnAnimationAttack2);
}

using Vestrel::Common::EState;

namespace {

float SqrDistance(const AttackingUnitBehaviour& unit) {
  return (unit.transform()->position() - unit.target->transform()->position()).sqrMagnitude();
}

// Without an animator the answer is false, so a missing figure never holds back
// WaitForSkillCondition.
bool PlaysAnyOf(const engine::Animator* animator, std::initializer_list<std::string_view> states) {
  if (!animator) return false;
  const std::string& current = animator->currentStateName();
  return std::find(states.begin(), states.end(), current) != states.end();
}

}  // namespace

LasaBehaviour::LasaBehaviour() = default;
LasaBehaviour::~LasaBehaviour() = default;

float LasaBehaviour::CloseRangeSquare(float range) {
  const float first = range * CLOSE_RANGE_SHARE;
  const float second = first * range;
  return second * CLOSE_RANGE_SHARE;
}

void LasaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.5f, 0.05f, PassiveLevel());
  ultimateConst = MaidKit::Constant(0.5f, 0.05f, UltimateLevel());
  passiveRadiusSquare = CloseRangeSquare(runtimeStat.attackRange);
  summoner = std::make_unique<Summoner>(this);
}

// Both references are held across waits, so they must outlive the routine: pass a member of the
// unit, not a temporary.
engine::Routine LasaBehaviour::CloseRangeLoop(AttackingUnitBehaviour& unit,
                                              const float& closeSquare) {
  while (unit.HasTarget() &&
         SqrDistance(unit) <= unit.fieldStat.attackRange * unit.fieldStat.attackRange) {
    co_await unit.waitUntilNormalAttackCooldownSet;
    // The target can be lost during the wait; the loop's condition then ends the loop, and
    // normalAttackFinished is still set.
    if (!unit.HasTarget()) continue;
    unit.originalTargetPosition = unit.target->transform()->position();
    unit.state = EState::normalAttack;
    if (engine::Animator* figure = unit.animator.Get())
      figure->Play(SqrDistance(unit) <= closeSquare ? "Attack2" : "Attack");
  }
  unit.normalAttackFinished = true;
}

engine::Routine LasaBehaviour::RepeatNormalAttack() {
  return CloseRangeLoop(*this, passiveRadiusSquare);
}

// At PL 10 passiveConst is 2, so 150 ATK strikes for 300. The cooldown state follows even when the
// target is gone.
void LasaBehaviour::OnAnimationAttack2() {
  if (HasTarget())
    GiveDamage(MaidKit::Amount(passiveConst, fieldStat.attackPower),
               MaidKit::Amount(passiveConst, fieldStat.magicAttackPower));
  MaidKit::PlayOnce(*this, lasaAttack2);
  normalAttackSet = false;
  state = EState::waitingForNormalAttackCooldown;
}

engine::Routine LasaBehaviour::WaitForSkillCondition() {
  while (skillSet) {
    if (PlaysAnyOf(animator.Get(), {"Attack", "Attack2", "Ultimate"})) {
      co_await engine::NextFrame{};
      continue;
    }
    if (HasTarget()) {
      StopFight();
      ActiveSkillReference = StartRoutine(ActiveSkill());
      co_return;
    }
    // A target found here is used on the next pass, after the clips have been checked again.
    target = FindTarget();
    co_await waitForTargetFrequency;
  }
}

engine::Routine LasaBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

void LasaBehaviour::OnAnimationSkill() {
  MaidKit::PlaceZone(*this, victoryFlag.Get(), transform()->position(), "victory flag");
  MaidBehaviour::OnAnimationSkill();
}

void LasaBehaviour::OnAnimationUltimate() {
  if (summoner) {
    const float facing = MaidKit::Facing(*this);
    for (uint32_t i = 0; i < SOLDIER_COUNT; ++i) {
      auto* soldier =
          MaidKit::MakeSummon<LasaSoldierBehaviour>(*this, lasaSoldier.Get(), "soldier");
      if (!soldier) break;
      MaidKit::TakeLocalRotation(*this, *soldier);
      soldier->InitializeFromSummoner(this, MaidKit::LevelOf(*this), SOLDIER_LIFE_SPAN);
      // Written after InitializeFromSummoner so that initialisation cannot replace it. At UL 10
      // the constant is 1 and a soldier gets her full ATK.
      soldier->fieldStat.attackPower = MaidKit::Amount(ultimateConst, fieldStat.attackPower);
      soldier->passiveRadiusSquare = passiveRadiusSquare;
      summoner->Summon(soldier->gameObject(),
                       transform()->position() + MaidKit::Offset(soldierPositions[i], facing));
    }
  }
  MaidBehaviour::OnAnimationUltimate();
}

// ---- the soldier

void LasaSoldierBehaviour::Awake() {
  animatorControllerPath = "AnimatorControllers/Fortuna";
  SummonedMaidBehaviour::Awake();
  if (!ready()) return;
  // Set after the base Awake, so the base set-up cannot overwrite it.
  fieldStat.hp = 1;
  Dead.Add(this, &LasaSoldierBehaviour::PlayBye);
}

engine::Routine LasaSoldierBehaviour::RepeatNormalAttack() {
  return LasaBehaviour::CloseRangeLoop(*this, passiveRadiusSquare);
}

void LasaSoldierBehaviour::OnAnimationAttack2() {
  // The doubling adds BattleNumbers and does not pass through the single precision of
  // MaidKit::Amount.
  if (HasTarget())
    GiveDamage(AddBattleNumbers(fieldStat.attackPower, fieldStat.attackPower),
               AddBattleNumbers(fieldStat.magicAttackPower, fieldStat.magicAttackPower));
  normalAttackSet = false;
  state = EState::waitingForNormalAttackCooldown;
}

engine::Routine LasaSoldierBehaviour::ActiveSkill() { return MaidKit::EmptySummonSkill(*this); }

void LasaSoldierBehaviour::PlayBye() { MaidKit::PlayOnce(*this, bye); }

}  // namespace Vestrel
