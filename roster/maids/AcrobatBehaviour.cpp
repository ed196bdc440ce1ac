/*
 * Runs a maid who throws returning boomerangs, releases a spinning wheel of blades and hides for a
 * while after being hit. Animation events arm the missiles with damage computed from constants
 * fixed in Awake, and the missiles then fly or turn in their own routines. Boomerang and wheel are
 * moved out from under their unit while in use and put back at the end, with home_ remembering the
 * place. Routines that outlast a frame hold a reference to their object and test it after each
 * wait, since the object may be gone by then.
 */
#include "roster/maids/AcrobatBehaviour.h"

#include <algorithm>

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "roster/maids/MaidKit.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(BoomerangBehaviour) {
  type.Field("maxDistanceSquare", &BoomerangBehaviour::maxDistanceSquare);
}
VESTREL_TYPE(AcrobatUltimateMissileBehaviour) {}
VESTREL_TYPE(AcrobatUltimateRotation) {}
VESTREL_TYPE(AcrobatBehaviour) {
  type.Method("SetColor", &AcrobatBehaviour::SetColor);
  type.Method("ReturnColor", &AcrobatBehaviour::ReturnColor);
}

namespace {

// Compares by identity; an empty reference matches no real item.
template <typename T>
bool Listed(const std::vector<engine::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(),
                     [item](const auto& ref) { return ref.Get() == item; });
}

// Takes `object` out from under its unit into the unit's side container (its world place kept),
// remembering where it came from.
void MoveOut(engine::Transform& object, engine::Ref<engine::Transform>& home) {
  engine::Transform* parent = object.parent();
  // A home already remembered means the object is out, so a second call must not overwrite it.
  if (!parent || home) return;
  home = parent;
  if (engine::Transform* container = parent->parent()) object.SetParent(container, true);
}

// If the old parent no longer exists the object stays where it is. Home is cleared either way, so
// that a later MoveOut works again.
void MoveHome(engine::Transform& object, engine::Ref<engine::Transform>& home) {
  if (engine::Transform* parent = home.Get()) object.SetParent(parent, true);
  home = nullptr;
}

}  // namespace

// ---- boomerang

engine::Routine BoomerangBehaviour::FireBoomerang(AttackingUnitBehaviour* _shooter,
                                                  engine::Vector2 direction,
                                                  BattleNumber _attackPower,
                                                  BattleNumber _magicAttackPower) {
  // No coroutine itself: all of this setup runs at the call, and only the returned Out is a
  // routine.
  shooter = _shooter;
  attackPower = _attackPower;
  magicAttackPower = _magicAttackPower;
  faction = _shooter ? _shooter->faction : false;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Reduces the direction to length 1, so (3, 4) becomes (0.6, 0.8). A zero direction is left
  // alone to avoid dividing by zero.
  if (length > 0) direction = {direction.x / length, direction.y / length};
  originalPosition = transform()->position();
  isVisible = true;
  alreadyHitUnits.clear();
  returning_ = false;
  outward_ = true;
  // Tied to the outward leg only: Out removes the handler at the turning point, and the handler
  // removes itself when it runs.
  if (_shooter) _shooter->Dead.Add(this, &BoomerangBehaviour::OnThrowerDead);
  return Out(this, direction, BeginFire());
}

void BoomerangBehaviour::OnThrowerDead() {
  if (AttackingUnitBehaviour* thrower = shooter.Get())
    thrower->Dead.Remove(this, &BoomerangBehaviour::OnThrowerDead);
  // Only a boomerang still on its way out is destroyed with its thrower.
  if (outward_) {
    outward_ = false;
    Destroyed();
  }
}

// Takes the reference by value, so the routine's own frame keeps it across waits. The flight goes
// on only while FireLive accepts the token.
engine::Routine BoomerangBehaviour::Out(engine::Ref<BoomerangBehaviour> self,
                                        engine::Vector2 direction, uint64_t token) {
  const engine::Vector3 end{REACH * direction.x, REACH * direction.y, 0};
  while (self && self->FireLive(token)) {
    engine::Transform* place = self->transform();
    // Compares squares: a limit of 100 turns the boomerang 10 units from where it was thrown.
    if ((place->position() - self->originalPosition).sqrMagnitude() >= self->maxDistanceSquare) {
      // The outward state and the death handler must be gone before the return starts, or the
      // thrower's death would destroy the boomerang on its way back.
      self->outward_ = false;
      if (AttackingUnitBehaviour* thrower = self->shooter.Get())
        thrower->Dead.Remove(self.Get(), &BoomerangBehaviour::OnThrowerDead);
      self->StartRoutine(self->BackToShooter());
      co_return;
    }
    const engine::Vector3 at = place->position();
    engine::Vector3 next = engine::Vector3::MoveTowards(at, {end.x, end.y, at.z},
                                                        self->speed * engine::Time::deltaTime());
    next.z = at.z;
    place->SetPosition(next);
    co_await engine::NextFrame{};
  }
}

engine::Routine BoomerangBehaviour::BackToShooter() {
  engine::Ref<BoomerangBehaviour> self(this);
  // Empties the hit list for the return leg, so units struck on the way out are no longer listed.
  alreadyHitUnits.clear();
  returning_ = true;
  const uint64_t token = BeginFire();
  AttackingUnitBehaviour* thrower = shooter.Get();
  // Fixed once: the boomerang returns to where the thrower stood at the turn, even if she moves.
  // Without a thrower it is its own position, so the loop ends at its first test and the boomerang
  // is hidden on the spot.
  const engine::Vector3 destination =
      thrower ? thrower->transform()->position() : transform()->position();
  // Out from under the thrower, so that her death leaves the return flying.
  MoveOut(*transform(), home_);
  while (self && self->FireLive(token)) {
    engine::Transform* place = self->transform();
    if ((place->position() - destination).sqrMagnitude() <= 1.0f) break;
    place->SetPosition(engine::Vector3::MoveTowards(place->position(), destination,
                                                    self->speed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  // Nothing may be touched once the object is gone, not even to hide it.
  if (!self) co_return;
  self->returning_ = false;
  self->isVisible = false;
  if (self->gameObject()->activeSelf()) self->gameObject()->SetActive(false);
  MoveHome(*self->transform(), self->home_);
}

// ---- blades and wheel

void AcrobatUltimateMissileBehaviour::Initialize(AttackingUnitBehaviour* _shooter,
                                                 BattleNumber _attackPower,
                                                 BattleNumber _magicAttackPower) {
  shooter = _shooter;
  attackPower = _attackPower;
  magicAttackPower = _magicAttackPower;
  faction = _shooter ? _shooter->faction : false;
  isVisible = true;
  // Clearing the list lets each new use hit every unit once more.
  alreadyHitUnits.clear();
}

void AcrobatUltimateMissileBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isVisible || !other || !other->gameObject() || !IsShown()) return;
  engine::GameObject* touched = other->gameObject();
  // A touched object with a unit on it is settled here and never reaches the missile test below.
  if (UnitBehaviour* unit = touched->GetComponent<UnitBehaviour>()) {
    AttackingUnitBehaviour* from = shooter.Get();
    if (!from || Listed(alreadyHitUnits, unit) || !unit->isAlive || unit->faction == faction)
      return;
    if (!StageManager::InsideBattleGround(unit->transform()->position())) return;
    // Listed before the blow, so a repeated contact with the same unit does nothing. The critical
    // is rolled anew for each unit hit.
    alreadyHitUnits.emplace_back(unit);
    unit->Attacked(attackPower, magicAttackPower, from, from->IsCritical());
    return;
  }
  MissileBehaviour* missile = touched->GetComponent<MissileBehaviour>();
  if (!missile || missile == this || Listed(alreadyHitMissiles, missile)) return;
  // Only the opposite side's missiles: the wheel lets its own side's volleys through.
  if (missile->faction == faction || !missile->IsShown()) return;
  missile->Destroyed();
}

void AcrobatUltimateRotation::Awake() {
  // Blades already assigned are kept; the children are searched only when there are none.
  if (acrobatUltimateMissileBehaviours.empty())
    for (AcrobatUltimateMissileBehaviour* blade :
         gameObject()->GetComponentsInChildren<AcrobatUltimateMissileBehaviour>(true))
      acrobatUltimateMissileBehaviours.emplace_back(blade);
}

void AcrobatUltimateRotation::Release(UnitBehaviour& owner) {
  // A wheel still out from an earlier ultimate is no longer under its owner, so it is left there
  // with its remembered home.
  if (transform()->parent() == owner.transform()) MoveOut(*transform(), home_);
}

engine::Routine AcrobatUltimateRotation::RotateAndFinish() {
  engine::Ref<AcrobatUltimateRotation> self(this);
  float t = 0;
  while (self) {
    // At the end the blades are destroyed first, then the wheel returns under its unit, ready for
    // the next Release.
    if (t >= ULTIMATE_DURATION) {
      for (const engine::Ref<AcrobatUltimateMissileBehaviour>& ref :
           self->acrobatUltimateMissileBehaviours)
        if (AcrobatUltimateMissileBehaviour* blade = ref.Get()) blade->Destroyed();
      MoveHome(*self->transform(), self->home_);
      co_return;
    }
    const float step = engine::Time::deltaTime();
    t += step;
    engine::Transform* place = self->transform();
    // Scaled by the frame's time, so the wheel turns at the same rate whatever the frame rate.
    place->SetLocalRotation(place->localRotation() *
                            engine::Quaternion::AngleAxis(DEGREES_PER_SECOND * step, {0, 0, 1}));
    co_await engine::NextFrame{};
  }
}

// ---- Acrobat

float AcrobatBehaviour::CamouflageCooldown(uint32_t passiveLevel) {
  return MaidKit::Constant(8.0f, -0.4f, passiveLevel);
}

void AcrobatBehaviour::Awake() {
  MaidBehaviour::Awake();
  // A maid who is not ready or not alive gets neither the win handler nor the skill constants.
  if (!ready() || !isAlive) return;
  RangedKit::UseController(*this, "AnimatorControllers/Nero");
  block = engine::MaterialPropertyBlock{};
  tintColor = MaidKit::HtmlColor("#84BEC1");
  blackColor = MaidKit::HtmlColor("#002C50");
  // A win restores her colours even if it comes while she is hidden.
  StageManager::Win.Add(this, &AcrobatBehaviour::ReturnColor);
  camouflageCooldown.emplace(CamouflageCooldown(PassiveLevel()));
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
  ultimateConst = MaidKit::Constant(0.5f, 0.05f, UltimateLevel());
  camouflageReady = true;
}

void AcrobatBehaviour::TryCamouflage() {
  // Runs after the base has dealt with the hit, so a killing blow starts no camouflage.
  if (camouflageReady && isAlive) StartRoutine(Camouflage());
}

bool AcrobatBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical) {
  const bool landed = MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
  if (landed) TryCamouflage();
  return landed;
}

bool AcrobatBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  const bool landed =
      MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
  if (landed) TryCamouflage();
  return landed;
}

void AcrobatBehaviour::GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) {
  MaidBehaviour::GetTrueDamage(attacker, damage);
  // True damage reports no result, so every call tries, unlike Attacked, which asks for a landed
  // hit.
  TryCamouflage();
}

engine::Routine AcrobatBehaviour::Camouflage() {
  // The cooldown starts together with the camouflage, not after it, so the hidden time counts
  // towards it.
  StartRoutine(SetCamouflageActivation());
  // Set before retargeting, so that the opposite side chooses again with the new value in place;
  // the same order holds when she reappears.
  targetability = Vestrel::Common::Targetability::cloacked;
  MaidKit::RetargetOpposite(*this);
  SetColor();
  co_await waitforCamouflageSeconds;
  targetability = Vestrel::Common::Targetability::normal;
  MaidKit::RetargetOpposite(*this);
  ReturnColor();
}

engine::Routine AcrobatBehaviour::SetCamouflageActivation() {
  // Lowered before the wait, which keeps further hits from starting a second camouflage until the
  // cooldown ends.
  camouflageReady = false;
  if (camouflageCooldown) co_await *camouflageCooldown;
  camouflageReady = true;
}

void AcrobatBehaviour::SetColor() { MaidKit::Tint(*this, block, tintColor, blackColor); }

void AcrobatBehaviour::ReturnColor() {
  MaidKit::Tint(*this, block, engine::Color::white(), engine::Color::black());
}

engine::Routine AcrobatBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void AcrobatBehaviour::OnAnimationSkill() {
  const engine::Vector3 aim = MaidKit::TargetOrRemembered(*this);
  const engine::Vector3 here = transform()->position();
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  for (int i = -1; i <= 1; ++i) {
    engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
    auto* boomerang = missile ? missile->GetComponent<BoomerangBehaviour>() : nullptr;
    if (!boomerang) continue;
    // Shifts the aim by one unit in y per throw: from (0, 0) at (5, 2) the directions are (5, 1),
    // (5, 2) and (5, 3). The spread is therefore wider in angle for a near target.
    const engine::Vector2 direction{aim.x - here.x, aim.y + static_cast<float>(i) - here.y};
    StartRoutine(boomerang->FireBoomerang(this, direction, amount, 0));
  }
  MaidBehaviour::OnAnimationSkill();
}

void AcrobatBehaviour::OnAnimationUltimate() {
  engine::GameObject* wheel = comingOut ? comingOut->UltimateMissile() : nullptr;
  if (auto* rotation = wheel ? wheel->GetComponent<AcrobatUltimateRotation>() : nullptr) {
    const BattleNumber amount = MaidKit::Amount(ultimateConst, fieldStat.attackPower);
    int armed = 0;
    for (const engine::Ref<AcrobatUltimateMissileBehaviour>& ref :
         rotation->acrobatUltimateMissileBehaviours) {
      AcrobatUltimateMissileBehaviour* blade = ref.Get();
      // Arms at most SAWTOOTH_COUNT blades; empty references do not use up a place, and blades
      // beyond the count are left as they are.
      if (!blade || armed == SAWTOOTH_COUNT) continue;
      blade->gameObject()->SetActive(true);
      blade->Initialize(this, amount, 0);
      ++armed;
    }
    rotation->Release(*this);
    // Stops an earlier turn that may still be running; its end would destroy the blades just
    // armed. The new turn starts with its own time at 0.
    rotation->StopAllRoutines();
    rotation->StartRoutine(rotation->RotateAndFinish());
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
