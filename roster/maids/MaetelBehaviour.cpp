/*
 * Gives three ranged maids their passives, skills and ultimates. Each Awake fixes the level
 * constants once, while the amounts are worked out from fieldStat at the moment of the shot or
 * strike, so later stat changes count. ActiveSkill only starts the skill through MaidKit; the
 * animation handlers then do the damage or launch the missile, and each also runs the
 * MaidBehaviour step, even when nothing could be fired. Missiles come from comingOut and fly as
 * routines started on the maid.
 */
#include "roster/maids/MaetelBehaviour.h"

#include <cmath>
#include <limits>

#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/CCMissileBehaviour.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "roster/effects/CrowdControls.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(MaetelBehaviour) {
  type.Field("arcLightning", &MaetelBehaviour::arcLightning);
  type.Field("lightning", &MaetelBehaviour::lightning);
}
VESTREL_TYPE(PreiyaBehaviour) {}
VESTREL_TYPE(SeiaBehaviour) {}

namespace {

// Passes a null missile through as null, so callers need a single check for no missile and for one
// without the wanted component.
template <typename T>
T* Next(engine::GameObject* missile) {
  return missile ? missile->GetComponent<T>() : nullptr;
}

// A normal or skill shot at the living target, else at the remembered point.
void ShootAt(AttackingUnitBehaviour& maid, MissileBehaviour* flight, BattleNumber attackPower,
             BattleNumber magicAttackPower) {
  if (!flight) return;
  // By now the missile has been taken from comingOut, so it is fired at the remembered point
  // rather than dropped when no target is left.
  if (maid.HasTarget())
    maid.StartRoutine(flight->Fire(&maid, maid.target.Get(), attackPower, magicAttackPower));
  else
    maid.StartRoutine(
        flight->Fire(&maid, maid.originalTargetPosition, attackPower, magicAttackPower));
}

}  // namespace

// ---- Maetel

float MaetelBehaviour::WholeConstant(float a, float b, uint32_t level) {
  // With 1 and 0.1 the level counts only in steps of ten: level 19 gives 2.9 and so 2, level 20
  // gives 3.
  return std::trunc(MaidKit::Constant(a, b, level));
}

void MaetelBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  if (const engine::GameObject* original = lightning.Get()) {
    // One hidden copy without a parent serves every strike; RepeatPassive moves it about instead
    // of making a new one each time.
    engine::GameObject* made = engine::Instantiate(*original, nullptr);
    made->SetActive(false);
    lightningInstance = made;
  }
  passiveConst = WholeConstant(1.0f, 0.1f, PassiveLevel());
  activeConst = WholeConstant(1.0f, 0.1f, ActiveLevel());
  StartRoutine(RepeatPassive());
}

engine::Routine MaetelBehaviour::RepeatPassive() {
  while (isAlive) {
    co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 5.0f));
    Party* roster = party.Get();
    UnitBehaviour* struck = roster ? roster->FindTarget(this, Criteria::random, false) : nullptr;
    // Finding nobody costs the whole turn: the loop goes back to a new random wait.
    if (!struck || !struck->gameObject()) continue;
    struck->Attacked(0, MaidKit::Amount(passiveConst, fieldStat.magicAttackPower), this, false);
    // The unit's object is checked again because the hit just dealt may have ended it.
    if (engine::GameObject* flash = lightningInstance.Get(); flash && struck->gameObject()) {
      // Switching off first makes the later SetActive(true) a real change even if the last flash
      // is still showing, and the move happens while hidden.
      flash->SetActive(false);
      flash->transform()->SetPosition(struck->transform()->position());
      flash->SetActive(true);
    }
  }
}

engine::Routine MaetelBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void MaetelBehaviour::OnAnimationSkill() {
  if (!HasTarget()) target = FindTarget();
  if (HasTarget() && character) {
    LookAt(target->transform()->position().x);
    // The radius is borrowed: GiveDamage has to run between the change and the restore.
    // `character` is tested again afterwards, since the damage step may have cleared it.
    const float radius = character->splashRadius;
    character->splashRadius = SKILL_SPLASH_RADIUS;
    GiveDamage(0, MaidKit::Amount(activeConst, fieldStat.magicAttackPower));
    if (character) character->splashRadius = radius;
  }
  MaidBehaviour::OnAnimationSkill();
}

void MaetelBehaviour::OnAnimationUltimate() {
  // Read before the base step, so a change of target there cannot move the zone.
  const engine::Vector3 at = MaidKit::TargetOrRemembered(*this);
  MaidBehaviour::OnAnimationUltimate();
  MaidKit::PlaceZone(*this, arcLightning.Get(), at, "arc lightning");
}

// ---- Preiya

PreiyaBehaviour::PreiyaBehaviour() = default;
// Defined here because the header only declares FlashbangCC, and destroying the unique_ptr needs
// the complete type.
PreiyaBehaviour::~PreiyaBehaviour() = default;

// With range 10, distance 5 and passiveConst 2 (PL 5), the share is 0.5 and the factor 2; at
// distance 0 it is 3. The early return also keeps a range of 0 away from the division.
float PreiyaBehaviour::Closeness(float distance, float range, float passiveConst) {
  if (distance >= range) return 1.0f;
  const float share = (range - distance) / range;
  const float bonus = share * passiveConst;
  return 1.0f + bonus;
}

void PreiyaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.0f, 0.2f, PassiveLevel());
  activeConst = MaidKit::Constant(2.0f, 0.2f, ActiveLevel());
  // Built after activeConst, whose value it takes. It stays null when Awake returns early, which
  // OnAnimationSkill checks.
  flashbangCC = std::make_unique<FlashbangCC>(this, activeConst);
}

void PreiyaBehaviour::Shoot() {
  auto* flight = Next<MissileBehaviour>(comingOut ? comingOut->NormalMissile() : nullptr);
  if (!HasTarget()) target = FindTarget();
  const engine::Vector3 aim = MaidKit::TargetOrRemembered(*this);
  // The bonus falls off linearly with distance, so the true root is needed here. Only the attack
  // amount is scaled; the magic amount goes out unchanged.
  const float distance = std::sqrt((aim - transform()->position()).sqrMagnitude());
  const float rate = Closeness(distance, fieldStat.attackRange, passiveConst);
  damageBonusRate = rate;
  ShootAt(*this, flight, MaidKit::Amount(rate, fieldStat.attackPower), fieldStat.magicAttackPower);
}

engine::Routine PreiyaBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void PreiyaBehaviour::OnAnimationSkill() {
  auto* grenade = Next<CCMissileBehaviour>(comingOut ? comingOut->SkillMissile() : nullptr);
  if (!HasTarget()) target = FindTarget();
  if (grenade && flashbangCC) {
    if (HasTarget())
      StartRoutine(grenade->CCFire(this, target.Get(), *flashbangCC, SKILL_RADIUS));
    else
      StartRoutine(grenade->CCFire(this, originalTargetPosition, *flashbangCC, SKILL_RADIUS));
  }
  MaidBehaviour::OnAnimationSkill();
}

void PreiyaBehaviour::OnAnimationUltimate() {
  auto* shell = Next<AOEMissileBehaviour>(comingOut ? comingOut->UltimateMissile() : nullptr);
  if (!HasTarget()) target = FindTarget();
  // The shell gets a point fixed at launch, not the unit, so later steps of the target do not
  // change the aim.
  if (shell) StartRoutine(shell->AOEFire(this, MaidKit::TargetOrRemembered(*this)));
  MaidBehaviour::OnAnimationUltimate();
}

// ---- Seia

void SeiaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(0.04f, 0.004f, PassiveLevel());
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
}

// At PL 10 the constant is 0.08: five opposing units and 1000 ATK give 5000, then 400, and a shot
// of 1400. Without a roster n is 0 and the plain ATK remains.
BattleNumber SeiaBehaviour::Mysophobia() const {
  const std::vector<engine::Ref<UnitBehaviour>>* side = MaidKit::OppositeSide(*this);
  const auto n = static_cast<BattleNumber>(side ? side->size() : 0);
  const BattleNumber attack = fieldStat.attackPower;
  BattleNumber product = 0;
  // n is never negative, so the sign of the attack alone tells which limit an overflowing product
  // has passed.
  if (__builtin_mul_overflow(n, attack, &product))
    product = attack < 0 ? std::numeric_limits<BattleNumber>::min()
                         : std::numeric_limits<BattleNumber>::max();
  return AddBattleNumbers(attack, MaidKit::Amount(passiveConst, product));
}

void SeiaBehaviour::Shoot() {
  auto* flight = Next<MissileBehaviour>(comingOut ? comingOut->NormalMissile() : nullptr);
  if (!HasTarget()) target = FindTarget();
  ShootAt(*this, flight, Mysophobia(), fieldStat.magicAttackPower);
}

engine::Routine SeiaBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void SeiaBehaviour::OnAnimationSkill() {
  auto* flight = Next<MissileBehaviour>(comingOut ? comingOut->SkillMissile() : nullptr);
  if (!HasTarget()) target = FindTarget();
  // The magic amount is 0, so unlike her normal shot this one carries attack damage only, and
  // Mysophobia adds nothing to it.
  ShootAt(*this, flight, MaidKit::Amount(activeConst, fieldStat.attackPower), 0);
  MaidBehaviour::OnAnimationSkill();
}

void SeiaBehaviour::UltimateShoot() {
  auto* shell = Next<AOEMissileBehaviour>(comingOut ? comingOut->UltimateMissile() : nullptr);
  if (shell) StartRoutine(shell->AOEFire(this, MaidKit::TargetOrRemembered(*this)));
}

void SeiaBehaviour::OnAnimationUltimate() {
  if (comingOut) comingOut->ShowUltimateFireEffect();
  UltimateShoot();
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
