/*
 * Pushes, pulls or buffs the units listed in a zone. Initialize sets up a zone's values and calls
 * the base class; Effect then walks Inside(*this) at each tick and skips references whose unit is
 * gone. The moving zones write positions directly and keep no record of whom they moved. The buff
 * zones make one buff object in Initialize and note its receivers in alreadyAffectedUnits, which
 * prevents a second AddBuff on the next tick. BuffGivingZone announces departures through
 * aoeOutEvent.
 */
#include "roster/effects/ControlZones.h"

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/ZoneSupport.h"

namespace Vestrel {

using Effects::Contains;
using Effects::Inside;
using Effects::LevelConst;
using Effects::Scaled;

VESTREL_TYPE(GravityField) {
  type.Field("gravityAcceleration", &GravityField::gravityAcceleration);
}
VESTREL_TYPE(StrongWind) { type.Field("speed", &StrongWind::speed); }
VESTREL_TYPE(GoatBehaviour) { type.Field("speed", &GoatBehaviour::speed); }
VESTREL_TYPE(BuffGivingZone) {}
VESTREL_TYPE(LovelyCat) {}
VESTREL_TYPE(SmokeShell) {}
VESTREL_TYPE(WebTrap) {}
VESTREL_TYPE(VictoryFlag) {
  type.Field("seam", &VictoryFlag::seam);
  type.Field("flag", &VictoryFlag::flag);
}

namespace {

// Whether a push along `direction` still acts on a unit at x.
bool ShortOfEdge(float direction, float x) {
  // The limit is tested before the push, so the last push may carry a unit beyond it: with
  // direction 1 a goat moves a unit from 17 to 21, and after that 21 < 18 fails and it is left
  // alone.
  if (direction > 0) return x < StrongWind::EDGE_X;
  if (direction < 0) return x > -StrongWind::EDGE_X;
  return false;
}

}  // namespace

// GravityField

void GravityField::Initialize(UnitBehaviour* owner) {
  // At level 5 this gives 4 + 0.3 × 5 = 5.5 seconds.
  duration = LevelConst(4.0f, 0.3f, Effects::UltimateLevelOf(owner, "GravityField"));
  AOEBehaviour::Initialize(owner);
}

void GravityField::Effect() {
  const engine::Vector3 centre = transform()->position();
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    if (!u) continue;
    engine::Transform* t = u->transform();
    // MoveTowards stops at the centre: with a step of 0.5, a unit 0.3 away lands on it instead of
    // swinging back and forth.
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), centre, gravityAcceleration));
  }
}

// StrongWind

void StrongWind::Initialize(UnitBehaviour* chaconne, float windDirection) {
  direction = windDirection;
  directionVector = engine::Vector3{direction, 0, 0};
  duration = LevelConst(3.0f, 0.3f, Effects::UltimateLevelOf(chaconne, "StrongWind"));
  if (direction < 0) transform()->Rotate(engine::Vector3{0, 0, 180});
  AOEBehaviour::Initialize(chaconne);
}

void StrongWind::Effect() {
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    if (!u || !ShortOfEdge(direction, u->transform()->position().x)) continue;
    u->transform()->SetPosition(u->transform()->position() + directionVector * speed);
  }
}

// GoatBehaviour

void GoatBehaviour::Initialize(UnitBehaviour* owner, float goatDirection) {
  AOEBehaviour::Initialize(owner);
  MaidBehaviour* maid = Effects::CasterAsMaid(owner, "GoatBehaviour");
  adelheid = maid;
  direction = goatDirection;
  directionVector = engine::Vector3{direction, 0, 0};
  pushVector = engine::Vector3{4 * direction, 0, 0};
  scaleVector = direction < 0 ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1};
  transform()->SetLocalScale(scaleVector);
  ultimateConst = maid ? static_cast<float>(maid->UltimateLevel()) : 0.0f;
  // Started last because Run reads directionVector, which has to be set by then.
  StartRoutine(Run());
}

engine::Routine GoatBehaviour::Run() {
  while (true) {
    // Scaled by frame time, unlike the fixed push in Effect: speed 6 and a frame of 0.02 s give
    // 0.12 units.
    transform()->SetPosition(transform()->position() +
                             directionVector * (speed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

void GoatBehaviour::Effect() {
  MaidBehaviour* owner = adelheid.Get();
  // The level was stored in Initialize, while attack power is read at this tick: level 3 and 50
  // attack give 150. Without a caster the push still happens and the hit carries 0.
  const BattleNumber power = owner ? Scaled(ultimateConst, owner->fieldStat.attackPower) : 0;
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    // A unit past the edge is spared the hit as well as the push.
    if (!u || !ShortOfEdge(direction, u->transform()->position().x)) continue;
    u->transform()->SetPosition(u->transform()->position() + pushVector);
    u->Attacked(power, 0, owner, false);
  }
}

// BuffGivingZone

void BuffGivingZone::Effect() {
  const std::shared_ptr<Buff> given = ZoneBuff();
  // ZoneBuff is null until the derived Initialize has made the buff; such a tick gives nothing.
  if (!given) return;
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    if (!u || Contains(alreadyAffectedUnits, u)) continue;
    u->AddBuff(given);
    alreadyAffectedUnits.push_back(unit);
  }
}

UnitBehaviour* BuffGivingZone::RemoveExited(engine::Collider2D* other) {
  UnitBehaviour* left = AOEBehaviour::RemoveExited(other);
  if (!left) return nullptr;
  // Forgetting the unit lets Effect give it the buff again on its return. This comes before the
  // event, so listeners already see the list without it.
  std::erase_if(alreadyAffectedUnits,
                [left](const engine::Ref<UnitBehaviour>& ref) { return ref.Get() == left; });
  aoeOutEvent.Invoke(left);
  return left;
}

void BuffGivingZone::ReleaseAll() {
  // Works on a copy, so a listener that changes alreadyAffectedUnits cannot break the loop.
  const std::vector<engine::Ref<UnitBehaviour>> holders = alreadyAffectedUnits;
  for (const engine::Ref<UnitBehaviour>& unit : holders)
    if (UnitBehaviour* u = unit.Get()) aoeOutEvent.Invoke(u);
}

// LovelyCat

void LovelyCat::Initialize(UnitBehaviour* owner) {
  duration = LevelConst(3.0f, 0.3f, Effects::UltimateLevelOf(owner, "LovelyCat"));
  AOEBehaviour::Initialize(owner);
  lovelyCatDebuff = std::make_shared<LovelyCatDebuff>(engine::Ref<UnitBehaviour>(owner), this);
}

void LovelyCat::OnDestroy() {
  AOEBehaviour::OnDestroy();
  ReleaseAll();
}

// SmokeShell

void SmokeShell::Initialize(UnitBehaviour* owner) {
  duration = DURATION;
  AOEBehaviour::Initialize(owner);
  smokeShellDebuff = std::make_shared<SmokeShellDebuff>(engine::Ref<UnitBehaviour>(owner), this);
}

void SmokeShell::OnDestroy() {
  ReleaseAll();
  AOEBehaviour::OnDestroy();
}

// WebTrap

void WebTrap::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  spiderWeb = std::make_shared<SpiderWeb>(engine::Ref<UnitBehaviour>(owner), this);
}

void WebTrap::OnDestroy() {
  ReleaseAll();
  AOEBehaviour::OnDestroy();
}

// VictoryFlag

void VictoryFlag::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  victoryFlagBuff = std::make_shared<VictoryFlagBuff>(engine::Ref<UnitBehaviour>(owner));
  const float y = transform()->position().y;
  const float scaled = y * -100.0f;
  positionY = scaled - 1.0f;
  // The cast cuts toward zero: y = 0.125 gives -12.5, then -13.5, then order -13. It is worked out
  // once, so moving the flag later does not change it.
  sortOrder = static_cast<int>(positionY);
  if (engine::SpriteRenderer* r = seam.Get()) r->SetSortingOrder(sortOrder);
  if (engine::SpriteRenderer* r = flag.Get()) r->SetSortingOrder(sortOrder);
}

void VictoryFlag::Effect() {
  if (!victoryFlagBuff) return;
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    // Nothing in this class takes a unit off the list, so one that leaves and returns is passed
    // over, unlike in BuffGivingZone.
    if (!u || Contains(alreadyAffectedUnits, u)) continue;
    u->AddBuff(victoryFlagBuff);
    alreadyAffectedUnits.push_back(unit);
  }
}

}  // namespace Vestrel
