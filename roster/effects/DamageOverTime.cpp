/*
 * Runs the buffs that damage their holder once a second. A constructor fixes the damage factor
 * from the caster's level, Apply attaches the visual and settles what becomes of an older copy,
 * and ExitConditionChecker is the timer that hits and waits. Bleed's duration is shared between
 * that timer, OnUltimate and a newer Bleed's Apply, so the latter two can prolong a running bleed.
 * Ignition and DeathsGuide count their ticks in a local variable instead.
 */
#include "roster/effects/DamageOverTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

namespace Vestrel {

using Effects::LevelConst;
using Effects::Scaled;

namespace {

void PhysicalTick(UnitBehaviour& holder, UnitBehaviour* caster, float k) {
  // A missing caster does not stop the tick: the attack goes out with power 0. Otherwise k = 0.5
  // and 45 attack give 22.5, cut to 22.
  const BattleNumber power = caster ? Scaled(k, caster->fieldStat.attackPower) : 0;
  holder.Attacked(power, 0, caster, false);
}

void MagicTick(UnitBehaviour& holder, UnitBehaviour* caster, float k) {
  const BattleNumber power = caster ? Scaled(k, caster->fieldStat.magicAttackPower) : 0;
  holder.Attacked(0, power, caster, false);
}

}  // namespace

// Bleed

Bleed::Bleed(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Bleed";
  passiveConst = LevelConst(0.2f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "Bleed"));
  effect = Effects::EffectTemplate("Blood");
  ultimateEffect = Effects::EffectTemplate("SlashStraighRed");
}

Bleed* Bleed::BleedAlreadyAttached() const {
  UnitBehaviour* holder = attachedUnit.Get();
  if (!holder) return nullptr;
  for (const std::shared_ptr<Buff>& buff : holder->buffs)
    if (buff.get() != this && buff->buffName == "Bleed")
      if (auto* bleed = dynamic_cast<Bleed*>(buff.get())) return bleed;
  return nullptr;
}

void Bleed::Apply(UnitBehaviour& holder) {
  if (auto* source = dynamic_cast<BleedSource*>(caster.Get()))
    Listen<UnitBehaviour>(caster.Get(), source->BleedUltimateEvent(),
                          [](SkillBuff& self) { static_cast<Bleed&>(self).OnUltimate(); });
  if (Bleed* older = BleedAlreadyAttached()) {
    // The older bleed keeps its own caster and passiveConst: the newcomer adds time, not strength,
    // and leaves before showing a visual.
    older->duration = DURATION;
    DisEffect();
    return;
  }
  effectInstance = Effects::ShowEffect(&holder, effect);
}

engine::Routine Bleed::ExitConditionChecker() {
  while (duration > 0) {
    if (!InForce()) co_return;
    if (UnitBehaviour* holder = attachedUnit.Get())
      PhysicalTick(*holder, caster.Get(), passiveConst);
    co_await waitForASecond;
    // A reset to 5 that lands during the wait loses one here: with 2 left, it resumes as 4 and
    // gives four more ticks. Undisturbed, the hits fall at 0, 1, 2, 3 and 4 seconds.
    duration -= 1;
  }
  DisEffect();
}

void Bleed::OnUltimate() {
  if (!InForce()) return;
  UnitBehaviour* holder = attachedUnit.Get();
  if (!holder) return;
  ultimateEffectInstance = Effects::ShowEffect(holder, ultimateEffect);
  UnitBehaviour* from = caster.Get();
  // The ultimate level is read at the burst, while passiveConst dates from the constructor; level
  // 2 gives 3 + 0.3 × 2 = 3.6.
  const float level = Effects::UltimateLevelOf(from, "Bleed");
  const float k = LevelConst(3.0f, 0.3f, level);
  holder->Attacked(from ? Scaled(k, from->fieldStat.attackPower) : 0, 0, from, false);
  duration = DURATION;
}

// Ignition

Ignition::Ignition(engine::Ref<UnitBehaviour> caster, IgnitionType type)
    : SkillBuff(caster), ignitionType(type) {
  buffName = "Ignition";
  // The variant picks both the skill level that counts and the number of ticks: at level 5, normal
  // has a factor of 0.1 + 0.02 × 5 = 0.2 and active one of 1.5.
  switch (type) {
    case IgnitionType::normal:
      duration = 5;
      damageConst = LevelConst(0.1f, 0.02f, Effects::PassiveLevelOf(caster.Get(), "Ignition"));
      break;
    case IgnitionType::active:
      duration = 5;
      damageConst = LevelConst(1.0f, 0.1f, Effects::ActiveLevelOf(caster.Get(), "Ignition"));
      break;
    case IgnitionType::ultimate:
      duration = 8;
      damageConst = LevelConst(0.1f, 0.02f, Effects::UltimateLevelOf(caster.Get(), "Ignition"));
      break;
  }
  effect = Effects::EffectTemplate("Fire");
}

std::shared_ptr<Buff> Ignition::InstantiateBuff() {
  // The constructor runs again here, so the new copy takes its factor from the caster's level at
  // this moment.
  return std::make_shared<Ignition>(caster, ignitionType);
}

engine::Ref<engine::GameObject> Ignition::DisEffectByAnotherInstance() {
  if (UnitBehaviour* holder = attachedUnit.Get()) {
    auto& list = holder->buffs;
    std::shared_ptr<Buff> keep = weak_from_this().lock();
    std::erase_if(list, [this](const std::shared_ptr<Buff>& b) { return b.get() == this; });
  }
  return effectInstance;
}

void Ignition::Apply(UnitBehaviour& holder) {
  bool tookOver = false;
  // Active copies skip the takeover, so several can burn side by side, each with its own visual.
  if (ignitionType != IgnitionType::active) {
    // Walk a copy: each older copy leaves the list.
    const std::vector<std::shared_ptr<Buff>> held = holder.buffs;
    for (const std::shared_ptr<Buff>& buff : held) {
      if (buff.get() == this || buff->buffName != "Ignition") continue;
      auto* older = dynamic_cast<Ignition*>(buff.get());
      if (!older || older->ignitionType != ignitionType) continue;
      // The vector held still owns the older copy, so it stays valid here after leaving
      // holder.buffs.
      engine::Ref<engine::GameObject> visual = older->DisEffectByAnotherInstance();
      if (visual) {
        effectInstance = visual;
        tookOver = true;
      }
    }
  }
  if (!tookOver) effectInstance = Effects::ShowEffect(&holder, effect, 2.0f);
}

engine::Routine Ignition::ExitConditionChecker() {
  for (int tick = 0; static_cast<float>(tick) < duration; ++tick) {
    if (!InForce()) co_return;
    if (UnitBehaviour* holder = attachedUnit.Get()) MagicTick(*holder, caster.Get(), damageConst);
    co_await waitForASecond;
  }
  DisEffect();
}

// DeathsGuide

DeathsGuide::DeathsGuide(engine::Ref<UnitBehaviour> caster) : BuffKind(caster) {
  buffName = "Death's Guide";
  ultimateConst = LevelConst(0.5f, 0.05f, Effects::UltimateLevelOf(caster.Get(), "DeathsGuide"));
  effect = Effects::EffectTemplate("DeathMark");
}

void DeathsGuide::Apply(UnitBehaviour& holder) {
  ListenToCasterDead();
  effectInstance = Effects::ShowEffect(&holder, effect);
}

void DeathsGuide::DisEffect() {
  // Set so that the ticking loop stops hitting on its next pass.
  disabled = true;
  SkillBuff::DisEffect();
}

engine::Routine DeathsGuide::ExitConditionChecker() {
  for (int tick = 0; tick < virtuallyInfinite; ++tick) {
    if (disabled) {
      co_await waitForASecond;
      co_return;
    }
    if (UnitBehaviour* holder = attachedUnit.Get())
      PhysicalTick(*holder, caster.Get(), ultimateConst);
    co_await waitForASecond;
  }
  co_await waitForASecond;
}

}  // namespace Vestrel
