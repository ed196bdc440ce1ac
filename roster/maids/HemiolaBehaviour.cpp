/*
 * Puts sleep effects on the side opposite Hemiola: an aura registered with the party at set-up, a
 * magic hit plus buff around her target, and a crowd control for the whole side. Awake creates the
 * aura and the crowd control, and the latter is kept for each later ultimate.
 */
#include "roster/maids/HemiolaBehaviour.h"

#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(HemiolaBehaviour) {}

HemiolaBehaviour::HemiolaBehaviour() = default;
HemiolaBehaviour::~HemiolaBehaviour() = default;

void HemiolaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  babyIsSleeping = std::make_shared<BabyIsSleeping>(engine::Ref<UnitBehaviour>(this));
  timeToSleep = std::make_unique<TimeToSleep>(this);
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, babyIsSleeping);
}

engine::Routine HemiolaBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void HemiolaBehaviour::OnAnimationSkill() {
  const auto shush = std::make_shared<Shush>(engine::Ref<UnitBehaviour>(this));
  if (!HasTarget()) target = FindTarget();
  if (HasTarget()) {
    const engine::Vector3 at = target->transform()->position();
    std::vector<engine::Ref<UnitBehaviour>> victims;
    for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, SHUSH_RADIUS))
      victims.emplace_back(unit);
    // The amount is read once, so every victim of this use faces the same magic attack power.
    const BattleNumber amount = fieldStat.magicAttackPower;
    for (const engine::Ref<UnitBehaviour>& ref : victims) {
      if (UnitBehaviour* unit = ref.Get()) unit->Attacked(0, amount, this, IsCritical());
      // The reference is resolved a second time because the hit just above may have removed the
      // unit.
      if (UnitBehaviour* unit = ref.Get()) unit->AddBuff(shush);
    }
  }
  MaidBehaviour::OnAnimationSkill();
}

void HemiolaBehaviour::OnAnimationUltimate() {
  // timeToSleep is still empty when Awake stopped early, so it is checked along with the party
  // before being dereferenced.
  if (Party* roster = party.Get(); roster && timeToSleep)
    roster->RegisterCC(this, !faction, *timeToSleep);
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
