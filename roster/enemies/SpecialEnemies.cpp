/*
 * Carries out the skills of the enemies whose effect is more than one blow. ActiveSkill only
 * starts the cast; the effect itself waits for OnAnimationSkill, which the clip calls. The guard,
 * the nun, the doctor and the stingers then pass on to the base version, which closes the cast,
 * while the bombers end in their own death instead. The stingers also act outside their skill,
 * answering hits they take with the same attack numbers.
 */
#include "roster/enemies/SpecialEnemies.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "roster/effects/DoctorDebuff.h"
#include "roster/effects/SkillBuff.h"
#include "roster/enemies/EnemySkillPattern.h"

namespace Vestrel {

VESTREL_TYPE(BombNurseBehaviour) {}
VESTREL_TYPE(U3Behaviour) {}
VESTREL_TYPE(U4Behaviour) {}
VESTREL_TYPE(Shield3Behaviour) {}
VESTREL_TYPE(NunBehaviour) {}
VESTREL_TYPE(DoctorBehaviour) {}
VESTREL_TYPE(StingerBehaviour) { type.Field("skillAudios", &StingerBehaviour::skillAudios); }
VESTREL_TYPE(StingerE1Behaviour) {}
VESTREL_TYPE(StingerU1Behaviour) {}

// BombNurseBehaviour, U3Behaviour, U4Behaviour

engine::Routine BombNurseBehaviour::ActiveSkill() {
  return EnemySkill::WalkFirstStartWithRetargeting(*this);
}

UnitBehaviour* BombNurseBehaviour::FindTarget() {
  // Without a party the answer is null, which the re-targeting start takes as nobody found yet and
  // asks again.
  Party* roster = party.Get();
  return roster ? roster->FindTarget(this, Criteria::selfDestruct, false) : nullptr;
}

void BombNurseBehaviour::OnAnimationSkill() {
  if (comingOut) comingOut->PlayOneShot(comingOut->skillAudio);
  // The loss equals the unit's own current HP, so it must come before CheckDeath, which then finds
  // the unit with none left.
  ReduceHP(fieldStat.hp);
  Log("SelfDestruct");
  CheckDeath();
  if (engine::Renderer* body = meshRenderer.Get()) body->SetEnabled(false);
  if (character && character->skillFireEffect)
    engine::Instantiate(*character->skillFireEffect.Get(), transform()->position(),
                        engine::Quaternion{});
}

void BombNurseBehaviour::Explode(BattleNumber attackPower, BattleNumber magicAttackPower,
                                 float explosionRadius) {
  const engine::Vector3 at = transform()->position();
  const std::vector<UnitBehaviour*> caught =
      Splash::FindSplash(!faction, {at.x, at.y}, explosionRadius);
  // The list of those hit is replaced in full before the first blow lands, so anything reading it
  // during the blows sees this blast and not the last one.
  splashedEnemies.clear();
  for (UnitBehaviour* unit : caught) splashedEnemies.emplace_back(unit);
  for (UnitBehaviour* unit : caught)
    unit->Attacked(attackPower, magicAttackPower, this, IsCritical());
}

void U3Behaviour::OnAnimationSkill() {
  // The blast goes first, while the bomber is still alive; the base call takes its HP and runs the
  // death check.
  Explode(fieldStat.attackPower, 0, EXPLOSION_RADIUS);
  BombNurseBehaviour::OnAnimationSkill();
}

void U4Behaviour::OnAnimationSkill() {
  Explode(0, fieldStat.magicAttackPower, EXPLOSION_RADIUS);
  BombNurseBehaviour::OnAnimationSkill();
}

// Shield3Behaviour

engine::Routine Shield3Behaviour::ActiveSkill() {
  return EnemySkill::WalkFirstStartWithRetargeting(*this);
}

void Shield3Behaviour::OnAnimationSkill() {
  StartRoutine(DoubleDefense());
  NurseWithSkillBehaviour::OnAnimationSkill();
}

engine::Routine Shield3Behaviour::DoubleDefense() {
  StopFight();
  const BattleNumber before = fieldStat.defense;
  fieldStat.defense = AddBattleNumbers(before, before);
  // Measured from the result instead of assumed equal to the old value, so it stays right even if
  // the addition is capped. With defense 30 the stat becomes 60 and 30 is noted; if another effect
  // adds 10 meanwhile, 70 falls back to 40.
  const BattleNumber added = fieldStat.defense - before;
  co_await skillEffectDuration;
  Effects::Lower(fieldStat.defense, added);
  ReFight();
}

// NunBehaviour

void NunBehaviour::Awake() {
  NurseWithSkillBehaviour::Awake();
  activeCoefficient = FIRST_COEFFICIENT;
}

void NunBehaviour::OnAnimationAttack() {
  NurseWithSkillBehaviour::OnAnimationAttack();
  if (UnitBehaviour* hit = target.Get(); hit && comingOut)
    comingOut->ShowNormalHitEffect(hit->transform()->position());
}

engine::Routine NunBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

UnitBehaviour* NunBehaviour::Patient() {
  UnitBehaviour* patient = nullptr;
  BattleNumber most = 0;
  if (Party* roster = party.Get()) {
    for (const engine::Ref<UnitBehaviour>& ref : roster->enemyUnits) {
      UnitBehaviour* unit = ref.Get();
      if (!unit) continue;
      // Starting from 0 with a strict comparison leaves out units at full HP, so an unhurt side
      // yields no patient and the nun heals herself. With 30, 80 and 80 missing, the second unit
      // is chosen.
      const BattleNumber missing = unit->runtimeStat.hp - unit->fieldStat.hp;
      if (missing > most) {
        most = missing;
        patient = unit;
      }
    }
  }
  return patient ? patient : this;
}

void NunBehaviour::OnAnimationSkill() {
  UnitBehaviour* patient = Patient();
  patient->Healed(Effects::Scaled(activeCoefficient, fieldStat.magicAttackPower));
  // Lowered after the heal, so the first cast uses the full 5. The casts run 5, 4.1, 3.2, 2.3, 1.4
  // and then about 0.5, where float rounding lands just under the limit and the fall stops.
  if (activeCoefficient > LOWEST_FALLING_COEFFICIENT) activeCoefficient -= COEFFICIENT_STEP;
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// DoctorBehaviour

engine::Routine DoctorBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void DoctorBehaviour::OnAnimationSkill() {
  // The target may have been lost between the start of the clip and its event, hence one more
  // search. If that fails too, no debuff is given but the cast still ends normally.
  if (!HasTarget()) target = FindTarget();
  if (HasTarget())
    target->AddBuff(std::make_shared<DoctorDebuff>(engine::Ref<UnitBehaviour>(this)));
  NurseWithSkillBehaviour::OnAnimationSkill();
}

// StingerBehaviour

void StingerBehaviour::Thorns(UnitBehaviour* attacker) {
  // A hit without an attacker, or from one already dead or without character data, gets no answer,
  // and neither does a ranged one.
  if (!attacker || !attacker->isAlive || !attacker->character) return;
  if (attacker->character->attackType != Vestrel::Common::Attacktype::Melee) return;
  attacker->Attacked(StingAttack(), StingMagic(), this, IsCritical());
}

bool StingerBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical) {
  // Thorns come before the damage is taken, so even a blow that kills the stinger is answered.
  // Both overloads do this, whichever one the caller uses.
  Thorns(attacker);
  return NurseWithSkillBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool StingerBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                                UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  Thorns(attacker);
  return NurseWithSkillBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical,
                                           damage);
}

engine::Routine StingerBehaviour::ActiveSkill() { return EnemySkill::PlainStart(*this); }

void StingerBehaviour::OnAnimationSkill() {
  const engine::Vector3 at = transform()->position();
  Splash::FindSplashInto(circle_, !faction, {at.x, at.y}, fieldStat.attackRange);
  // The blows run over a copy, so a refill of circle_ while they are being dealt cannot upset the
  // loop.
  const std::vector<UnitBehaviour*> caught = circle_;
  for (UnitBehaviour* unit : caught)
    unit->Attacked(StingAttack(), StingMagic(), this, IsCritical());
  if (!skillAudios.empty() && comingOut) {
    // The pick is used directly as an index, which relies on the integer Range leaving out its
    // upper end: three clips give 0 to 2. The check for an empty list above keeps the index valid.
    const int pick = engine::Random::Range(0, static_cast<int>(skillAudios.size()));
    comingOut->PlayOneShot(skillAudios[static_cast<size_t>(pick)]);
  }
  NurseWithSkillBehaviour::OnAnimationSkill();
}

}  // namespace Vestrel
