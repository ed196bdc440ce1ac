/*
 * Fires arcing shells and straight bullets from two pools and lowers a victim's agility while a
 * hit is judged. Awake derives the factors and fills the pools and the clip table. Animation
 * events drive the rest: the skill events call FireShell and the ultimate events call FireBullet,
 * and both take the next missile of their pool and start its flight. Damage amounts are fixed at
 * firing, whereas critical rolls and agility cuts happen at the hit. The ultimate's events share
 * clipIndex and ultimateIndex, which OnAnimationUltimate resets.
 */
#include "roster/maids/RazuvuBehaviour.h"

#include <algorithm>
#include <string>

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(RazuvuSkillMissileBehaviour) {}
VESTREL_TYPE(RazuvuUltimateMissileBehaviour) {}
VESTREL_TYPE(RazuvuBehaviour) {
  type.Field("skillMissile", &RazuvuBehaviour::skillMissile);
  type.Field("ultimateMissile", &RazuvuBehaviour::ultimateMissile);
  type.Method("OnAnimationSkill2", &RazuvuBehaviour::OnAnimationSkill2);
  type.Method("OnAnimationUltimate2", &RazuvuBehaviour::OnAnimationUltimate2);
}

// ---- shell

void RazuvuSkillMissileBehaviour::ListenToShooter(AttackingUnitBehaviour& shooter) {
  // Shells are pooled and fired again and again, so the handler is added just when the shooter
  // differs from the last one; otherwise one death would call it several times.
  if (listened_.Get() == &shooter) return;
  shooter.Dead.Add(static_cast<MissileBehaviour*>(this), &MissileBehaviour::OnShooterDead);
  listened_ = &shooter;
}

engine::Routine RazuvuSkillMissileBehaviour::FireSkill(AttackingUnitBehaviour* shooter,
                                                       UnitBehaviour* target,
                                                       BattleNumber attackPower,
                                                       float passiveConst) {
  // The token is taken at the call and checked with FireLive after the flight, so a routine whose
  // firing no longer counts ends without a blast.
  return FlyAtUnit(this, shooter, target, attackPower, passiveConst, BeginFire());
}

engine::Routine RazuvuSkillMissileBehaviour::FireSkill(AttackingUnitBehaviour* shooter,
                                                       engine::Vector3 point,
                                                       BattleNumber attackPower,
                                                       float passiveConst) {
  return FlyAtPoint(this, shooter, point, attackPower, passiveConst, BeginFire());
}

// Victims are gathered as handles before the first hit, because a hit may remove units still
// waiting in the list. Each victim gets its own critical roll and its own agility cut, given back
// before the next one is struck.
void RazuvuSkillMissileBehaviour::Blast(AttackingUnitBehaviour& shooter, engine::Vector3 centre,
                                        BattleNumber attackPower, float passiveConst) {
  std::vector<engine::Ref<UnitBehaviour>> victims;
  for (UnitBehaviour* unit : SplashAround(shooter.faction, centre, ACTIVE_SPLASH_RADIUS))
    victims.emplace_back(unit);
  for (const engine::Ref<UnitBehaviour>& ref : victims)
    if (UnitBehaviour* unit = ref.Get())
      RangedKit::WithAgilityCut(*unit, passiveConst, [&] {
        return unit->Attacked(attackPower, 0, &shooter, shooter.IsCritical());
      });
}

engine::Routine RazuvuSkillMissileBehaviour::FlyAtUnit(
    engine::Ref<RazuvuSkillMissileBehaviour> self, engine::Ref<AttackingUnitBehaviour> shooter,
    engine::Ref<UnitBehaviour> target, BattleNumber attackPower, float passiveConst,
    uint64_t token) {
  if (!self || !shooter || !target) co_return;
  self->faction = shooter->faction;
  self->ListenToShooter(*shooter);
  // Kept as the fallback centre in case the target vanishes during the flight.
  engine::Vector3 centre = target->transform()->position();
  // The arc's end is fixed at firing, in the space of the shell's parent and raised by AIM_LIFT;
  // the shell does not steer after a moving target.
  self->BeginArc(self->ToParentSpace(centre) + engine::Vector3{0, AIM_LIFT, 0});
  self->HideHitEffect();
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  // The shell or its shooter may have gone during the waits. Without a shooter there is no side or
  // critical roll to use, so no damage is dealt.
  if (!self || !shooter || !self->FireLive(token)) co_return;
  self->StartAfterHitIfShown();
  // The blast follows the target to where it stands at landing, even if it has left the arc's end.
  if (UnitBehaviour* still = target.Get(); still && still->gameObject())
    centre = still->transform()->position();
  self->Blast(*shooter, centre, attackPower, passiveConst);
}

engine::Routine RazuvuSkillMissileBehaviour::FlyAtPoint(
    engine::Ref<RazuvuSkillMissileBehaviour> self, engine::Ref<AttackingUnitBehaviour> shooter,
    engine::Vector3 point, BattleNumber attackPower, float passiveConst, uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  self->ListenToShooter(*shooter);
  self->BeginArc(self->ToParentSpace(point) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  if (!self || !shooter || !self->FireLive(token)) co_return;
  // The blast is centred on the point itself, without the lift that was added for the arc.
  self->Blast(*shooter, point, attackPower, passiveConst);
  self->StartAfterHitIfShown();
}

// ---- bullet

engine::Routine RazuvuUltimateMissileBehaviour::Fire(AttackingUnitBehaviour* _shooter,
                                                     engine::Vector2 direction,
                                                     BattleNumber _attackPower,
                                                     BattleNumber _magicAttackPower) {
  const auto* razuvu = dynamic_cast<const MaidBehaviour*>(_shooter);
  // Set before the base flight starts, since OnTriggerEnter2D reads it. A shooter that is no maid
  // counts as level 0, which gives 0.3.
  passiveConst = RazuvuBehaviour::PassiveConstant(razuvu ? razuvu->PassiveLevel() : 0);
  return PenetrationMissileBehaviour::Fire(_shooter, direction, _attackPower, _magicAttackPower);
}

void RazuvuUltimateMissileBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  // isVisible doubles as the sign that the bullet is still unspent: if it touches two enemies at
  // once, the first one handled clears the flag and the second call ends here.
  if (!isVisible || !other || !other->gameObject() || !IsShown()) return;
  UnitBehaviour* unit = other->gameObject()->GetComponent<UnitBehaviour>();
  AttackingUnitBehaviour* from = shooter.Get();
  if (!unit || !from || !unit->isAlive || unit->faction == from->faction) return;
  if (unit->targetability == Vestrel::Common::Targetability::neverTargeted) return;
  if (std::any_of(alreadyHitUnits.begin(), alreadyHitUnits.end(),
                  [unit](const auto& ref) { return ref.Get() == unit; }))
    return;
  // A unit outside the battleground does not use up the bullet, which flies on.
  if (!StageManager::InsideBattleGround(unit->transform()->position())) return;
  // The result is not looked at, so a hit that fails spends the bullet just as one that lands.
  RangedKit::WithAgilityCut(*unit, passiveConst, [&] {
    return unit->Attacked(attackPower, magicAttackPower, from, from->IsCritical());
  });
  alreadyHitUnits.emplace_back(unit);
  // One unit per bullet: the flight ends here.
  isVisible = false;
  StartAfterHitIfShown();
}

// ---- Razuvu

float RazuvuBehaviour::PassiveConstant(uint32_t passiveLevel) {
  return MaidKit::Constant(0.3f, 0.03f, passiveLevel);
}

void RazuvuBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = PassiveConstant(PassiveLevel());
  activeConst = MaidKit::Constant(0.4f, 0.04f, ActiveLevel());
  ultimateConst = MaidKit::Constant(0.5f, 0.05f, UltimateLevel());
  skillMissiles.Make(*this, skillMissile.Get(), SKILL_MISSILE_COUNT);
  ultimateMissiles.Make(*this, ultimateMissile.Get(), ULTIMATE_MISSILE_COUNT);
  // A missing template is reported here once; the firing methods then simply return when their
  // pool gives them no missile.
  if (!skillMissile || !ultimateMissile)
    engine::Log::Error("maid " + gameObject()->name() + ": a shell or bullet template is missing");
  engine::AssetBundle* units = LoadedData::unitBundle;
  for (int32_t place = 0; place < CLIP_COUNT; ++place) {
    // Place 0 loads "RazuvuUltimate1", so names run one ahead of places, and the last place holds
    // the tail clip.
    const std::string name = place + 1 < CLIP_COUNT ? "RazuvuUltimate" + std::to_string(place + 1)
                                                    : std::string("RazuvuUltimateTail");
    engine::Result<engine::AudioClip*> clip =
        units && units->Contains(name) ? units->LoadAsset<engine::AudioClip>(name)
                                       : engine::Result<engine::AudioClip*>(engine::Error{name});
    if (clip)
      ultimateClips[static_cast<size_t>(place)] = clip.value();
    else
      engine::Log::Error("maid " + gameObject()->name() + ": no clip " + name);
  }
}

UnitBehaviour* RazuvuBehaviour::FindTarget() {
  Party* roster = party.Get();
  return roster ? roster->FindAndDetectNearestTarget(this, false) : nullptr;
}

void RazuvuBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  if (!HasTarget()) {
    MaidBehaviour::GiveDamage(attackPower, magicAttackPower);
    return;
  }
  // The cut spans the whole base attack, so the target's agility is already lowered when the base
  // judges the hit. The lambda returns true just because the helper expects a bool.
  RangedKit::WithAgilityCut(*target.Get(), passiveConst, [&] {
    MaidBehaviour::GiveDamage(attackPower, magicAttackPower);
    return true;
  });
}

engine::Routine RazuvuBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void RazuvuBehaviour::FireShell() {
  if (!HasTarget()) target = FindTarget();
  engine::GameObject* next = skillMissiles.Next();
  auto* shell = next ? next->GetComponent<RazuvuSkillMissileBehaviour>() : nullptr;
  // Refreshed even when no shell is free, so that a later shot without a target aims at the latest
  // known place.
  if (HasTarget()) originalTargetPosition = target->transform()->position();
  if (!shell) return;
  // At active level 5 and attack 101 this is 0.6 × 101 = 60.6, truncated to 60, for one shell.
  const BattleNumber amount = MaidKit::Amount(activeConst, fieldStat.attackPower);
  if (HasTarget())
    StartRoutine(shell->FireSkill(this, target.Get(), amount, passiveConst));
  else
    StartRoutine(shell->FireSkill(this, originalTargetPosition, amount, passiveConst));
}

void RazuvuBehaviour::OnAnimationSkill() {
  FireShell();
  MaidBehaviour::OnAnimationSkill();
}

// A further shell of the same skill; the base handler has run with the first event and is not
// called again.
void RazuvuBehaviour::OnAnimationSkill2() { FireShell(); }

void RazuvuBehaviour::FireBullet() {
  if (!HasTarget()) target = FindTarget();
  if (HasTarget()) originalTargetPosition = target->transform()->position();
  // Without any target the bullet goes toward the remembered position.
  const engine::Vector3 aim = originalTargetPosition;
  engine::GameObject* next = ultimateMissiles.Next();
  auto* bullet = next ? next->GetComponent<RazuvuUltimateMissileBehaviour>() : nullptr;
  if (!bullet) return;
  const engine::Vector3 here = transform()->position();
  const engine::Vector2 direction{aim.x - here.x, aim.y - here.y};
  StartRoutine(
      bullet->Fire(this, direction, MaidKit::Amount(ultimateConst, fieldStat.attackPower), 0));
}

// `place` indexes the table unchecked, so it must lie from 0 to CLIP_COUNT − 1.
void RazuvuBehaviour::PlayClip(int32_t place) {
  lastClipPlace = place;
  MaidKit::PlayOnce(*this, ultimateClips[static_cast<size_t>(place)]);
}

void RazuvuBehaviour::OnAnimationUltimate() {
  FireBullet();
  clipIndex = 0;
  PlayClip(0);
  // The first bullet has used clip 0, so the next event goes on with clip 1. ultimateIndex starts
  // at 0 after that bullet and counts those of the second event.
  clipIndex = 1;
  ultimateIndex = 0;
  OnAnimationUltimateBase1();
}

void RazuvuBehaviour::OnAnimationUltimate2() {
  // Events that come after the last bullet are dropped, which also keeps OnAnimationUltimateBase2
  // from running twice.
  if (ultimateIndex >= ULTIMATE_MISSILE_COUNT) return;
  FireBullet();
  // Clips go in rounds of sixteen shots: 0 to 7, then 0 to 6, then the tail. For example,
  // clipIndex 9 plays clip 1, 14 plays clip 6, and 15 plays the tail and starts the next round at
  // 0.
  if (clipIndex == 15) {
    PlayClip(CLIP_COUNT - 1);
    clipIndex = 0;
  } else {
    PlayClip(clipIndex % 8);
    ++clipIndex;
  }
  ++ultimateIndex;
  // The base's ultimate handling is split in two: the first half ran with the first bullet, and
  // this second half waits for the last.
  if (ultimateIndex == ULTIMATE_MISSILE_COUNT) OnAnimationUltimateBase2();
}

engine::Routine RazuvuBehaviour::WinCeremony() {
  speedBackup = 3;
  return MaidBehaviour::WinCeremony();
}

}  // namespace Vestrel
