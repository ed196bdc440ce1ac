/*
 * Runs two routines each frame while Grace lives: one remembers units that come into her range,
 * the other rewards her when a remembered unit dies nearby. Both work on contactedUnits, while
 * contactedObjects records the colliders already examined. Her skill and ultimate are separate
 * from this and search the opposite side around her when their animation events arrive.
 */
#include "roster/maids/GraceBehaviour.h"

#include <algorithm>

#include "battle/framework/Splash.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "roster/effects/DamageOverTime.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(GraceBehaviour) {}

GraceBehaviour::GraceBehaviour() = default;
GraceBehaviour::~GraceBehaviour() = default;

void GraceBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  deathsGuide = std::make_shared<DeathsGuide>(engine::Ref<UnitBehaviour>(this));
  passiveConst1 = 0.01f * static_cast<float>(PassiveLevel());
  passiveConst2 = 0.03f * static_cast<float>(PassiveLevel());
  activeConst = 1.1f * static_cast<float>(ActiveLevel());
  // The routines start last because the rewards they pay out use the constants set above.
  StartRoutine(AddContactedUnitList());
  StartRoutine(CheckContactedUnitsDead());
}

bool GraceBehaviour::Contacted(const engine::Collider2D* collider) const {
  return std::any_of(contactedObjects.begin(), contactedObjects.end(),
                     [collider](const auto& seen) { return seen.Get() == collider; });
}

// Two lists are needed because one unit may own several colliders: each collider is examined once,
// and the unit is entered once.
void GraceBehaviour::MeetUnitsInRange() {
  const engine::Vector3 here = transform()->position();
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll({here.x, here.y}, runtimeStat.attackRange)) {
    if (Contacted(collider)) continue;
    // The collider is recorded before the unit lookup, so colliders without a unit are also
    // skipped from then on. Entries are not removed when a unit dies, which keeps a forgotten unit
    // from being entered again through the same collider.
    contactedObjects.emplace_back(collider);
    UnitBehaviour* unit = collider->gameObject()->GetComponent<UnitBehaviour>();
    if (!unit) continue;
    const bool known = std::any_of(contactedUnits.begin(), contactedUnits.end(),
                                   [unit](const auto& met) { return met.Get() == unit; });
    if (!known) contactedUnits.emplace_back(unit);
  }
}

void GraceBehaviour::HandleOneDeath() {
  const auto dead = std::find_if(contactedUnits.begin(), contactedUnits.end(), [](const auto& met) {
    const UnitBehaviour* unit = met.Get();
    // A reference that no longer resolves does not count as a death, so it brings no reward.
    return unit && !unit->isAlive;
  });
  if (dead == contactedUnits.end()) return;
  const UnitBehaviour* unit = dead->Get();
  const float range = runtimeStat.attackRange;
  // Squared lengths are compared, and the border is outside: with range 3, a body at (2, 2) from
  // her gives 8 < 9 and pays, one at (3, 0) gives 9 and does not.
  if ((unit->transform()->position() - transform()->position()).sqrMagnitude() < range * range) {
    // A unit without character data is not a nurse and so pays the maid's reward.
    const bool nurse =
        unit->character && unit->character->species == Vestrel::Common::Species::nurse;
    Healed(MaidKit::Amount(nurse ? passiveConst1 : passiveConst2, runtimeStat.hp));
    ChargeMP(nurse ? NURSE_MP : MAID_MP);
  }
  // Erasing comes last, since the iterator and the unit are used up to here, and it also happens
  // out of range, so that the next call can reach the next death.
  contactedUnits.erase(dead);
}

engine::Routine GraceBehaviour::AddContactedUnitList() {
  while (isAlive) {
    MeetUnitsInRange();
    co_await engine::NextFrame{};
  }
}

engine::Routine GraceBehaviour::CheckContactedUnitsDead() {
  while (isAlive) {
    HandleOneDeath();
    co_await engine::NextFrame{};
  }
}

engine::Routine GraceBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void GraceBehaviour::OnAnimationSkill() {
  const engine::Vector3 here = transform()->position();
  // References are collected first and resolved again before each hit, because an earlier hit may
  // have removed a later victim.
  std::vector<engine::Ref<UnitBehaviour>> victims;
  for (UnitBehaviour* unit :
       Splash::FindSplash(!faction, {here.x, here.y}, runtimeStat.attackRange))
    victims.emplace_back(unit);
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    UnitBehaviour* unit = ref.Get();
    if (!unit) continue;
    const BattleNumber full = unit->runtimeStat.hp;
    // The share runs from 0 at full HP towards 1: with 50 of 200 HP left it is 150 / 200 = 0.75,
    // so at AL 1 the factor is 1.1 + 0.75 = 1.85. A maximum of 0 gives 0 and avoids a division by
    // zero.
    const float missing = full > 0
                              ? static_cast<float>(AddBattleNumbers(full, -unit->fieldStat.hp)) /
                                    static_cast<float>(full)
                              : 0.0f;
    const BattleNumber amount = MaidKit::Amount(activeConst + missing, fieldStat.attackPower);
    unit->Attacked(amount, 0, this, IsCritical());
  }
  MaidBehaviour::OnAnimationSkill();
}

void GraceBehaviour::OnAnimationUltimate() {
  if (!HasTarget()) target = FindTarget();
  // The target only decides whether anything is marked; the circle itself is centred on Grace.
  if (HasTarget() && deathsGuide) {
    const engine::Vector3 here = transform()->position();
    std::vector<engine::Ref<UnitBehaviour>> marked;
    for (UnitBehaviour* unit :
         Splash::FindSplash(!faction, {here.x, here.y}, runtimeStat.attackRange))
      marked.emplace_back(unit);
    for (const engine::Ref<UnitBehaviour>& ref : marked)
      if (UnitBehaviour* unit = ref.Get()) unit->AddBuff(deathsGuide);
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
