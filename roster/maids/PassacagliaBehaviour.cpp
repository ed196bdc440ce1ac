/*
 * Ties a maid's attack power to her HP and gives her a leaping skill and a timed overheat. HP
 * changes arrive through ReduceHP and IncreaseHP, which write the change straight into
 * fieldStat.attackPower. The skill runs in two parts: ActiveSkill starts the animation and the
 * leap, and OnAnimationSkill deals the landing damage. The ultimate doubles the same attack power
 * and sets overHeatOn, which both Attacked forms read, until OverHeatOffAfterSeconds undoes it.
 */
#include "roster/maids/PassacagliaBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/CrowdControls.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(PassacagliaBehaviour) {}

using Vestrel::Common::EState;

// Defined here because the header merely declares Faint, and deleting it through the unique_ptr
// needs the full type.
PassacagliaBehaviour::PassacagliaBehaviour() = default;
PassacagliaBehaviour::~PassacagliaBehaviour() = default;

void PassacagliaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  faint = std::make_unique<Faint>(this);
  blackColor = MaidKit::HtmlColor("#cf8121");
  skeletonGhost = gameObject()->GetComponentInChildren<engine::SkeletonGhost>(true);
  SetGhosting(false);
  passiveConst = MaidKit::Constant(1.0f, 0.1f, PassiveLevel());
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
  ultimateOffSeconds = MaidKit::Constant(3.0f, 0.3f, UltimateLevel());
}

void PassacagliaBehaviour::SetGhosting(bool on) {
  if (engine::SkeletonGhost* ghost = skeletonGhost.Get()) ghost->ghostingEnabled = on;
}

void PassacagliaBehaviour::SetBlackTint(engine::Color color) {
  // The colour goes into the block first; the renderer gets it when the block is handed over.
  block.SetColor(blackTintProperty, color);
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetPropertyBlock(block);
}

// runtimeStat.hp is the maximum and the divisor, so a maximum of 0 or less gives no share.
BattleNumber PassacagliaBehaviour::AttackShare(BattleNumber hp) const {
  if (runtimeStat.hp <= 0) return 0;
  const float share = static_cast<float>(hp) / static_cast<float>(runtimeStat.hp) *
                      static_cast<float>(fieldStat.attackPower);
  return ToBattleNumber(passiveConst * share);
}

bool PassacagliaBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                    UnitBehaviour* attacker, bool isCritical) {
  if (overHeatOn) return MaidBehaviour::Attacked(0, 0, attacker, false);
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool PassacagliaBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                    UnitBehaviour* attacker, bool isCritical,
                                    BattleNumber& damage) {
  if (overHeatOn) return MaidBehaviour::Attacked(0, 0, attacker, false, damage);
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

// The share is taken from the attack power before this change. With 1000 max HP, passive level 5
// and attack 201, a loss of 100 adds 1.5 × 20.1 = 30.15, truncated to 30, giving 231. Healing 100
// then takes 34 of those 231 and leaves 197, so a loss and an equal heal do not cancel out.
void PassacagliaBehaviour::ReduceHP(BattleNumber damage) {
  MaidBehaviour::ReduceHP(damage);
  fieldStat.attackPower = AddBattleNumbers(fieldStat.attackPower, AttackShare(damage));
}

void PassacagliaBehaviour::IncreaseHP(BattleNumber increment) {
  // Only the HP the heal gave back counts: a heal cut off by the cap takes nothing for the rest.
  const BattleNumber before = fieldStat.hp;
  MaidBehaviour::IncreaseHP(increment);
  const BattleNumber gained = fieldStat.hp - before;
  if (gained > 0)
    fieldStat.attackPower = AddBattleNumbers(fieldStat.attackPower, -AttackShare(gained));
}

engine::Routine PassacagliaBehaviour::ActiveSkill() {
  state = EState::skill;
  // Remembered now so that the landing still has a centre if the target is gone by then.
  if (HasTarget()) originalTargetPosition = target->transform()->position();
  if (engine::Animator* figure = animator.Get()) figure->Play("Skill");
  // The leap runs as its own routine, so this one can finish after a single frame while she is
  // still in flight.
  StartRoutine(LeapAttack());
  SetGhosting(true);
  co_await engine::NextFrame{};
}

// Follows a moving target, since its position is read every frame, while the range is the one she
// had at the start. A frame of 0.02 s moves her at most 1.4 units, and MoveTowards does not pass
// the target. Losing the target ends the leap where she is.
engine::Routine PassacagliaBehaviour::LeapAttack() {
  const float rangeSquared = fieldStat.attackRange * fieldStat.attackRange;
  while (HasTarget()) {
    const engine::Vector3 at = target->transform()->position();
    if ((transform()->position() - at).sqrMagnitude() <= rangeSquared) break;
    LookAt(at.x);
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), at,
                                                          LEAP_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

void PassacagliaBehaviour::OnAnimationSkill() {
  // The blast is centred on the target, not on her, so it does not depend on how far the leap got.
  const engine::Vector3 at = MaidKit::TargetOrRemembered(*this);
  splashedEnemies.clear();
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, LANDING_RADIUS))
    splashedEnemies.emplace_back(unit);
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    UnitBehaviour* unit = ref.Get();
    // The faint is sent after a hit that landed; a unit that was missed gets neither damage nor
    // faint.
    if (unit && unit->Attacked(amount, 0, this, false) && faint) unit->CCEvent.Invoke(*faint);
  }
  SetGhosting(false);
  MaidBehaviour::OnAnimationSkill();
}

void PassacagliaBehaviour::OnAnimationUltimate() {
  SetBlackTint(blackColor);
  fieldStat.attackPower = AddBattleNumbers(fieldStat.attackPower, fieldStat.attackPower);
  overHeatOn = true;
  StartRoutine(OverHeatOffAfterSeconds());
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine PassacagliaBehaviour::OverHeatOffAfterSeconds() {
  engine::WaitForSeconds wait{ultimateOffSeconds};
  co_await wait;
  SetBlackTint(engine::Color{0, 0, 0, 1});
  // Halves the value of this moment, so changes made during the overheat are halved as well: 100
  // doubled to 200 and raised to 220 by true damage ends at 110.
  fieldStat.attackPower = MaidKit::Amount(0.5f, fieldStat.attackPower);
  overHeatOn = false;
  if (comingOut) comingOut->HideUltimateFireEffect();
}

// A stage can end in the middle of an overheat, so the fire effect is hidden here without waiting
// for the timer.
void PassacagliaBehaviour::OnStageClear() {
  MaidBehaviour::OnStageClear();
  if (comingOut) comingOut->HideUltimateFireEffect();
}

}  // namespace Vestrel
