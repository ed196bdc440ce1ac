/*
 * Holds the attacks of three maids and one of their missiles, all built on the same pattern: Awake
 * derives constants from the levels, clip events turn them into amounts, and the amounts go to
 * units found by an area search or to a missile's Fire. The missile deals its damage later, on
 * contact, from the amounts it was given at launch. Area victims are held as references while they
 * are hit, because one hit may remove a unit that is still waiting in the list. Handlers finish
 * with the base version, also when no target or missile was found.
 */
#include "roster/maids/FlambergeBehaviour.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "roster/effects/Auras.h"
#include "roster/maids/MaidKit.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(FlambergeUltimateMissileBehaviour) {}
VESTREL_TYPE(FlambergeBehaviour) {}
VESTREL_TYPE(LiberBehaviour) {}
// Both templates are registered by name, and Awake and the ultimate read them through these
// fields.
VESTREL_TYPE(MachinaBehaviour) {
  type.Field("skillMissile", &MachinaBehaviour::skillMissile);
  type.Field("portableDeconstructor", &MachinaBehaviour::portableDeconstructor);
}

namespace {

// The result is the plain offset in x and y, not scaled to length 1; depth is dropped.
engine::Vector2 Towards(const UnitBehaviour& from, engine::Vector3 aim) {
  const engine::Vector3 here = from.transform()->position();
  return {aim.x - here.x, aim.y - here.y};
}

// The returned vector owns its references, so a loop can run over it directly even though the
// search result passed in is already gone. A unit destroyed meanwhile reads as null instead of
// leaving a stale pointer.
std::vector<engine::Ref<UnitBehaviour>> Held(const std::vector<UnitBehaviour*>& units) {
  return {units.begin(), units.end()};
}

}  // namespace

// ---- Flamberge

float FlambergeBehaviour::PassiveConstant(uint32_t passiveLevel) {
  // Shared by the maid and her bolt so that both use one formula: PL 10 gives 1.3 + 0.3 = 1.6.
  return MaidKit::Constant(1.3f, 0.03f, passiveLevel);
}

engine::Routine FlambergeUltimateMissileBehaviour::Fire(AttackingUnitBehaviour* _shooter,
                                                        engine::Vector2 direction,
                                                        BattleNumber _attackPower,
                                                        BattleNumber _magicAttackPower) {
  // A shooter that is no maid, or null, counts as level 0 and gives 1.3. The constant is set
  // before the base flight starts, because contacts read it.
  const auto* maid = dynamic_cast<const MaidBehaviour*>(_shooter);
  passiveConst = FlambergeBehaviour::PassiveConstant(maid ? maid->PassiveLevel() : 0);
  return PenetrationMissileBehaviour::Fire(_shooter, direction, _attackPower, _magicAttackPower);
}

void FlambergeUltimateMissileBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isVisible || !other || !other->gameObject() || !IsShown()) return;
  UnitBehaviour* unit = other->gameObject()->GetComponent<UnitBehaviour>();
  // The shooter supplies the side and the critical roll, so a bolt whose shooter is gone deals
  // nothing.
  AttackingUnitBehaviour* from = shooter.Get();
  if (!unit || !from || !unit->isAlive || unit->faction == from->faction) return;
  // A living enemy standing outside the battleground is passed over, even if the bolt touches it.
  if (!StageManager::InsideBattleGround(unit->transform()->position())) return;
  // All magic, from the bolt's attack amount; no list: every entry hits.
  unit->Attacked(0, MaidKit::Amount(passiveConst, attackPower), from, from->IsCritical());
}

void FlambergeBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = PassiveConstant(PassiveLevel());
  activeConst = MaidKit::Constant(1.0f, 0.2f, ActiveLevel());
  ultimateConst = MaidKit::Constant(2.0f, 0.2f, UltimateLevel());
}

// This replaces the base version without calling it, so the area search, the critical rolls and
// the hit callback are all handled here. With no living target nothing happens, not even to units
// nearby.
void FlambergeBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) return;
  std::vector<engine::Ref<UnitBehaviour>> victims;
  // A radius of 0, or missing unit data, means a single victim: the target itself.
  const float radius = character ? character->splashRadius : 0.0f;
  if (radius > 0) {
    const engine::Vector3 at = target->transform()->position();
    victims = Held(Splash::FindSplash(!faction, {at.x, at.y}, radius));
  } else {
    victims.emplace_back(target.Get());
  }
  bool landed = false;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    UnitBehaviour* victim = ref.Get();
    if (!victim) continue;
    // Each victim has its own roll, and passiveConst scales both powers on a critical alone. At PL
    // 10 a critical turns an attack power of 101 into 161 (161.6 cut), while a normal hit keeps
    // 101.
    const bool critical = IsCritical();
    const bool hit =
        critical ? victim->Attacked(MaidKit::Amount(passiveConst, attackPower),
                                    MaidKit::Amount(passiveConst, magicAttackPower), this, true)
                 : victim->Attacked(attackPower, magicAttackPower, this, false);
    landed = landed || hit;
  }
  // The callback runs once per strike if at least one victim was hit, however many there were.
  if (landed) OnTargetHit();
}

engine::Routine FlambergeBehaviour::ActiveSkill() { return MaidKit::SkillAfterWalk(*this); }

void FlambergeBehaviour::OnAnimationSkill() {
  // The centre and both amounts are fixed before the first hit, so a death or a stat change during
  // the loop does not shift them. The critical flag is passed as false, which also keeps the
  // passive out of this skill.
  const engine::Vector3 centre = MaidKit::TargetOrRemembered(*this);
  const BattleNumber attack = MaidKit::Amount(activeConst, fieldStat.attackPower);
  const BattleNumber magic = MaidKit::Amount(activeConst, fieldStat.magicAttackPower);
  for (const engine::Ref<UnitBehaviour>& ref :
       Held(Splash::FindSplash(!faction, {centre.x, centre.y}, SKILL_RADIUS)))
    if (UnitBehaviour* victim = ref.Get()) victim->Attacked(attack, magic, this, false);
  MaidBehaviour::OnAnimationSkill();
}

void FlambergeBehaviour::UltimateShoot() {
  engine::GameObject* missile = comingOut ? comingOut->UltimateMissile() : nullptr;
  auto* bolt = missile ? missile->GetComponent<FlambergeUltimateMissileBehaviour>() : nullptr;
  // The new search comes before the missile test, so the target is refreshed even when there is no
  // bolt. If it finds nobody, the aim falls back to the remembered position.
  if (!HasTarget()) target = FindTarget();
  if (!bolt) return;
  // Two cuts apply in turn. With ATK 101 and UL 1 the bolt leaves with 222 (222.2 cut); at PL 1 a
  // contact then deals 1.33 times that as magic power, 295 (295.26 cut).
  StartRoutine(bolt->Fire(this, Towards(*this, MaidKit::TargetOrRemembered(*this)),
                          MaidKit::Amount(ultimateConst, fieldStat.attackPower),
                          MaidKit::Amount(ultimateConst, fieldStat.magicAttackPower)));
}

void FlambergeBehaviour::OnAnimationUltimate() {
  UltimateShoot();
  MaidBehaviour::OnAnimationUltimate();
}

// ---- Liber

LiberBehaviour::LiberBehaviour() = default;
LiberBehaviour::~LiberBehaviour() = default;

void LiberBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  activeConst = MaidKit::Constant(1.5f, 0.15f, ActiveLevel());
  ultimateConst = MaidKit::Constant(0.5f, 0.05f, UltimateLevel());
  bigLibrary = std::make_shared<BigLibrary>(engine::Ref<UnitBehaviour>(this));
  AddBuff(bigLibrary);
}

engine::Routine LiberBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void LiberBehaviour::OnAnimationSkill() {
  // A lost target is replaced before aiming. The bolt carries no physical power, just the share of
  // her magic attack.
  if (!HasTarget()) target = FindTarget();
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  if (auto* bolt = missile ? missile->GetComponent<PenetrationMissileBehaviour>() : nullptr)
    StartRoutine(bolt->Fire(this, Towards(*this, MaidKit::TargetOrRemembered(*this)), 0,
                            MaidKit::Amount(activeConst, fieldStat.magicAttackPower)));
  MaidBehaviour::OnAnimationSkill();
}

BattleNumber LiberBehaviour::UltimateDamage(BattleNumber victimMagic) const {
  // A victim with more magic attack takes more. With UL 2 the factor is 0.6: her MATK of 1001 adds
  // 600 (600.6 cut), so a victim with 300 takes 900.
  return AddBattleNumbers(victimMagic, MaidKit::Amount(ultimateConst, fieldStat.magicAttackPower));
}

void LiberBehaviour::OnAnimationUltimate() {
  // The area is centred on herself, so no target is needed.
  const engine::Vector3 here = transform()->position();
  for (const engine::Ref<UnitBehaviour>& ref :
       Held(Splash::FindSplash(!faction, {here.x, here.y}, ULTIMATE_RADIUS)))
    if (UnitBehaviour* victim = ref.Get())
      victim->GetTrueDamage(this, UltimateDamage(victim->fieldStat.magicAttackPower));
  MaidBehaviour::OnAnimationUltimate();
}

// ---- Machina

void MachinaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  RangedKit::UseController(*this, "AnimatorControllers/Maetel");
  passiveConst = MaidKit::Constant(0.5f, 0.05f, PassiveLevel());
  activeConst = MaidKit::Constant(0.5f, 0.05f, ActiveLevel());
  // The list is emptied before the template test; without a template it stays empty and the
  // skill's loop has nothing to fire.
  skillMissiles.clear();
  const engine::GameObject* original = skillMissile.Get();
  if (!original) {
    engine::Log::Error("maid " + gameObject()->name() + ": no skill missile template");
    return;
  }
  // The height comes from the template because the skill overwrites height1 on the copies. Reading
  // it back from a copy would multiply it again at each use.
  if (const auto* flight = original->GetComponent<MissileBehaviour>()) baseHeight = flight->height1;
  // The copies are made once and reused by each skill, waiting inactive at her muzzle offset until
  // then.
  for (engine::GameObject* copy : Clone(original, SKILL_MISSILE_COUNT)) {
    engine::Vector3 at = transform()->position();
    if (character) at = at + character->missileOffset;
    copy->transform()->SetPosition(at);
    copy->transform()->SetLocalRotation(engine::Quaternion{});
    copy->SetActive(false);
    skillMissiles.emplace_back(copy);
  }
}

// Picks the living enemy farthest from her, or null when there is none. targetSide is rebuilt on
// each call, so deaths and joins are picked up.
UnitBehaviour* MachinaBehaviour::FindTarget() {
  targetSide.clear();
  if (const std::vector<engine::Ref<UnitBehaviour>>* side = MaidKit::OppositeSide(*this))
    for (const engine::Ref<UnitBehaviour>& ref : *side)
      if (UnitBehaviour* unit = ref.Get(); unit && unit->isAlive) targetSide.push_back(unit);
  const engine::Vector3 here = transform()->position();
  UnitBehaviour* farthest = nullptr;
  float best = 0;
  for (UnitBehaviour* unit : targetSide) {
    const float distance = (unit->transform()->position() - here).sqrMagnitude();
    // The first test lets a unit at distance 0 be chosen. The strict comparison keeps the earlier
    // unit on a tie, and squared distances give the same order as real ones.
    if (!farthest || distance > best) {
      farthest = unit;
      best = distance;
    }
  }
  return farthest;
}

void MachinaBehaviour::OnAnimationAttack() {
  MaidBehaviour::OnAnimationAttack();
  // The base attack may have killed the target, so it is tested again before the beam takes its
  // direction.
  if (!HasTarget()) return;
  const engine::Vector3 here = transform()->position();
  const engine::Vector2 direction = Towards(*this, target->transform()->position());
  // The magic power is drawn from ATK, not MATK: at PL 1 an ATK of 101 gives 55 (55.55 cut).
  const BattleNumber magic = MaidKit::Amount(passiveConst, fieldStat.attackPower);
  for (const engine::Ref<UnitBehaviour>& ref : Held(Splash::FindSplash(
           !faction, {here.x, here.y}, {BEAM_SIZE, BEAM_SIZE}, direction, BEAM_DISTANCE)))
    if (UnitBehaviour* victim = ref.Get()) victim->Attacked(0, magic, this, IsCritical());
}

engine::Routine MachinaBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void MachinaBehaviour::OnAnimationSkill() {
  const BattleNumber magic = MaidKit::Amount(activeConst, fieldStat.attackPower);
  for (size_t i = 0; i < skillMissiles.size(); ++i) {
    engine::GameObject* missile = skillMissiles[i].Get();
    auto* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
    if (!flight) continue;
    const float height = baseHeight * static_cast<float>(i + 1);
    // Heights grow with the index and alternate in sign, which spreads the paths: a base of 2
    // gives 2, -4, 6 and so on.
    flight->height1 = i % 2 == 1 ? -height : height;
    // Each missile draws its own target, so several may share one. With nobody to aim at, the
    // missile is not activated.
    UnitBehaviour* aimed = RangedKit::RandomTarget(*this);
    if (!aimed) continue;
    missile->SetActive(true);
    engine::Vector3 at = transform()->position();
    if (character) at = at + character->missileOffset;
    // A reused missile may still lie where its last flight ended, so it is brought back to her
    // before firing.
    missile->transform()->SetPosition(at);
    StartRoutine(flight->Fire(this, aimed, 0, magic));
  }
  MaidBehaviour::OnAnimationSkill();
}

// Needs no living target: the zone is placed at the remembered position when the target is gone.
void MachinaBehaviour::OnAnimationUltimate() {
  if (comingOut) comingOut->ShowUltimateFireEffect();
  MaidKit::PlaceZone(*this, portableDeconstructor.Get(), MaidKit::TargetOrRemembered(*this),
                     "portable deconstructor");
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
