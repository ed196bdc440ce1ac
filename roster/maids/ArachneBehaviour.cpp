/*
 * Prepares Arachne's aura and cocoon once in Awake, then uses the skill and ultimate events to
 * place a web trap and to cocoon one enemy. The aura is registered with the party for the opposite
 * side, while the single cocoon object is kept and sent again at each ultimate through the chosen
 * unit's CCEvent.
 */
#include "roster/maids/ArachneBehaviour.h"

#include "battle/framework/Party.h"
#include "roster/effects/Auras.h"
#include "roster/effects/CrowdControls.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(ArachneBehaviour) { type.Field("webTrap", &ArachneBehaviour::webTrap); }

ArachneBehaviour::ArachneBehaviour() = default;
// Defined here because the header only forward-declares HardCocoon, and destroying its unique_ptr
// needs the full type.
ArachneBehaviour::~ArachneBehaviour() = default;

void ArachneBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  syntheticMaterialCostume =
      std::make_shared<SyntheticMaterialCostume>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, syntheticMaterialCostume);
  hardCocoon = std::make_unique<HardCocoon>(this);
}

engine::Routine ArachneBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void ArachneBehaviour::OnAnimationSkill() {
  MaidKit::PlaceZone(*this, webTrap.Get(), MaidKit::TargetOrRemembered(*this), "web trap");
  MaidBehaviour::OnAnimationSkill();
}

UnitBehaviour* ArachneBehaviour::CocoonTarget() {
  Party* roster = party.Get();
  if (!roster) return nullptr;
  UnitBehaviour* strongest = roster->FindTarget(this, Criteria::attackPower, true);
  UnitBehaviour* wisest = roster->FindTarget(this, Criteria::magicAttackPower, true);
  // Compares two different stats as plain numbers: 300 ATK beats 250 MATK, but at 300 each the
  // strict comparison picks `wisest`.
  if (strongest && wisest)
    return wisest->fieldStat.magicAttackPower < strongest->fieldStat.attackPower ? strongest
                                                                                 : wisest;
  return strongest ? strongest : wisest;
}

void ArachneBehaviour::OnAnimationUltimate() {
  if (UnitBehaviour* chosen = CocoonTarget(); chosen && hardCocoon)
    chosen->CCEvent.Invoke(*hardCocoon);
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
