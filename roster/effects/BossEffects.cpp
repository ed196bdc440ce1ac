/*
 * Implements the bosses' timed or caster-bound buffs and their damage zones. A buff's Apply
 * attaches its visual, listens for the caster's death and, where it changes stats, stores the
 * amount that Undo later reverses; the exit routines decide when some of them end. The zones act
 * through Effect, which sends damage by way of HitInside to the units Inside returns. Attack
 * numbers come from the caster, and a caster that is gone counts as 0.
 */
#include "roster/effects/BossEffects.h"

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "roster/effects/ZoneSupport.h"

namespace Vestrel {

using Effects::Inside;
using Effects::Lower;
using Effects::Raise;
using Effects::Scaled;
using Effects::ScaledDouble;

VESTREL_TYPE(N1Skill4) {}
VESTREL_TYPE(PoisonBottle) {}
VESTREL_TYPE(CorrosiveGas) {}

namespace {

BattleNumber AttackOf(UnitBehaviour* unit) { return unit ? unit->fieldStat.attackPower : 0; }
BattleNumber MagicOf(UnitBehaviour* unit) { return unit ? unit->fieldStat.magicAttackPower : 0; }

void HitInside(AOEBehaviour& zone, BattleNumber physical, BattleNumber magic) {
  UnitBehaviour* from = zone.caster.Get();
  // The list holds references, so each unit is resolved just before its own hit and skipped if it
  // no longer exists.
  for (const engine::Ref<UnitBehaviour>& unit : Inside(zone))
    if (UnitBehaviour* u = unit.Get()) u->Attacked(physical, magic, from, false);
}

}  // namespace

// ToxicMaterialInjection

ToxicMaterialInjection::ToxicMaterialInjection(engine::Ref<UnitBehaviour> caster)
    : BuffKind(caster) {
  buffName = "ToxicMaterialInjection";
  effect = Effects::EffectTemplate("Debuff");
}

// No stat is touched here, so this kind needs no Undo; its damage comes from the exit routine.
void ToxicMaterialInjection::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
}

void ToxicMaterialInjection::OnCasterDead() {
  // The flag is set before the buff is ended, so the routine sees it when it wakes from its wait
  // and leaves without another hit.
  casterDead = true;
  DisEffect();
}

engine::Routine ToxicMaterialInjection::ExitConditionChecker() {
  // Holds the buff alive while the routine is suspended, since ending it may drop the other
  // references and the loop still reads its fields.
  std::shared_ptr<Buff> keep = shared_from_this();
  // The hit comes before the wait: with a duration of 9, hits fall at 0, 1 and so on up to 8
  // seconds, and DisEffect follows at 9.
  while (duration > 0) {
    if (casterDead || !InForce()) co_return;
    UnitBehaviour* from = caster.Get();
    if (UnitBehaviour* holder = attachedUnit.Get())
      holder->Attacked(Scaled(SHARE, AttackOf(from)), 0, from, false);
    co_await waitForASecond;
    duration -= 1;
  }
  DisEffect();
}

// N2Buff

N2Buff::N2Buff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "N2Buff";
  effect = Effects::EffectTemplate("Buff");
}

void N2Buff::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
  // The full current defense is stored and added, so 80 becomes 160. If another buff then raises
  // it to 200, Undo still removes 80 and leaves 120.
  defDiff = holder.fieldStat.defense;
  Raise(holder.fieldStat.defense, defDiff);
}

void N2Buff::Undo(UnitBehaviour& holder) { Lower(holder.fieldStat.defense, defDiff); }

engine::Routine N2Buff::ExitConditionChecker() {
  std::shared_ptr<Buff> keep = shared_from_this();
  while (InForce()) {
    UnitBehaviour* holder = attachedUnit.Get();
    UnitBehaviour* from = caster.Get();
    // Distance is checked every frame against a squared limit of 4: 1.9 units (3.61) keeps the
    // buff, exactly 2 ends it. Losing either unit ends it as well.
    if (!holder || !from ||
        (holder->transform()->position() - from->transform()->position()).sqrMagnitude() >=
            sqrRadius) {
      DisEffect();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// N3Debuff

N3Debuff::N3Debuff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "N3Debuff";
  effect = Effects::EffectTemplate("Debuff");
}

void N3Debuff::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
  // Truncation favours the holder: 0.3 of 55 is 16.5, so 16 is taken and 39 remains.
  decrement = Scaled(CUT, holder.fieldStat.defense);
  Lower(holder.fieldStat.defense, decrement);
}

void N3Debuff::Undo(UnitBehaviour& holder) { Raise(holder.fieldStat.defense, decrement); }

// N6Debuff

N6Debuff::N6Debuff(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "N6Debuff";
  effect = Effects::EffectTemplate("Debuff");
}

void N6Debuff::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
  // Both cuts are taken from the values before lowering. An attack of 25 loses 22, not 22.5, and
  // keeps 3.
  atkPowerDecrement = Scaled(CUT, holder.fieldStat.attackPower);
  magicAtkPowerDecrement = Scaled(CUT, holder.fieldStat.magicAttackPower);
  Lower(holder.fieldStat.attackPower, atkPowerDecrement);
  Lower(holder.fieldStat.magicAttackPower, magicAtkPowerDecrement);
}

void N6Debuff::Undo(UnitBehaviour& holder) {
  Raise(holder.fieldStat.attackPower, atkPowerDecrement);
  Raise(holder.fieldStat.magicAttackPower, magicAtkPowerDecrement);
}

// The zones

void N1Skill4::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  // Fixed at set-up, so later changes to the owner's attack power do not reach the hit: 30 attack
  // power gives 300.
  attackPower = Scaled(FACTOR, AttackOf(owner));
}

void N1Skill4::Effect() {
  HitInside(*this, attackPower, 0);
  // The collider is optional, but the zone disables itself either way, which limits it to a single
  // hit.
  if (auto* area = gameObject()->GetComponent<engine::Collider2D>()) area->SetEnabled(false);
  SetEnabled(false);
}

// Magic power is read at each tick, so changes on the caster alter the next hit: 55 gives 16.
void PoisonBottle::Effect() { HitInside(*this, 0, ScaledDouble(SHARE, MagicOf(caster.Get()))); }

void CorrosiveGas::Effect() { HitInside(*this, 0, ScaledDouble(SHARE, MagicOf(caster.Get()))); }

}  // namespace Vestrel
