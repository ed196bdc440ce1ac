/*
 * Turns animation events into bouncing shots, a boomerang and a sprinkler. Awake works out the
 * level factors once, while the steps multiply them by the current fieldStat, so stat changes
 * during the battle count. Both maids send their bouncing shots through FireRicochet. In the skill
 * and ultimate steps a missing missile only leaves out the shot; the base class's step still runs.
 */
#include "roster/maids/UndineBehaviour.h"

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/DamageZones.h"
#include "roster/maids/AcrobatBehaviour.h"
#include "roster/maids/MaidKit.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(UndineBehaviour) { type.Field("sprinkler", &UndineBehaviour::sprinkler); }
VESTREL_TYPE(YirgacheffeBehaviour) {}

namespace {

// Shared by Undine's skill and Yirgacheffe's ultimate. most limits the units handed to the shot,
// bounces its strikes, so a short list can be struck more than once. A null missile, or one
// without the ricochet component, fires nothing.
void FireRicochet(AttackingUnitBehaviour& maid, engine::GameObject* missile, size_t most,
                  int32_t bounces, BattleNumber attackPower, BattleNumber magicAttackPower) {
  auto* shot = missile ? missile->GetComponent<RicochetMissileBehaviour>() : nullptr;
  if (!shot) return;
  // An empty list ends the shot at once (hidden).
  const std::vector<UnitBehaviour*> inRange = RangedKit::UnitsInRange(maid, most);
  maid.StartRoutine(shot->FireRico(&maid, inRange, bounces, attackPower, magicAttackPower));
}

}  // namespace

// ---- Undine

UndineBehaviour::UndineBehaviour() = default;
UndineBehaviour::~UndineBehaviour() = default;

void UndineBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  enemyUnits = MaidKit::OppositeSide(*this);
  boostLifePower = std::make_shared<BoostLifePower>(engine::Ref<UnitBehaviour>(this));
  // Registered with the party for her own faction rather than added unit by unit, which is how
  // units that join later get it.
  if (Party* roster = party.Get()) roster->RegisterBuff(faction, boostLifePower);
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
}

engine::Routine UndineBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void UndineBehaviour::OnAnimationSkill() {
  // Physical power is 0, so the shot is purely magical. Example: AL 5 gives 1.5; with a MATK of
  // 201, 301.5 is cut to 301.
  FireRicochet(*this, comingOut ? comingOut->SkillMissile() : nullptr, MAX_BOUNCE_COUNT,
               MAX_BOUNCE_COUNT, 0, MaidKit::Amount(activeConst, fieldStat.magicAttackPower));
  MaidBehaviour::OnAnimationSkill();
}

void UndineBehaviour::OnAnimationUltimate() {
  if (const engine::GameObject* original = sprinkler.Get()) {
    // Made without a parent, so it is not tied to her transform and stays behind when she moves.
    engine::GameObject* made =
        engine::Instantiate(*original, transform()->position(), engine::Quaternion{}, nullptr);
    auto* heal = made->GetComponent<SprinklerHeal>();
    auto* attack = made->GetComponent<SprinklerAttack>();
    // Each zone is set up on its own: if one is missing, the other still works and the error is
    // logged.
    if (heal) heal->Initialize(this);
    if (attack) attack->Initialize(this);
    if (!heal || !attack)
      engine::Log::Error("maid " + gameObject()->name() + ": the sprinkler lacks a zone");
  } else {
    engine::Log::Error("maid " + gameObject()->name() + ": no sprinkler template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

// ---- Yirgacheffe

void YirgacheffeBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(0.3f, 0.03f, PassiveLevel());
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
  ultimateConst = MaidKit::Constant(1.0f, 0.1f, UltimateLevel());
  enemyUnits = MaidKit::OppositeSide(*this);
}

void YirgacheffeBehaviour::Shoot() {
  engine::GameObject* missile = comingOut ? comingOut->NormalMissile() : nullptr;
  auto* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
  // Comes before the missile check, so she takes a new target even when there is nothing to fire.
  if (!HasTarget()) target = FindTarget();
  if (!flight) return;
  // The magic part grows with ATK, not with MATK. Example: PL 5 gives 0.45; with an ATK of 205,
  // 92.25 is cut to 92.
  const BattleNumber magic = MaidKit::Amount(passiveConst, fieldStat.attackPower);
  // If the search found nobody, the shot still flies, to the last remembered target position.
  if (HasTarget())
    StartRoutine(flight->Fire(this, target.Get(), fieldStat.attackPower, magic));
  else
    StartRoutine(flight->Fire(this, originalTargetPosition, fieldStat.attackPower, magic));
}

engine::Routine YirgacheffeBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void YirgacheffeBehaviour::OnAnimationSkill() {
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  auto* boomerang = missile ? missile->GetComponent<BoomerangBehaviour>() : nullptr;
  if (!HasTarget()) target = FindTarget();
  if (boomerang) {
    const engine::Vector3 aim = MaidKit::TargetOrRemembered(*this);
    const engine::Vector3 here = transform()->position();
    // Not normalised: from (1, 2) to an aim at (4, 6) it is (3, 4), which carries the distance 5
    // as well as the direction.
    const engine::Vector2 direction{aim.x - here.x, aim.y - here.y};
    StartRoutine(boomerang->FireBoomerang(this, direction,
                                          MaidKit::Amount(activeConst, fieldStat.attackPower), 0));
  }
  MaidBehaviour::OnAnimationSkill();
}

void YirgacheffeBehaviour::OnAnimationUltimate() {
  // Physical only, the reverse of Undine's shot. The same constant limits the units and the
  // strikes: with three units in range, ten strikes are still asked for.
  FireRicochet(*this, comingOut ? comingOut->UltimateMissile() : nullptr, ULTIMATE_RICOCHET_COUNT,
               ULTIMATE_RICOCHET_COUNT, MaidKit::Amount(ultimateConst, fieldStat.attackPower), 0);
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
