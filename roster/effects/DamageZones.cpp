/*
 * Deals damage or healing at each tick of a zone. Initialize computes what stays fixed and Effect
 * applies it, often through HitInside or HealInside. Zones that store a power or heal amount in
 * Initialize keep it when the caster's stats change later; FireWall,
 * KotlinGarbageCollectorBehaviour, SpearOfCurse and PortableDeconstructor read the stat at each
 * tick. KotlinGarbageCollectorBehaviour gets a single target from Party, and PortableDeconstructor
 * also moves toward its owner's target frame by frame.
 */
#include "roster/effects/DamageZones.h"

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "engine/core/FastCast.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/SkillBuff.h"
#include "roster/effects/ZoneSupport.h"

namespace Vestrel {

using Effects::Contains;
using Effects::Inside;
using Effects::LevelConst;
using Effects::Scaled;
using Effects::ScaledDouble;

VESTREL_TYPE(ArcLightningBehaviour) {}
VESTREL_TYPE(ArrowRain) {}
VESTREL_TYPE(FireWall) {}
VESTREL_TYPE(GaspardOfTheNight) {}
VESTREL_TYPE(HelpCat) {}
VESTREL_TYPE(KotlinGarbageCollectorBehaviour) {
  type.Field("line", &KotlinGarbageCollectorBehaviour::line);
  type.Field("Pivot", &KotlinGarbageCollectorBehaviour::Pivot);
}
VESTREL_TYPE(SpearOfCurse) {}
VESTREL_TYPE(SprinklerAttack) {}
VESTREL_TYPE(SprinklerHeal) {}
VESTREL_TYPE(PortableDeconstructor) { type.Field("speed", &PortableDeconstructor::speed); }

namespace {

// A missing unit counts as 0, so a zone that reads its caster at tick time may still call
// Attacked, with no power behind it.
BattleNumber MagicOf(UnitBehaviour* unit) { return unit ? unit->fieldStat.magicAttackPower : 0; }
BattleNumber AttackOf(UnitBehaviour* unit) { return unit ? unit->fieldStat.attackPower : 0; }

// A hit of (physical, magic) on every listed unit, no critical roll.
void HitInside(AOEBehaviour& zone, BattleNumber physical, BattleNumber magic) {
  UnitBehaviour* from = zone.caster.Get();
  for (const engine::Ref<UnitBehaviour>& unit : Inside(zone))
    if (UnitBehaviour* u = unit.Get()) u->Attacked(physical, magic, from, false);
}

void HealInside(AOEBehaviour& zone, BattleNumber amount) {
  for (const engine::Ref<UnitBehaviour>& unit : Inside(zone))
    if (UnitBehaviour* u = unit.Get()) u->Healed(amount);
}

}  // namespace

void ArcLightningBehaviour::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const double level = Effects::UltimateLevelOf(owner, "ArcLightningBehaviour");
  // Worked out in double, whereas ArrowRain uses 32-bit floats; changing the width may alter a
  // result close to a whole number. Level 4 gives 1.0 + 0.05 × 4 = 1.2.
  const double k = 1.0 + 0.05 * level;
  magicAttackPower = ScaledDouble(k, MagicOf(owner));
}

void ArcLightningBehaviour::Effect() { HitInside(*this, 0, magicAttackPower); }

void ArrowRain::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const float k = LevelConst(1.0f, 0.05f, Effects::UltimateLevelOf(owner, "ArrowRain"));
  attackPower = Scaled(k, AttackOf(owner));
}

void ArrowRain::Effect() { HitInside(*this, attackPower, 0); }

void FireWall::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  ignition = std::make_shared<Ignition>(engine::Ref<UnitBehaviour>(owner), IgnitionType::ultimate);
}

// The hit repeats at each tick, but the burn is given once per unit: nothing in this class takes a
// unit off alreadyAffectedUnits.
void FireWall::Effect() {
  HitInside(*this, 0, MagicOf(caster.Get()));
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    if (!u || Contains(alreadyAffectedUnits, u)) continue;
    u->AddBuff(ignition);
    alreadyAffectedUnits.push_back(unit);
  }
}

void GaspardOfTheNight::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const float k = LevelConst(0.5f, 0.05f, Effects::UltimateLevelOf(owner, "GaspardOfTheNight"));
  magicAttackPower = Scaled(k, MagicOf(owner));
}

void GaspardOfTheNight::Effect() {
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this)) {
    UnitBehaviour* u = unit.Get();
    if (!u) continue;
    // Attacked reports the damage through this argument; starting at 0 means no healing if it is
    // left untouched. Healing follows each hit separately: reports of 20 and 35 become Healed(20)
    // and Healed(35).
    BattleNumber damage = 0;
    u->Attacked(0, magicAttackPower, caster.Get(), false, damage);
    if (UnitBehaviour* owner = caster.Get()) owner->Healed(damage);
  }
}

void HelpCat::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const double level = Effects::ActiveLevelOf(owner, "HelpCat");
  // 0.3f widened to double is about 0.3000000119, slightly above the double 0.3, so the suffix
  // takes part in the result.
  const double k = static_cast<double>(0.3f) + 0.03 * level;
  healAmount = ScaledDouble(k, MagicOf(owner));
}

void HelpCat::Effect() { HealInside(*this, healAmount); }

void KotlinGarbageCollectorBehaviour::Initialize(UnitBehaviour* owner) {
  // Searches for a Party when none is given; if the result is null, Effect returns early.
  Initialize(owner, engine::FindObjectOfType<Party>());
}

void KotlinGarbageCollectorBehaviour::Initialize(UnitBehaviour* owner, Party* battleParty) {
  party = battleParty;
  AOEBehaviour::Initialize(owner);
  const engine::Vector3 start = transform()->position() + Pivot;
  // Both ends on the same point give a line of no length, which keeps it hidden until a shot.
  if (engine::LineRenderer* drawn = line.Get()) drawn->SetPositions({start, start});
  // With effectFrequency at 0.8 the line shows for 0.4 seconds.
  drawLineSeconds.emplace(0.5f * effectFrequency);
  ultimateConst =
      LevelConst(0.2f, 0.02f, Effects::UltimateLevelOf(owner, "KotlinGarbageCollectorBehaviour"));
  triggered = true;
}

void KotlinGarbageCollectorBehaviour::Effect() {
  Party* roster = party.Get();
  UnitBehaviour* owner = caster.Get();
  if (!roster || !owner) return;
  // The zone's own unit list is not consulted, so the target may stand outside the area.
  UnitBehaviour* found = roster->FindTarget(owner, Criteria::hp, false);
  lowestHPEnemy = found;
  if (!found) return;
  const engine::Vector3 start = transform()->position() + Pivot;
  if (engine::LineRenderer* drawn = line.Get()) {
    drawn->SetPositions({start, found->transform()->position()});
    StartRoutine(HideLineLater());
  }
  found->Attacked(0, Scaled(ultimateConst, MagicOf(owner)), owner, false);
}

engine::Routine KotlinGarbageCollectorBehaviour::HideLineLater() {
  // An unset wait falls back to a single frame. The start point is computed again afterwards
  // because the zone may have moved meanwhile.
  if (drawLineSeconds)
    co_await *drawLineSeconds;
  else
    co_await engine::NextFrame{};
  const engine::Vector3 start = transform()->position() + Pivot;
  if (engine::LineRenderer* drawn = line.Get()) drawn->SetPositions({start, start});
}

void SpearOfCurse::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  ultimateConst = LevelConst(0.6f, 0.06f, Effects::UltimateLevelOf(owner, "SpearOfCurse"));
}

void SpearOfCurse::Effect() {
  // The level factor dates from Initialize, the attack power from this tick: level 5 gives 0.6 +
  // 0.06 × 5 = 0.9 of it.
  attackPower = Scaled(ultimateConst, AttackOf(caster.Get()));
  HitInside(*this, attackPower, 0);
}

void SprinklerAttack::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const double level = Effects::UltimateLevelOf(owner, "SprinklerAttack");
  // At level 5 the factor is 0.4 + 0.04 × 5 = 0.6; SprinklerHeal uses the same numbers for
  // healing.
  const double k = 0.4 + 0.04 * level;
  magicAttackPower = ScaledDouble(k, MagicOf(owner));
}

void SprinklerAttack::Effect() { HitInside(*this, 0, magicAttackPower); }

void SprinklerHeal::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  const double level = Effects::UltimateLevelOf(owner, "SprinklerHeal");
  const double k = 0.4 + 0.04 * level;
  healAmount = ScaledDouble(k, MagicOf(owner));
}

void SprinklerHeal::Effect() { HealInside(*this, healAmount); }

void PortableDeconstructor::Initialize(UnitBehaviour* owner) {
  AOEBehaviour::Initialize(owner);
  machina = Effects::CasterAsMaid(owner, "PortableDeconstructor");
}

void PortableDeconstructor::Effect() {
  MaidBehaviour* owner = machina.Get();
  // Her attack power, dealt as magic.
  const BattleNumber power = AttackOf(owner);
  for (const engine::Ref<UnitBehaviour>& unit : Inside(*this))
    if (UnitBehaviour* u = unit.Get()) u->Attacked(0, power, owner, false);
}

void PortableDeconstructor::OnEnable() {
  AOEBehaviour::OnEnable();
  StartRoutine(FollowTarget());
}

engine::Routine PortableDeconstructor::FollowTarget() {
  while (true) {
    if (enabled()) {
      MaidBehaviour* owner = machina.Get();
      // machina is empty until Initialize has run, and a maid may have no target; the zone then
      // stays where it is and the loop tries again next frame.
      if (owner && owner->HasTarget()) {
        const engine::Vector3 to = owner->target->transform()->position();
        // Speed 5 and a frame of 0.02 s move the zone by 0.1 units, and MoveTowards does not
        // overshoot the target.
        transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), to,
                                                              speed * engine::Time::deltaTime()));
      }
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
