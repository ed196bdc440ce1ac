/*
 * Gives Bree a cat at the start of the battle and two zones to place, one at her weakest ally and
 * one at her target. Awake subscribes to BattleStart, and OnBattleStart makes the cat, sets its
 * level and stats, then hands it to the summoner. The cat takes a damage bonus from Bree, turns
 * incoming damage into zero, and ends through the callback it adds to her Dead event.
 */
#include "roster/maids/BreeBehaviour.h"

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/StatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(BreeBehaviour) {
  type.Field("helpCat", &BreeBehaviour::helpCat);
  type.Field("lovelyCat", &BreeBehaviour::lovelyCat);
  type.Field("breeCat", &BreeBehaviour::breeCat);
  type.Field("ultimatePre", &BreeBehaviour::ultimatePre);
}
VESTREL_TYPE(BreeCatBehaviour) {}

using Vestrel::Common::EState;

BreeBehaviour::BreeBehaviour() = default;
BreeBehaviour::~BreeBehaviour() = default;

void BreeBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  summoner = std::make_unique<Summoner>(this);
  StageManager::BattleStart.Add(this, &BreeBehaviour::OnBattleStart);
  friendlyUnits = MaidKit::OwnSide(*this);
}

void BreeBehaviour::OnBattleStart() {
  // The subscription outlasts Awake, so she is checked again when the battle starts.
  if (!summoner || !isAlive) return;
  auto* cat = MaidKit::MakeSummon<BreeCatBehaviour>(*this, breeCat.Get(), "cat");
  if (!cat) return;
  const uint32_t level = MaidKit::LevelOf(*this);
  auto* data = cat->GetComponent<BattleInstantiationData>();
  // An existing data component is reused, so the object does not get a second one.
  if (!data) data = cat->gameObject()->AddComponent<BattleInstantiationData>();
  data->level = level;
  // Stats and level are set before Summon receives the object. The life span of 0 is only logged,
  // because the cat replaces DieAfterLifeSpan.
  cat->InitializeFromSummoner(this, level, 0);
  summoner->Summon(cat->gameObject(), transform()->localPosition());
}

UnitBehaviour* BreeBehaviour::Weakest() const {
  if (!friendlyUnits) return nullptr;
  UnitBehaviour* chosen = nullptr;
  float lowest = 0;
  for (const engine::Ref<UnitBehaviour>& ref : *friendlyUnits) {
    UnitBehaviour* unit = ref.Get();
    if (!unit) continue;
    // Compares shares, not amounts: 300 of 1000 HP (0.3) counts as weaker than 50 of 100 (0.5).
    const float ratio =
        static_cast<float>(unit->fieldStat.hp) / static_cast<float>(unit->runtimeStat.hp);
    // The strict comparison keeps the earlier unit in the list on a tie.
    if (!chosen || ratio < lowest) {
      chosen = unit;
      lowest = ratio;
    }
  }
  return chosen;
}

engine::Routine BreeBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void BreeBehaviour::OnAnimationSkill() {
  // With no unit to help no zone is placed, but the base step still runs.
  if (UnitBehaviour* weakest = Weakest())
    MaidKit::PlaceZone(*this, helpCat.Get(), weakest->transform()->position(), "help cat");
  MaidBehaviour::OnAnimationSkill();
}

void BreeBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

void BreeBehaviour::OnAnimationUltimate() {
  if (!HasTarget()) target = FindTarget();
  MaidKit::PlaceZone(*this, lovelyCat.Get(), MaidKit::TargetOrRemembered(*this), "lovely cat");
  MaidBehaviour::OnAnimationUltimate();
}

// ---- the cat

void BreeCatBehaviour::Awake() {
  SummonedMaidBehaviour::Awake();
  if (!ready()) return;
  if (engine::Animator* figure = animator.Get()) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find("AnimatorControllers/Cat");
    if (controller)
      figure->SetController(controller.value().Get());
    else
      engine::Log::Error("cat: " + controller.errorMessage());
  }
  // Set last, after the base set-up, so enemies do not choose the cat as a target.
  targetability = Vestrel::Common::Targetability::neverTargeted;
}

void BreeCatBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                              float lifeSpan) {
  if (!ready()) return;
  // Stats are worked out here for the given level, as the base version of this method is not
  // called. If that fails, the error is logged and the stats stay as they were.
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(character->initialStat.get(), level);
  if (stat) {
    runtimeStat = stat.value();
    fieldStat = runtimeStat;
  } else {
    engine::Log::Error("cat: " + stat.errorMessage());
  }
  Log("SetLevel " + std::to_string(level));
  engine::Log::Debug(gameObject()->name() + " level " + std::to_string(level) + " life span " +
                     std::to_string(lifeSpan));
  BreeBehaviour* maid =
      MaidKit::SummonerAs<BreeBehaviour>(summoner, "cat: its summoner is not Bree");
  if (!maid) return;
  bree = maid;
  const float share = MaidKit::Constant(0.3f, 0.03f, maid->PassiveLevel());
  // Taken once from her runtimeStat, so later changes to her magic attack do not reach the cat. At
  // passive level 5 the share is 0.45, and 210 gives 94 (94.5 cut).
  attackPowerBonus = MaidKit::Amount(share, maid->runtimeStat.magicAttackPower);
  maid->Dead.Add(this, &BreeCatBehaviour::OnBreeDead);
}

bool BreeCatBehaviour::Attacked(BattleNumber, BattleNumber, UnitBehaviour* attacker, bool) {
  // The hit still goes through the base handling with its attacker, but with zero damage and no
  // critical.
  return SummonedMaidBehaviour::Attacked(0, 0, attacker, false);
}

bool BreeCatBehaviour::Attacked(BattleNumber, BattleNumber, UnitBehaviour* attacker, bool,
                                BattleNumber& damage) {
  return SummonedMaidBehaviour::Attacked(0, 0, attacker, false, damage);
}

// True damage does not pass through Attacked, so it needs its own empty override to have no
// effect.
void BreeCatBehaviour::GetTrueDamage(UnitBehaviour*, BattleNumber) {}

void BreeCatBehaviour::OnAnimationAttack() {
  if (HasTarget()) {
    // The bonus is added for each strike and is not written into fieldStat.
    GiveDamage(AddBattleNumbers(fieldStat.attackPower, attackPowerBonus), 0);
    Log("Attack " + std::to_string(IdOf(target.Get())));
  }
  if (comingOut) comingOut->ShowNormalFireEffect();
  // The base version is not called, so these two lines move the cat into its cooldown themselves,
  // also when it had no target.
  normalAttackSet = false;
  state = EState::waitingForNormalAttackCooldown;
}

engine::Routine BreeCatBehaviour::ActiveSkill() { return MaidKit::EmptySummonSkill(*this); }

// Finishes after a frame without ending the cat, which therefore stays for as long as Bree lives.
engine::Routine BreeCatBehaviour::DieAfterLifeSpan() { co_await engine::NextFrame{}; }

void BreeCatBehaviour::OnBreeDead() { SummonerDead.Invoke(); }

}  // namespace Vestrel
