/*
 * Carries out the skills of six bosses and of the clone one of them summons. Awake prepares a
 * boss's skill order, buffs and crowd controls; the animation handlers then pick targets, strike,
 * launch missiles or summon units, and each skill handler ends by calling its base version.
 * Movement that takes several frames runs in routines started from those handlers, so its blow
 * lands later. BossKit holds the shared steps: half-health tests, summoning, teleporting, dashing,
 * the aura and shortened crowd control. Missing templates are mostly logged and skipped, so the
 * rest of the skill still runs.
 */
#include "roster/enemies/Bosses.h"

#include <algorithm>

#include "battle/flow/StageManager.h"
#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "battle/framework/Splash.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/BossEffects.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/SkillBuff.h"
#include "roster/effects/ZoneSupport.h"
#include "roster/enemies/EnemySkillPattern.h"

namespace Vestrel {

using Effects::Scaled;
using Effects::ScaledDouble;

VESTREL_TYPE(N1Behaviour) {
  type.Field("E2", &N1Behaviour::E2);
  type.Field("U2", &N1Behaviour::U2);
  type.Field("splashBox", &N1Behaviour::splashBox);
  type.Field("skill4effect", &N1Behaviour::skill4effect);
}
VESTREL_TYPE(N2Behaviour) {
  type.Field("poisonBottleMissile", &N2Behaviour::poisonBottleMissile);
  type.Field("corrosiveGas", &N2Behaviour::corrosiveGas);
  type.Field("E2", &N2Behaviour::E2);
  type.Field("U4", &N2Behaviour::U4);
}
VESTREL_TYPE(N3Behaviour) {
  type.Field("QuadR2", &N3Behaviour::QuadR2);
  type.Field("mine", &N3Behaviour::mine);
}
VESTREL_TYPE(N4Behaviour) {
  type.Field("SummonedN4", &N4Behaviour::SummonedN4);
  type.Field("skill4effect", &N4Behaviour::skill4effect);
}
// The field name has a capital E here, while N4Behaviour's is spelled skill4effect.
VESTREL_TYPE(SummonedN4Behaviour) {
  type.Field("skill4Effect", &SummonedN4Behaviour::skill4Effect);
}
VESTREL_TYPE(N5Behaviour) {
  type.Field("zombieE1", &N5Behaviour::zombieE1);
  type.Field("zombieS1", &N5Behaviour::zombieS1);
  type.Field("zombieR1", &N5Behaviour::zombieR1);
  type.Field("doctor", &N5Behaviour::doctor);
}
VESTREL_TYPE(N6Behaviour) {
  type.Field("angelS1Template", &N6Behaviour::angelS1Template);
  type.Field("angelU1Template", &N6Behaviour::angelU1Template);
  type.Field("nunTemplate", &N6Behaviour::nunTemplate);
  type.Field("skill2EffectTemplate", &N6Behaviour::skill2EffectTemplate);
  type.Field("normalSpawnPosition", &N6Behaviour::normalSpawnPosition);
}

namespace {

// 128-bit integers are a compiler extension; __extension__ keeps pedantic builds from warning.
// They hold any product of two 64-bit values.
__extension__ typedef __int128 Wide;

// 64-bit product, held at the limits.
BattleNumber Times(BattleNumber value, BattleNumber factor) {
  // The product is formed in 128 bits and compared before it is narrowed, so an attack near the
  // 64-bit maximum times 10 stays at that maximum instead of wrapping to a negative blow.
  const Wide product = static_cast<Wide>(value) * factor;
  if (product > static_cast<Wide>(std::numeric_limits<BattleNumber>::max()))
    return std::numeric_limits<BattleNumber>::max();
  if (product < static_cast<Wide>(std::numeric_limits<BattleNumber>::min()))
    return std::numeric_limits<BattleNumber>::min();
  return static_cast<BattleNumber>(product);
}

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

// Every unit of the side `unit` fights within `radius` of it.
std::vector<UnitBehaviour*> AroundOf(const UnitBehaviour& unit, float radius) {
  return Splash::FindSplash(!unit.faction, Flat(unit.transform()->position()), radius);
}

}  // namespace

// BossKit

bool BossKit::BelowHalfSingle(const UnitBehaviour& unit) {
  // Compares in 32-bit floats, so large values are rounded first. With 100 full hp, 50 is not
  // below half and 49 is; with 40000000 full, 19999999 rounds to 20000000 and does not count as
  // below half, though BelowHalfWide says it does. Swapping the two tests changes when a boss
  // turns stronger.
  const float full = static_cast<float>(unit.runtimeStat.hp);
  const float half = 0.5f * full;
  return static_cast<float>(unit.fieldStat.hp) < half;
}

bool BossKit::BelowHalfWide(const UnitBehaviour& unit) {
  // Doubles the current hp in 128 bits instead of halving the full value, so nothing is rounded or
  // overflows. With 101 full hp, 50 is below half (100 < 101) and 51 is not.
  return static_cast<Wide>(unit.fieldStat.hp) * 2 < static_cast<Wide>(unit.runtimeStat.hp);
}

engine::GameObject* BossKit::MakeSummon(BossBehaviour& boss, const TemplateRef& original,
                                        const char* what) {
  // The new unit becomes a sibling of the boss, not its child, so it does not move along with the
  // boss. The caller must still hand it to the summoner, and must accept null when the template is
  // missing.
  const engine::GameObject* source = original.Get();
  if (!source) {
    engine::Log::Error("boss " + boss.gameObject()->name() + ": no " + what +
                       " template to summon");
    return nullptr;
  }
  return engine::Instantiate(*source, boss.transform()->parent());
}

void BossKit::SummonBeside(BossBehaviour& boss, const TemplateRef& original, const char* what,
                           int count) {
  // Each round makes its own instance, so a missing template is logged once per round and the loop
  // goes on.
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* unit = MakeSummon(boss, original, what)) boss.summoner->Summon(unit);
}

void BossKit::SummonInStage(BossBehaviour& boss, const TemplateRef& original, const char* what,
                            int count) {
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* unit = MakeSummon(boss, original, what))
      boss.summoner->RandomInStageSummon(unit);
}

void BossKit::Teleport(BossBehaviour& boss) {
  boss.transform()->SetPosition(StageManager::RandomPositionInsideBattleGround());
}

// The duration is read once, before the wait, and a share of 0.5 turns a 3 s control into 1.5 s.
// Without a crowd control the wait is 0 s and OnCrowdControlOver is still called. The unit is held
// by reference and must outlive the wait.
engine::Routine BossKit::ShortCrowdControl(UnitBehaviour& unit, float share) {
  const float duration = unit.crowdControl ? unit.crowdControl->duration : 0.0f;
  co_await engine::WaitForSeconds(share * duration);
  unit.OnCrowdControlOver("timeout");
}

float BossKit::FacingScale(const UnitBehaviour& unit) {
  // A unit without a skeleton counts as scale 1. The result is just 1 or -1, so callers can
  // multiply an offset or a direction by it without changing its length.
  const engine::SkeletonAnimation* figure = unit.skeleton.Get();
  if (!figure) return 1.0f;
  return figure->skeleton().scaleX < 0 ? -1.0f : 1.0f;
}

// Gives the aura once to each unit of the boss's own side that comes within the radius, checking
// every frame while the boss lives. Units in `contacted` are skipped for good, so leaving and
// coming back brings no second buff. That list is a reference to the boss's member and must
// outlive the routine; the aura pointer is taken by value, so the routine keeps it alive.
engine::Routine BossKit::DefenseAura(BossBehaviour& boss,
                                     std::vector<engine::Ref<UnitBehaviour>>& contacted,
                                     std::shared_ptr<Buff> aura, float sqrRadius) {
  std::vector<UnitBehaviour*> near;
  while (boss.isAlive) {
    if (Party* roster = boss.party.Get()) {
      const engine::Vector3 at = boss.transform()->position();
      near.clear();
      for (const engine::Ref<UnitBehaviour>& ref :
           boss.faction ? roster->enemyUnits : roster->myUnits) {
        UnitBehaviour* unit = ref.Get();
        // Squared lengths avoid a root, and the edge is outside: with sqrRadius 9, a unit exactly
        // 3 away gets nothing.
        if (!unit || (unit->transform()->position() - at).sqrMagnitude() >= sqrRadius) continue;
        if (Effects::Contains(contacted, unit)) continue;
        near.push_back(unit);
      }
      // Buffs are handed out after the walk over the roster list, so whatever AddBuff sets off
      // cannot disturb that loop.
      for (UnitBehaviour* unit : near) {
        contacted.emplace_back(unit);
        unit->AddBuff(aura);
      }
    }
    co_await engine::NextFrame{};
  }
}

// Null when the unit has no party, so callers test the result or pass it on to code that accepts
// an empty target.
UnitBehaviour* BossKit::RandomOpponent(AttackingUnitBehaviour& unit) {
  Party* roster = unit.party.Get();
  return roster ? roster->FindTarget(&unit, Criteria::random, false) : nullptr;
}

// Moves the unit toward the goal frame by frame until it is within attack range. The goal's
// position is read anew each frame, so a moving goal is followed, while the range is fixed at the
// start. An empty or vanished goal ends the routine at once; a dead one ends it only with
// stopAtDeath. Callers must check the goal again afterwards, since reaching it is not guaranteed.
engine::Routine BossKit::DashTo(AttackingUnitBehaviour& unit, engine::Ref<UnitBehaviour> goal,
                                bool stopAtDeath) {
  const float range = unit.fieldStat.attackRange;
  const float rangeSquared = range * range;
  while (UnitBehaviour* aimed = goal.Get()) {
    if (stopAtDeath && !aimed->isAlive) break;
    const engine::Vector3 to = aimed->transform()->position();
    const engine::Vector3 from = unit.transform()->position();
    if ((to - from).sqrMagnitude() <= rangeSquared) break;
    unit.LookAt(to.x);
    unit.transform()->SetPosition(
        engine::Vector3::MoveTowards(from, to, DASH_SPEED * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

engine::Routine BossKit::DashAndStrike(AttackingUnitBehaviour& unit) {
  // The goal is remembered because unit.target may change during the dash; it is put back so the
  // blow goes to the unit that was chased. Attack power is read after the dash: 101 gives
  // trunc(151.5) = 151.
  const engine::Ref<UnitBehaviour> goal = unit.target;
  co_await DashTo(unit, goal, true);
  unit.target = goal;
  unit.GiveDamage(ScaledDouble(1.5, unit.fieldStat.attackPower), 0);
}

// N1Behaviour

void N1Behaviour::Awake() {
  BossBehaviour::Awake();
  // When nurseReady is false nothing below is set up: the skill order stays unset and the buff
  // pointer empty. The other bosses' Awake methods follow the same rule.
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
  toxicMaterialInjection =
      std::make_shared<ToxicMaterialInjection>(engine::Ref<UnitBehaviour>(this));
}

engine::Routine N1Behaviour::BreakCCAfterDuration() {
  return BossKit::ShortCrowdControl(*this, CC_SHARE);
}

// Turns the single-target hit into a sweep: a box moves from the boss toward its target and
// strikes every opponent it finds. The target gives only the direction, so without one nothing
// happens.
void N1Behaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) return;
  const engine::Vector3 from = transform()->position();
  engine::Vector3 toward = target->transform()->position() - from;
  // Height is dropped before normalizing, so the flat direction keeps length 1 and the sweep its
  // full distance.
  toward.z = 0;
  const engine::Vector3 direction = toward.normalized();
  bool anyHit = false;
  for (UnitBehaviour* unit :
       Splash::FindSplash(!faction, Flat(from), splashBox, Flat(direction), SWEEP_DISTANCE))
    anyHit = unit->Attacked(attackPower, magicAttackPower, this, IsCritical()) || anyHit;
  // Raised once per sweep, however many units were hit.
  if (anyHit) OnTargetHit();
}

// Dashes even to a dead goal as long as its object exists, then strikes with this class's sweeping
// GiveDamage, which does nothing if the goal has vanished.
engine::Routine N1Behaviour::Soonbo() {
  const engine::Ref<UnitBehaviour> goal = target;
  co_await BossKit::DashTo(*this, goal, false);
  target = goal;
  GiveDamage(fieldStat.attackPower, fieldStat.magicAttackPower);
}

void N1Behaviour::OnAnimationSkill() {
  // The target is chosen before the routine starts, because Soonbo copies it as its goal. Without
  // a party the previous target stays.
  if (Party* roster = party.Get()) target = roster->FindTarget(this, Criteria::hp, false);
  StartRoutine(Soonbo());
  BossBehaviour::OnAnimationSkill();
}

void N1Behaviour::OnAnimationSkill2() {
  if (UnitBehaviour* unit = HasTarget() ? target.Get() : nullptr) {
    // The result of the blow is not looked at, so the buff is added even when the blow misses.
    unit->Attacked(fieldStat.attackPower, fieldStat.magicAttackPower, this, IsCritical());
    unit->AddBuff(toxicMaterialInjection);
  }
  BossBehaviour::OnAnimationSkill2();
}

void N1Behaviour::OnAnimationSkill3() {
  // Read once, so all four rounds agree on whether U2 comes along with E2.
  const bool belowHalf = BossKit::BelowHalfSingle(*this);
  for (int i = 0; i < 4; ++i) {
    BossKit::SummonBeside(*this, E2, "E2");
    if (belowHalf) BossKit::SummonBeside(*this, U2, "U2");
  }
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill3();
}

void N1Behaviour::OnAnimationSkill4() {
  // Scale 1 puts the effect and the sweep on the left (x - offset, direction -1); scale -1 puts
  // both on the right. The two signs must stay in step, or the picture and the damage part ways.
  const float scaleX = BossKit::FacingScale(*this);
  const engine::Vector3 at = transform()->position();
  if (const engine::GameObject* shown = skill4effect.Get()) {
    engine::GameObject* made = engine::Instantiate(
        *shown, engine::Vector3{at.x - SKILL4_OFFSET * scaleX, at.y, 0}, engine::Quaternion{});
    engine::Destroy(made, SKILL4_EFFECT_SECONDS);
  }
  // Ten times the attack, held at the 64-bit limit, with no magic part. The blow lands whether or
  // not there is an effect to show.
  const BattleNumber blow = Times(fieldStat.attackPower, 10);
  for (UnitBehaviour* unit :
       Splash::FindSplash(!faction, Flat(at), {1, 1}, {-scaleX, 0}, SKILL4_DISTANCE))
    unit->Attacked(blow, 0, this, IsCritical());
  BossBehaviour::OnAnimationSkill4();
}

// N2Behaviour

void N2Behaviour::Awake() {
  BossBehaviour::Awake();
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
  n2Buff = std::make_shared<N2Buff>(engine::Ref<UnitBehaviour>(this));
  // The buff must exist by now, since the routine takes its own copy of the pointer as it is
  // created.
  StartRoutine(BossKit::DefenseAura(*this, contactedFriendlyUnits, n2Buff, sqrDefenseBuffRadius));
}

engine::Routine N2Behaviour::BreakCCAfterDuration() {
  return BossKit::ShortCrowdControl(*this, CC_SHARE);
}

void N2Behaviour::OnAnimationSkill() {
  UnitBehaviour* aimed = BossKit::RandomOpponent(*this);
  // The point is fixed at the throw, so the bottle does not follow its target. With no opponent it
  // goes to originalTargetPosition.
  const engine::Vector3 point = aimed ? aimed->transform()->position() : originalTargetPosition;
  if (const engine::GameObject* original = poisonBottleMissile.Get()) {
    engine::GameObject* bottle = engine::Instantiate(*original, transform());
    if (auto* shell = bottle->GetComponent<AOEMissileBehaviour>())
      StartRoutine(shell->AOEFire(this, point));
    else
      engine::Log::Error("boss " + TemplateName() + ": its poison bottle is no area missile");
  } else {
    engine::Log::Error("boss " + TemplateName() + ": no poison bottle to throw");
  }
  BossBehaviour::OnAnimationSkill();
}

engine::Routine N2Behaviour::RushSlash(engine::Ref<UnitBehaviour> goal) {
  co_await BossKit::DashTo(*this, goal, false);
  // The goal may vanish or die during the dash, so it is looked up again before the blow.
  UnitBehaviour* unit = goal.Get();
  if (unit && unit->isAlive) unit->Attacked(fieldStat.attackPower, 0, this, IsCritical());
}

void N2Behaviour::OnAnimationSkill2() {
  target = BossKit::RandomOpponent(*this);
  // An empty target is fine here: the dash ends at once and RushSlash strikes nobody.
  StartRoutine(RushSlash(target));
  BossBehaviour::OnAnimationSkill2();
}

void N2Behaviour::OnAnimationSkill3() {
  const bool belowHalf = BossKit::BelowHalfSingle(*this);
  for (int i = 0; i < 2; ++i) {
    BossKit::SummonInStage(*this, E2, "E2");
    if (belowHalf) BossKit::SummonInStage(*this, U4, "U4");
  }
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill3();
}

void N2Behaviour::OnAnimationSkill4() {
  UnitBehaviour* aimed = BossKit::RandomOpponent(*this);
  const engine::GameObject* original = corrosiveGas.Get();
  // Without an opponent no gas appears and nothing is logged; only a missing template counts as an
  // error.
  if (aimed && original) {
    engine::GameObject* gas =
        engine::Instantiate(*original, aimed->transform()->position(), transform()->rotation());
    if (AOEBehaviour* zone = gas->GetComponentInChildren<AOEBehaviour>(true))
      zone->Initialize(this);
  } else if (aimed) {
    engine::Log::Error("boss " + TemplateName() + ": no corrosive gas to place");
  }
  BossBehaviour::OnAnimationSkill4();
}

// N3Behaviour

void N3Behaviour::Awake() {
  BossBehaviour::Awake();
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
  n3Faint = std::make_unique<N3Faint>(this);
  n3Debuff = std::make_shared<N3Debuff>(engine::Ref<UnitBehaviour>(this));
  // The debuff is registered with the party for the opposing side rather than added unit by unit.
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, n3Debuff);
}

engine::Routine N3Behaviour::BreakCCAfterDuration() {
  return BossKit::ShortCrowdControl(*this, CC_SHARE);
}

void N3Behaviour::OnAnimationSkill() {
  if (UnitBehaviour* unit = target.Get()) {
    const engine::Vector3 at = unit->transform()->position();
    // The boss lands on the side it came from: from x = 0 to a target at 5, a gap of 1 puts it at
    // 4. With equal x it lands on the right.
    const bool toTheRight = at.x > transform()->position().x;
    transform()->SetPosition({toTheRight ? at.x - BLINK_GAP : at.x + BLINK_GAP, at.y, at.z});
    unit->Attacked(Times(fieldStat.attackPower, 2), 0, this, IsCritical());
    // Raised whether or not the blow landed. The event gets a reference to n3Faint, which Awake
    // creates, so this skill relies on a completed Awake.
    unit->CCEvent.Invoke(*n3Faint);
  }
  BossBehaviour::OnAnimationSkill();
}

void N3Behaviour::OnAnimationSkill2() {
  // Below half hp the blow is 1.5 times the attack, so 200 becomes 300. It strikes all opponents
  // within WHOLE_FIELD and is never critical.
  const BattleNumber blow =
      BossKit::BelowHalfWide(*this) ? Scaled(1.5f, fieldStat.attackPower) : fieldStat.attackPower;
  for (UnitBehaviour* unit : AroundOf(*this, BossKit::WHOLE_FIELD))
    unit->Attacked(blow, 0, this, false);
  BossBehaviour::OnAnimationSkill2();
}

void N3Behaviour::OnAnimationSkill3() {
  BossKit::SummonInStage(*this, QuadR2, "QuadR2", 2);
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill3();
}

void N3Behaviour::OnAnimationSkill4() {
  // The mine is handed to the summoner before the boss teleports away.
  BossKit::SummonBeside(*this, mine, "mine");
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill4();
}

// N4Behaviour

void N4Behaviour::Awake() {
  BossBehaviour::Awake();
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
}

engine::Routine N4Behaviour::BreakCCAfterDuration() {
  return BossKit::ShortCrowdControl(*this, CC_SHARE);
}

BattleNumber N4Behaviour::CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                                          bool isCritical) {
  const BattleNumber damage =
      BossBehaviour::CalculateDamage(attackPower, magicAttackPower, isCritical);
  // × 1 / (clones + 1) in integer division: all of it without a clone, nothing with one or more.
  const BattleNumber share = 1 / (static_cast<BattleNumber>(replicas.size()) + 1);
  return damage * share;
}

void N4Behaviour::OnAnimationSkill() {
  target = BossKit::RandomOpponent(*this);
  // The dash starts only with a target, but the base handler runs either way.
  if (HasTarget()) StartRoutine(Soonbo());
  BossBehaviour::OnAnimationSkill();
}

void N4Behaviour::OnAnimationSkill2() {
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  // One null covers both cases, no missile at all and a missile of another class, and both end in
  // the same log line.
  auto* shot = missile ? missile->GetComponent<PenetrationMissileBehaviour>() : nullptr;
  if (!HasTarget()) target = FindTarget();
  const engine::Vector3 from = transform()->position();
  // Fire receives a direction, target minus boss, not a point. Without a target the shot heads for
  // originalTargetPosition.
  const engine::Vector3 aim =
      HasTarget() ? target->transform()->position() : originalTargetPosition;
  if (shot)
    StartRoutine(shot->Fire(this, engine::Vector2{aim.x - from.x, aim.y - from.y},
                            fieldStat.attackPower, fieldStat.magicAttackPower));
  else
    engine::Log::Error("boss " + TemplateName() + ": its skill missile is no piercing missile");
  BossBehaviour::OnAnimationSkill2();
}

void N4Behaviour::MakeReplica() {
  engine::GameObject* made = BossKit::MakeSummon(*this, SummonedN4, "clone");
  if (!made) return;
  if (auto* clone = made->GetComponent<SummonedN4Behaviour>()) {
    // The clone is listed and its death listened to before it is summoned, so it counts in
    // CalculateDamage from the start. An object without the clone class is still summoned but not
    // counted.
    replicas.emplace_back(clone);
    clone->Dead.Add(engine::Ref<engine::Object>(this), [this] { OnSummonedN4Dead(); });
  } else {
    engine::Log::Error("boss " + TemplateName() + ": its clone template has no clone class");
  }
  summoner->Summon(made);
}

void N4Behaviour::OnAnimationSkill3() {
  MakeReplica();
  // Below half hp a second clone comes in the same cast.
  if (BossKit::BelowHalfWide(*this)) MakeReplica();
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill3();
}

void N4Behaviour::OnAnimationSkill4() {
  // Works on a copy, because a blow that leads to a clone's death runs OnSummonedN4Dead, which
  // erases from replicas and would break the loop.
  const std::vector<engine::Ref<SummonedN4Behaviour>> clones = replicas;
  // Clones strike with 1.5 times the boss's attack, not their own. The boss's own blow is computed
  // separately through the 64-bit float helper.
  const BattleNumber theirs = Scaled(1.5f, fieldStat.attackPower);
  for (const engine::Ref<SummonedN4Behaviour>& ref : clones)
    if (SummonedN4Behaviour* clone = ref.Get()) clone->OnN4AnimationSkill4(theirs);
  const BattleNumber own = ScaledDouble(1.5, fieldStat.attackPower);
  for (UnitBehaviour* unit : AroundOf(*this, SKILL4_RADIUS)) unit->Attacked(own, 0, this, false);
  Effects::ShowEffect(this, skill4effect);
  BossBehaviour::OnAnimationSkill4();
}

// Drops every clone that is gone or dead, not just the one that raised the event. CalculateDamage
// returns full damage again only when the list is empty, so isAlive must already be false when
// Dead is raised.
void N4Behaviour::OnSummonedN4Dead() {
  std::erase_if(replicas, [](const engine::Ref<SummonedN4Behaviour>& ref) {
    const SummonedN4Behaviour* clone = ref.Get();
    return !clone || !clone->isAlive;
  });
}

// SummonedN4Behaviour

engine::Routine SummonedN4Behaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void SummonedN4Behaviour::OnAnimationSkill() {
  target = BossKit::RandomOpponent(*this);
  if (HasTarget()) StartRoutine(Soonbo());
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// Called by the boss during its fourth skill. The circle is centred on the clone, so an opponent
// standing in several circles is struck once for each.
void SummonedN4Behaviour::OnN4AnimationSkill4(BattleNumber attackPower) {
  for (UnitBehaviour* unit : AroundOf(*this, SKILL4_RADIUS))
    unit->Attacked(attackPower, 0, this, false);
  Effects::ShowEffect(this, skill4Effect);
}

// N5Behaviour

void N5Behaviour::Awake() {
  BossBehaviour::Awake();
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
  n2Buff = std::make_shared<N2Buff>(engine::Ref<UnitBehaviour>(this));
  n5Faint = std::make_unique<N5Faint>(this);
  // Started last, as the aura routine needs n2Buff; contactedFriendlyUnits records who already has
  // it.
  StartRoutine(BossKit::DefenseAura(*this, contactedFriendlyUnits, n2Buff, sqrDefenseBuffRadius));
}

engine::Routine N5Behaviour::BreakCCAfterDuration() {
  return BossKit::ShortCrowdControl(*this, CC_SHARE);
}

// Each skill asks once, before its loop, so a cast keeps one number even if hp changes while it
// summons.
int N5Behaviour::Count() const {
  return BossKit::BelowHalfSingle(*this) ? SUMMONS_BELOW_HALF : SUMMONS;
}

void N5Behaviour::SummonAt(const TemplateRef& original, engine::Vector3 position,
                           const char* what) {
  if (engine::GameObject* unit = BossKit::MakeSummon(*this, original, what))
    summoner->Summon(unit, position);
}

void N5Behaviour::OnAnimationSkill() {
  const int n = Count();
  for (int i = 0; i < n; ++i) SummonAt(zombieE1, {}, "zombieE1");
  BossBehaviour::OnAnimationSkill();
}

void N5Behaviour::OnAnimationSkill2() {
  // A missing target is looked up again; if there is still none, the summons appear at
  // originalTargetPosition.
  if (!HasTarget()) target = FindTarget();
  const int n = Count();
  for (int i = 0; i < n; ++i)
    SummonAt(zombieS1, HasTarget() ? target->transform()->position() : originalTargetPosition,
             "zombieS1");
  BossBehaviour::OnAnimationSkill2();
}

void N5Behaviour::OnAnimationSkill3() {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    // Two separate draws per unit scatter the summons over a square of side 2 × SPREAD centred on
    // the boss, not over a circle.
    const float d1 = engine::Random::Range(-SPREAD, SPREAD);
    const float d2 = engine::Random::Range(-SPREAD, SPREAD);
    const engine::Vector3 at = transform()->position();
    SummonAt(zombieR1, {at.x + d1, at.y + d2, at.z}, "zombieR1");
  }
  BossBehaviour::OnAnimationSkill3();
}

void N5Behaviour::OnAnimationSkill4() {
  // The number of doctors is fixed and does not depend on hp, unlike the first three skills.
  for (int i = 0; i < DOCTORS; ++i) SummonAt(doctor, {}, "doctor");
  if (Party* roster = party.Get()) roster->RegisterCC(this, !faction, *n5Faint);
  BossBehaviour::OnAnimationSkill4();
}

// N6Behaviour

void N6Behaviour::Awake() {
  BossBehaviour::Awake();
  if (!nurseReady()) return;
  skillSequence = {1, 2, 3};
  n6Debuff = std::make_shared<N6Debuff>(engine::Ref<UnitBehaviour>(this));
  if (const engine::GameObject* original = skill2EffectTemplate.Get()) {
    // Made once as a child of the boss and kept hidden; the second skill shows this same instance
    // instead of making a new one.
    skill2EffectInstance = engine::Instantiate(*original, transform());
    skill2EffectInstance->SetActive(false);
  }
}

void N6Behaviour::OnAnimationAttack() {
  BossBehaviour::OnAnimationAttack();
  // Runs after the base attack, so the target is tested again before its position is read.
  if (comingOut && target) comingOut->ShowNormalHitEffect(target->transform()->position());
}

void N6Behaviour::OnAnimationSkill() {
  std::vector<UnitBehaviour*> targets;
  if (Party* roster = party.Get()) {
    const float range = fieldStat.attackRange;
    const float rangeSquared = range * range;
    const engine::Vector3 at = transform()->position();
    for (const engine::Ref<UnitBehaviour>& ref : roster->MyUnits()) {
      UnitBehaviour* unit = ref.Get();
      // Here the edge is inside: a unit exactly at attack range is still a target.
      if (unit && (unit->transform()->position() - at).sqrMagnitude() <= rangeSquared)
        targets.push_back(unit);
    }
  }
  // The size test matters, since resize on a shorter list would pad it with null pointers. The cut
  // keeps the first units in roster order, not the nearest ones.
  if (targets.size() > static_cast<size_t>(MAX_BOUNCE_COUNT))
    targets.resize(static_cast<size_t>(MAX_BOUNCE_COUNT));
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  auto* rico = missile ? missile->GetComponent<RicochetMissileBehaviour>() : nullptr;
  if (rico)
    StartRoutine(rico->FireRico(this, targets, MAX_BOUNCE_COUNT, 0, fieldStat.magicAttackPower));
  else
    engine::Log::Error("boss " + TemplateName() + ": its skill missile is no ricochet missile");
  BossBehaviour::OnAnimationSkill();
}

void N6Behaviour::OnAnimationSkill2() {
  const BattleNumber blow = BossKit::BelowHalfWide(*this) ? Scaled(1.5f, fieldStat.magicAttackPower)
                                                          : fieldStat.magicAttackPower;
  for (UnitBehaviour* unit : AroundOf(*this, BossKit::WHOLE_FIELD))
    if (unit->Attacked(0, blow, this, false)) unit->AddBuff(n6Debuff);
  if (engine::GameObject* shown = skill2EffectInstance.Get()) shown->SetActive(true);
  BossBehaviour::OnAnimationSkill2();
}

void N6Behaviour::OnAnimationSkill3() {
  BossKit::SummonInStage(*this, angelS1Template, "angelS1", 2);
  // Below half hp two angelU1 join the two angelS1.
  if (BossKit::BelowHalfWide(*this)) BossKit::SummonInStage(*this, angelU1Template, "angelU1", 2);
  BossKit::Teleport(*this);
  BossBehaviour::OnAnimationSkill3();
}

void N6Behaviour::OnAnimationSkill4() {
  const float scaleX = BossKit::FacingScale(*this);
  if (engine::GameObject* nun = BossKit::MakeSummon(*this, nunTemplate, "nun"))
    summoner->Summon(nun, transform()->position() + normalSpawnPosition * scaleX);
  if (Party* roster = party.Get()) {
    // The side is copied first, so the loop does not depend on the party's own list staying
    // unchanged during the heals.
    const std::vector<engine::Ref<UnitBehaviour>> side = roster->EnemyUnits();
    for (const engine::Ref<UnitBehaviour>& ref : side) {
      UnitBehaviour* unit = ref.Get();
      // Heals each living ally by its full hp value, leaving out the boss itself and the dead.
      if (unit && unit != this && unit->isAlive) unit->Healed(unit->runtimeStat.hp);
    }
  }
  BossBehaviour::OnAnimationSkill4();
}

}  // namespace Vestrel
