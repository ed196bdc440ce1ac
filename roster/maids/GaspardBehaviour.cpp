/*
 * Feeds Gaspard from magic she receives and from enemies she hits, and attaches her drain zone.
 * Awake derives the MP bonus and the healing share from her levels, and the hit and skill handlers
 * read them later.
 */
#include "roster/maids/GaspardBehaviour.h"

#include "battle/framework/AOEBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(GaspardBehaviour) {
  type.Field("gaspardOfTheNight", &GaspardBehaviour::gaspardOfTheNight);
}

void GaspardBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  // The cast drops the fraction before 1 is added: PL 9 gives 1.8, so 1 + 1 = 2, and PL 10 gives 2
  // + 1 = 3.
  passiveConst = static_cast<int32_t>(static_cast<double>(PassiveLevel()) * 0.2) + 1;
  activeConst = MaidKit::Constant(0.03f, 0.003f, ActiveLevel());
}

bool GaspardBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical) {
  // The base handles the hit first because the bonus depends on its result. The test below looks
  // at the incoming magic amount, not at the damage finally dealt.
  const bool landed = MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
  if (landed && magicAttackPower > 0) ChargeMP(passiveConst);
  return landed;
}

engine::Routine GaspardBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void GaspardBehaviour::OnAnimationSkill() {
  const int landed =
      MaidKit::AttackAround(*this, transform()->position(), runtimeStat.attackRange, 0,
                            MaidKit::Amount(SKILL_FACTOR, fieldStat.magicAttackPower));
  const float perHit = static_cast<float>(runtimeStat.hp) * activeConst;
  // Truncation comes after the multiplication, so fractions add up: 12.5 per hit and two landed
  // hits heal 25, not 24.
  Healed(ToBattleNumber(perHit * static_cast<float>(landed)));
  MaidBehaviour::OnAnimationSkill();
}

void GaspardBehaviour::OnAnimationUltimate() {
  if (const engine::GameObject* original = gaspardOfTheNight.Get()) {
    engine::GameObject* made =
        engine::Instantiate(*original, transform()->position(), engine::Quaternion{}, transform());
    // A failed instantiation and a template without a zone end in the same error, and the ultimate
    // still finishes through the base.
    if (auto* zone = made ? made->GetComponent<AOEBehaviour>() : nullptr)
      zone->Initialize(this);
    else
      engine::Log::Error("gaspard: the drain zone template holds no zone");
  } else {
    engine::Log::Error("gaspard: no drain zone template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
