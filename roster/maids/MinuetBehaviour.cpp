/*
 * Supports its own side by restoring MP and HP to one maid and by handing a shared buff to the
 * living units, while a debuffing aura is registered on the other side. Awake builds both buffs,
 * the level-based amounts and one hidden effect object, and the animation callbacks later reuse
 * them. Each callback does its own work and then calls the base version.
 */
#include "roster/maids/MinuetBehaviour.h"

#include "battle/framework/Party.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(MinuetBehaviour) {
  type.Field("mpHealEffect", &MinuetBehaviour::mpHealEffect);
  type.Field("ultimatePre", &MinuetBehaviour::ultimatePre);
}

MinuetBehaviour::MinuetBehaviour() = default;
MinuetBehaviour::~MinuetBehaviour() = default;

void MinuetBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  whiteNoise = std::make_shared<WhiteNoise>(engine::Ref<UnitBehaviour>(this));
  tuning = std::make_shared<Tuning>(engine::Ref<UnitBehaviour>(this));
  // At active level 5 this gives 30 MP, and the HP factor on the next line becomes 0.75.
  activeConstMP = 20 + 2 * static_cast<int32_t>(ActiveLevel());
  activeConstHP = MaidKit::Constant(0.5f, 0.05f, ActiveLevel());
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, whiteNoise);
  if (const engine::GameObject* original = mpHealEffect.Get()) {
    mpHealEffectInstance =
        engine::Instantiate(*original, transform()->position(), engine::Quaternion{}, nullptr);
    // One instance is made in advance and kept hidden; each skill use moves it to the chosen maid
    // and activates it instead of creating another.
    if (engine::GameObject* made = mpHealEffectInstance.Get()) made->SetActive(false);
  }
}

engine::Routine MinuetBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

// Compares current HP, not a share of the maximum, and never returns null because the search
// starts from this maid. With 300 HP here and others at 300, 250 and 250, the strict comparison
// passes over the tie and keeps the first 250.
MaidBehaviour* MinuetBehaviour::LowestHPMaid() {
  MaidBehaviour* candidate = this;
  float lowest = static_cast<float>(fieldStat.hp);
  if (auto* side = MaidKit::OwnSide(*this))
    for (const engine::Ref<UnitBehaviour>& ref : *side) {
      // The cast drops units that are not MaidBehaviour, and emptied references with them.
      auto* maid = dynamic_cast<MaidBehaviour*>(ref.Get());
      if (!maid || !maid->isAlive) continue;
      const float hp = static_cast<float>(maid->fieldStat.hp);
      if (hp < lowest) {
        candidate = maid;
        lowest = hp;
      }
    }
  return candidate;
}

void MinuetBehaviour::OnAnimationSkill() {
  MaidBehaviour* chosen = LowestHPMaid();
  chosen->ChargeMP(activeConstMP);
  chosen->Healed(MaidKit::Amount(activeConstHP, fieldStat.magicAttackPower));
  if (engine::GameObject* effect = mpHealEffectInstance.Get()) {
    effect->transform()->SetPosition(chosen->transform()->position());
    effect->SetActive(true);
  }
  MaidBehaviour::OnAnimationSkill();
}

void MinuetBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void MinuetBehaviour::OnAnimationUltimate() {
  if (auto* side = MaidKit::OwnSide(*this)) {
    // Looping over a copy keeps the iteration valid if adding a buff changes the side's list.
    // Every unit receives the same Tuning object, not one of its own.
    const std::vector<engine::Ref<UnitBehaviour>> units = *side;
    for (const engine::Ref<UnitBehaviour>& ref : units)
      if (UnitBehaviour* unit = ref.Get(); unit && unit->isAlive) unit->AddBuff(tuning);
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
