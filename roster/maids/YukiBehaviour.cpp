/*
 * Puts a standing aura on the opposite side and hits groups with ice. Awake makes the aura and the
 * one Freezing that each ultimate registers again; if Awake stops early, freezing stays null and
 * the ultimate only runs the base step.
 */
#include "roster/maids/YukiBehaviour.h"

#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(YukiBehaviour) {}

// Defined here because Freezing is only declared in the header, and the unique_ptr needs the whole
// type to delete it.
YukiBehaviour::YukiBehaviour() = default;
YukiBehaviour::~YukiBehaviour() = default;

void YukiBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  freezing = std::make_unique<Freezing>(this);
  frostAura = std::make_shared<FrostAura>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, frostAura);
}

engine::Routine YukiBehaviour::ActiveSkill() {
  if (!HasTarget()) target = FindTarget();
  return MaidKit::SkillAfterWalk(*this);
}

void YukiBehaviour::OnAnimationSkill() {
  // Looked for again, since the target found before the walk may be gone by now.
  if (!HasTarget()) target = FindTarget();
  if (HasTarget()) {
    const engine::Vector3 at = target->transform()->position();
    LookAt(at.x);
    splashedEnemies.clear();
    for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, SKILL_RADIUS))
      splashedEnemies.emplace_back(unit);
    // One charge for the whole use, shared by all its victims.
    const auto charge = std::make_shared<RefrigerantCharge>(engine::Ref<UnitBehaviour>(this));
    // The loop runs over a local copy, so a change to splashedEnemies during a hit can't upset it.
    const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
    for (const engine::Ref<UnitBehaviour>& ref : victims) {
      if (UnitBehaviour* unit = ref.Get())
        unit->Attacked(0, fieldStat.magicAttackPower, this, false);
      // The reference is read again because the hit may have removed the unit.
      if (UnitBehaviour* unit = ref.Get()) unit->AddBuff(charge);
    }
  }
  MaidBehaviour::OnAnimationSkill();
}

void YukiBehaviour::OnAnimationUltimate() {
  if (Party* roster = party.Get(); roster && freezing)
    roster->RegisterCC(this, !faction, *freezing);
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
