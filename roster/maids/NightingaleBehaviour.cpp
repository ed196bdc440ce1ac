/*
 * Heals its own side, one unit with the skill and all living units with the ultimate. Awake stores
 * the two level factors and a pointer to the roster's live list, which both heals read, so units
 * that join or leave later are taken into account.
 */
#include "roster/maids/NightingaleBehaviour.h"

#include "battle/framework/Party.h"
#include "roster/effects/Auras.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(NightingaleBehaviour) {}

NightingaleBehaviour::NightingaleBehaviour() = default;
NightingaleBehaviour::~NightingaleBehaviour() = default;

void NightingaleBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
  ultimateConst = MaidKit::Constant(1.0f, 0.1f, UltimateLevel());
  // Stays null if Awake returned early, so both users of the list check it first.
  friendlyUnits = MaidKit::OwnSide(*this);
  placebo = std::make_shared<Placebo>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(faction, placebo);
}

engine::Routine NightingaleBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

UnitBehaviour* NightingaleBehaviour::LowestShareUnit() {
  if (!friendlyUnits) return nullptr;
  UnitBehaviour* candidate = nullptr;
  float best = 1.0f;
  for (const engine::Ref<UnitBehaviour>& ref : *friendlyUnits) {
    UnitBehaviour* unit = ref.Get();
    // Skipping a maximum of 0 or less also protects the division below.
    if (!unit || !unit->isAlive || unit->runtimeStat.hp <= 0) continue;
    const float share =
        static_cast<float>(unit->fieldStat.hp) / static_cast<float>(unit->runtimeStat.hp);
    // The first valid unit is accepted whatever its share, so a side at full HP still yields a
    // target. A unit at 50 of 200 (0.25) is preferred to one at 40 of 100 (0.4), despite having
    // more HP.
    if (!candidate || share < best) {
      candidate = unit;
      best = share;
    }
  }
  return candidate;
}

void NightingaleBehaviour::OnAnimationSkill() {
  if (UnitBehaviour* chosen = LowestShareUnit())
    chosen->Healed(MaidKit::Amount(activeConst, fieldStat.magicAttackPower));
  MaidBehaviour::OnAnimationSkill();
}

void NightingaleBehaviour::OnAnimationUltimate() {
  if (friendlyUnits) {
    const BattleNumber amount = MaidKit::Amount(ultimateConst, fieldStat.magicAttackPower);
    // The copy keeps the loop valid should healing alter the roster's list.
    const std::vector<engine::Ref<UnitBehaviour>> units = *friendlyUnits;
    for (const engine::Ref<UnitBehaviour>& ref : units)
      if (UnitBehaviour* unit = ref.Get(); unit && unit->isAlive) unit->Healed(amount);
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
