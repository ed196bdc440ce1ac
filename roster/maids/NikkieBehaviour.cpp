/*
 * Pulls a chosen enemy closer with a visible line and, during the ultimate, nullifies the power of
 * hits from everyone but the current target. The line renderer's enabled flag is shared state:
 * Pull and Duel switch it, and the routine that updates the end points runs for as long as it is
 * on. The ultimateOn flag links the duel to both Attacked overloads.
 */
#include "roster/maids/NikkieBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(NikkieBehaviour) { type.Field("ultimatePre", &NikkieBehaviour::ultimatePre); }

NikkieBehaviour::NikkieBehaviour() = default;
NikkieBehaviour::~NikkieBehaviour() = default;

void NikkieBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  lineRenderer = gameObject()->GetComponentInChildren<engine::LineRenderer>(true);
  ShowLine(false);
  fairFight = std::make_shared<FairFight>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(faction, fairFight);
  youCannotRunAway = std::make_shared<YouCannotRunAway>(engine::Ref<UnitBehaviour>(this));
  // Remembered here because the duel sets the character's value to 0 and needs the original to put
  // back.
  backupHitMP = character ? character->mpGainOnDamaged : 0;
  // At ultimate level 5 the duel lasts 4 + 0.4 × 5 = 6 seconds.
  duelSeconds = MaidKit::Constant(4.0f, 0.4f, UltimateLevel());
}

void NikkieBehaviour::ShowLine(bool shown) {
  if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(shown);
}

bool NikkieBehaviour::LineShown() const {
  const engine::LineRenderer* line = lineRenderer.Get();
  return line && line->enabled();
}

// Compares with the target at the moment of the hit, so if the target changes during a duel, the
// exemption moves with it. With no target, every non-null attacker is shielded against.
bool NikkieBehaviour::Shielded(const UnitBehaviour* attacker) const {
  return ultimateOn && attacker != target.Get();
}

bool NikkieBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                               UnitBehaviour* attacker, bool isCritical) {
  // Only the powers are zeroed. The hit still goes through the base method, which supplies the
  // return value; the overload with a damage output needs the same step.
  if (Shielded(attacker)) attackPower = magicAttackPower = 0;
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool NikkieBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                               UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (Shielded(attacker)) attackPower = magicAttackPower = 0;
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
}

engine::Routine NikkieBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void NikkieBehaviour::OnAnimationSkill() {
  // Replaces the current target with the enemy of highest magic attack power. Without a party the
  // old target is kept.
  if (Party* roster = party.Get())
    target = roster->FindTarget(this, Criteria::magicAttackPower, true);
  if (HasTarget()) {
    target->AddBuff(youCannotRunAway);
    StartRoutine(Pull());
  }
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine NikkieBehaviour::Pull() {
  // The line has to be shown before the position routine starts, because that routine ends as soon
  // as it finds the line hidden.
  ShowLine(true);
  StartRoutine(SetLineRendererPositions());
  while (HasTarget()) {
    engine::Transform* pulled = target->transform();
    const engine::Vector3 here = transform()->position();
    if ((pulled->position() - here).sqrMagnitude() <= PULL_STOP_SQR_DISTANCE) break;
    // The step is a fixed distance per frame and is not scaled by frame time, so the pull speed
    // depends on the frame rate.
    pulled->SetPosition(engine::Vector3::MoveTowards(pulled->position(), here, PULL_STEP));
    co_await engine::NextFrame{};
  }
  ShowLine(false);
}

engine::Routine NikkieBehaviour::SetLineRendererPositions() {
  while (LineShown()) {
    if (HasTarget()) {
      // LineShown() has just confirmed that the renderer exists, and nothing suspends in between,
      // so it is used without a null check.
      engine::LineRenderer* line = lineRenderer.Get();
      line->SetPositions({transform()->position(), target->transform()->position()});
    }
    co_await engine::NextFrame{};
  }
}

void NikkieBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void NikkieBehaviour::OnAnimationUltimate() {
  // A duel already running is not started again; otherwise the first one to finish would end the
  // shield and hide the line for both.
  if (!ultimateOn) StartRoutine(Duel());
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine NikkieBehaviour::Duel() {
  ultimateOn = true;
  if (character) character->mpGainOnDamaged = 0;
  ShowLine(true);
  StartRoutine(SetLineRendererPositions());
  engine::WaitForSeconds wait{duelSeconds};
  co_await wait;
  // Everything changed at the start is undone after the wait: the shield, the line and the MP
  // gained on being hit.
  ultimateOn = false;
  ShowLine(false);
  if (character) character->mpGainOnDamaged = backupHitMP;
  if (comingOut) comingOut->HideUltimateFireEffect();
}

}  // namespace Vestrel
