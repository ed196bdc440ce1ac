/*
 * Gives Kotlin a turret as her skill, a garbage collector as her ultimate and an aura on the
 * opposite side. Awake prepares the summoner and the aura; the animation events then create the
 * objects. A turret takes its damage from Kotlin when it is initialised, and afterwards finds its
 * own targets and fires that fixed amount as magic.
 */
#include "roster/maids/KotlinBehaviour.h"

#include "battle/framework/Buff.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/DamageZones.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(KotlinBehaviour) {
  type.Field("turret", &KotlinBehaviour::turret);
  type.Field("kotlinGarbageCollector", &KotlinBehaviour::kotlinGarbageCollector);
}
VESTREL_TYPE(KotlinTurretBehaviour) {
  type.Field("activeConstBase", &KotlinTurretBehaviour::activeConstBase);
  type.Field("activeConstPerLevel", &KotlinTurretBehaviour::activeConstPerLevel);
}

KotlinBehaviour::KotlinBehaviour() = default;
KotlinBehaviour::~KotlinBehaviour() = default;

void KotlinBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  // A controller that cannot be found is only logged, so the summoner and the aura are still set
  // up.
  if (engine::Animator* figure = animator.Get()) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(CONTROLLER);
    if (controller)
      figure->SetController(controller.value().Get());
    else
      engine::Log::Error("kotlin: " + controller.errorMessage());
  }
  summoner = std::make_unique<Summoner>(this);
  kotlinOverflow = std::make_shared<KotlinOverflow>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, kotlinOverflow);
}

engine::Routine KotlinBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void KotlinBehaviour::OnAnimationSkill() {
  // The summoner is missing when Awake stopped early; then no turret appears, but the skill still
  // finishes through the base.
  if (summoner) {
    const engine::Vector3 at =
        transform()->position() + MaidKit::Offset(turretSpawnPosition, MaidKit::Facing(*this));
    MaidKit::Summon<KotlinTurretBehaviour>(*this, *summoner, turret.Get(), "turret",
                                           TURRET_LIFE_SPAN, at);
  }
  MaidBehaviour::OnAnimationSkill();
}

void KotlinBehaviour::OnAnimationUltimate() {
  if (const engine::GameObject* original = kotlinGarbageCollector.Get()) {
    engine::GameObject* made =
        engine::Instantiate(*original, collectorPosition, engine::Quaternion{}, nullptr);
    // The collector is created without a parent, so it does not follow Kotlin, and it receives her
    // and the party through Initialize.
    if (auto* collector = made->GetComponent<KotlinGarbageCollectorBehaviour>())
      collector->Initialize(this, party.Get());
    else
      engine::Log::Error("kotlin: the garbage collector template holds no collector");
  } else {
    engine::Log::Error("kotlin: no garbage collector template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

// ---- the turret

void KotlinTurretBehaviour::Awake() {
  // The path is set ahead of the base Awake so that the base set-up already finds it.
  animatorControllerPath = "AnimatorControllers/KotlinTurret";
  SummonedMaidBehaviour::Awake();
}

void KotlinTurretBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                                   float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  KotlinBehaviour* kotlin =
      MaidKit::SummonerAs<KotlinBehaviour>(summoner, "turret: its summoner is not Kotlin");
  if (!kotlin) return;
  const float factor =
      MaidKit::Constant(activeConstBase, activeConstPerLevel, kotlin->ActiveLevel());
  // activeConst holds a finished damage amount, not a factor. Later changes to Kotlin's level or
  // magic attack power therefore do not reach a turret already standing.
  activeConst = MaidKit::Amount(factor, kotlin->fieldStat.magicAttackPower);
}

// Rebuilds targetSide from the living references of the opposite side, then keeps the unit with
// the smallest squared distance. SEARCH_BOUND is compared with squared distances too, so it must
// be read as a square.
UnitBehaviour* KotlinTurretBehaviour::FindTarget() {
  targetSide.clear();
  if (auto* opposite = MaidKit::OppositeSide(*this))
    for (const engine::Ref<UnitBehaviour>& ref : *opposite)
      if (UnitBehaviour* unit = ref.Get()) targetSide.push_back(unit);
  UnitBehaviour* nearest = nullptr;
  float bound = SEARCH_BOUND;
  const engine::Vector3 here = transform()->position();
  for (UnitBehaviour* unit : targetSide) {
    const float distance = (unit->transform()->position() - here).sqrMagnitude();
    // The strict comparison keeps the earlier unit when two are equally far.
    if (distance < bound) {
      bound = distance;
      nearest = unit;
    }
  }
  const float range = fieldStat.attackRange;
  // Checking the nearest unit is enough, since the others are no closer. The edge is excluded:
  // with range 5, a unit at (3, 4, 0) gives 25, which is not below 25, so the result is null.
  return nearest && bound < range * range ? nearest : nullptr;
}

// Nothing is fired when no missile with a flight component is available. Otherwise the physical
// part is 0 and activeConst is the magic part.
void KotlinTurretBehaviour::Shoot() {
  engine::GameObject* missile = comingOut ? comingOut->NormalMissile() : nullptr;
  MissileBehaviour* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
  if (!flight) return;
  if (HasTarget())
    StartRoutine(flight->Fire(this, target.Get(), 0, activeConst));
  else
    StartRoutine(flight->Fire(this, originalTargetPosition, 0, activeConst));
}

engine::Routine KotlinTurretBehaviour::ActiveSkill() { return MaidKit::EmptySummonSkill(*this); }

}  // namespace Vestrel
