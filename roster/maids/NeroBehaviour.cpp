/*
 * Drives a melee attacker who dashes to the weakest enemy, strikes and then cloaks, along with a
 * summoned double that shares the dash step. The skill is a chain of routines: ActiveSkill starts
 * the jump, the jump moves one step per frame until it ends, then strikes and starts the cloak.
 * The animation callback runs independently of that chain and switches off the ghost trail.
 * Colours go through one property block per unit, which the cloak tints and restores.
 */
#include "roster/maids/NeroBehaviour.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(NeroBehaviour) {
  type.Field("summonedNero", &NeroBehaviour::summonedNero);
  type.Field("skillPre", &NeroBehaviour::skillPre);
  type.Field("ultimatePre", &NeroBehaviour::ultimatePre);
  type.Method("SetColor", &NeroBehaviour::SetColor);
  type.Method("ReturnColor", &NeroBehaviour::ReturnColor);
}
VESTREL_TYPE(SummonedNeroBehaviour) {}

using Vestrel::Common::EState;
using Vestrel::Common::Targetability;

NeroBehaviour::NeroBehaviour() = default;
NeroBehaviour::~NeroBehaviour() = default;

void NeroBehaviour::Awake() {
  // Before the maid's set-up.
  block = engine::MaterialPropertyBlock{};
  tintColor = MaidKit::HtmlColor("#84BEC1");
  blackColor = MaidKit::HtmlColor("#002C50");
  // Subscribed so that a win in the middle of a cloak still restores the normal colours.
  StageManager::Win.Add(this, &NeroBehaviour::ReturnColor);
  skeletonGhost = gameObject()->GetComponentInChildren<engine::SkeletonGhost>(true);
  SetGhosting(false);
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  // Must follow the base Awake and run once, since it adds to the stat in place. With agility 110
  // and passive level 5 the share is 16.5, truncated to 16, giving 126.
  fieldStat.agility = AddBattleNumbers(
      fieldStat.agility, MaidKit::LevelShare(fieldStat.agility, PASSIVE_SHARE, PassiveLevel()));
  activeConst = MaidKit::Constant(1.5f, 0.2f, ActiveLevel());
  ultimateConst = MaidKit::Constant(6.0f, 0.6f, UltimateLevel());
  // Created last, so it stays null for a maid who left Awake early; the ultimate checks for that.
  summoner = std::make_unique<Summoner>(this);
}

void NeroBehaviour::SetGhosting(bool on) {
  if (engine::SkeletonGhost* ghost = skeletonGhost.Get()) ghost->ghostingEnabled = on;
}

UnitBehaviour* NeroBehaviour::FindTarget() {
  Party* roster = party.Get();
  return roster ? roster->FindTarget(this, Criteria::hp, false) : nullptr;
}

// Sets the state and plays the animation itself. It finishes after one frame, while the dash
// carries on in a routine of its own.
engine::Routine NeroBehaviour::ActiveSkill() {
  state = EState::skill;
  if (engine::Animator* figure = animator.Get()) figure->Play("Skill");
  MaidKit::PlayOnce(*this, skillPre);
  StartRoutine(NyanNyanJump());
  SetGhosting(true);
  co_await engine::NextFrame{};
}

// Reads the target's position anew on each call, so the dash follows a moving target. Squared
// lengths are compared to avoid a square root: a range of 5 is passed as 25. At 100 units a
// second, a frame of 0.02 s moves the unit up to 2 units, and MoveTowards never overshoots the
// target.
bool NeroBehaviour::DashStep(AttackingUnitBehaviour& unit, float rangeSquared) {
  UnitBehaviour* goal = unit.target.Get();
  if (!goal) return false;
  const engine::Vector3 at = goal->transform()->position();
  if ((unit.transform()->position() - at).sqrMagnitude() <= rangeSquared) return false;
  unit.LookAt(at.x);
  unit.transform()->SetPosition(engine::Vector3::MoveTowards(
      unit.transform()->position(), at, DASH_SPEED * engine::Time::deltaTime()));
  return true;
}

engine::Routine NeroBehaviour::NyanNyanJump() {
  const float rangeSquared = fieldStat.attackRange * fieldStat.attackRange;
  while (DashStep(*this, rangeSquared)) co_await engine::NextFrame{};
  // The dash also ends when the target disappears, so it is tested again before the strike. The
  // cloak starts either way.
  if (HasTarget())
    target->Attacked(MaidKit::Amount(activeConst, fieldStat.attackPower), 0, this, IsCritical());
  StartRoutine(Cloaking());
}

void NeroBehaviour::OnAnimationSkill() {
  SetGhosting(false);
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine NeroBehaviour::Cloaking() {
  // Targetability changes before the retarget, here and at the end, so that opponents choose again
  // under the new value rather than the old one.
  targetability = Targetability::cloacked;
  MaidKit::RetargetOpposite(*this);
  SetColor();
  co_await cloakingDuration;
  ReturnColor();
  targetability = Targetability::normal;
  MaidKit::RetargetOpposite(*this);
}

void NeroBehaviour::SetColor() { MaidKit::Tint(*this, block, tintColor, blackColor); }

void NeroBehaviour::ReturnColor() {
  MaidKit::Tint(*this, block, engine::Color::white(), engine::Color::black());
}

void NeroBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void NeroBehaviour::OnAnimationUltimate() {
  if (summoner)
    MaidKit::Summon<SummonedNeroBehaviour>(*this, *summoner, summonedNero.Get(), "double",
                                           ultimateConst, transform()->localPosition(), true);
  MaidBehaviour::OnAnimationUltimate();
}

void SummonedNeroBehaviour::Awake() {
  // Set ahead of the base Awake so that the path is already in place during the base set-up.
  animatorControllerPath = "AnimatorControllers/Nero";
  SummonedMaidBehaviour::Awake();
  block = engine::MaterialPropertyBlock{};
  tintColor = MaidKit::HtmlColor("#84BEC1");
  MaidKit::Tint(*this, block, engine::Color::black(), engine::Color::black());
}

UnitBehaviour* SummonedNeroBehaviour::FindTarget() {
  Party* roster = party.Get();
  return roster ? roster->FindTarget(this, Criteria::hp, false) : nullptr;
}

engine::Routine SummonedNeroBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

// Here the dash begins at the animation event, whereas Nero's begins together with the skill.
void SummonedNeroBehaviour::OnAnimationSkill() {
  StartRoutine(NyanNyanJump());
  SummonedMaidBehaviour::OnAnimationSkill();
}

engine::Routine SummonedNeroBehaviour::NyanNyanJump() {
  const float rangeSquared = fieldStat.attackRange * fieldStat.attackRange;
  while (NeroBehaviour::DashStep(*this, rangeSquared)) co_await engine::NextFrame{};
  // Uses the double's own attack power with no level factor, and no cloak follows.
  if (HasTarget()) target->Attacked(fieldStat.attackPower, 0, this, IsCritical());
}

}  // namespace Vestrel
