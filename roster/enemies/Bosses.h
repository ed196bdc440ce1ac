#pragma once
// The six stage bosses on the framework's boss base (its skill cycle 1, 2, 3, with 4 put first
// once below half HP; its summoner, HP panel and half-HP change). Each skill's clip event does the
// boss's work below and then the base's common end. ATK and MATK are the boss's field numbers when
// the skill acts; "below half" is float(hp) < 0.5 × float(full) for N1, N2 and N5, and
// 2 × hp < full in 64-bit integers for N3, N4 and N6.
//
// | boss | 1                         | 2                        | 3                   | 4 |
// |------|---------------------------|--------------------------|---------------------|--------------------------|
// | N1   | dash to the lowest HP,    | hit, then Toxic Material | 4 E2 (+4 U2 below   | a box sweep
// 20 ahead:    | |      | box sweep (its blow)      | Injection                | half), teleport |
// 10 × ATK                 | | N2   | poison bottle at a random | dash at a random unit,   | 2 E2
// (+2 U4), on the| corrosive gas at a       | |      | unit                      | a hit of ATK |
// battleground; tele. | random unit              | | N3   | blink beside the target,  | every
// enemy: ATK (1.5 ×  | 2 QuadR2 on the     | 1 mine; teleport         | |      | 2 × ATK, a 3 s
// stun       | below half)              | battleground; tele. |                          | | N4   |
// dash at a random unit,    | piercing shot at the     | a clone (two below  | every clone's blast,
// then| |      | trunc(1.5 × ATK) (f64)    | target                   | half); teleport     | its
// own (radius 4)       | | N5   | n zombieE1 at the origin  | n zombieS1 at the target | n zombieR1
// within ±4| 4 doctors; every enemy   | |      |                           | | of it | stunned (2 s
// cocoon)     | | N6   | ricochet over up to 4 in  | every enemy: MATK (1.5 × | 2 angels SE (+2
// RU),| a nun beside it; every   | |      | range                     | below half), N6Debuff    |
// teleport            | other enemy healed full  |
//
// n is 4, or 6 below half. A crowd control lasts 0.25 × its duration on N1, 0.5 × on N2 to N5
// and its full duration on N6. N1's normal attack and dash blow sweep a `splashBox` box 7 toward
// the target; N2 and N5 give each of the player's units within 2 their defense aura once (N2Buff);
// N3 puts N3Debuff on the player's side for its whole life; N4 takes no damage from ordinary hits
// while a clone lives (true damage passes). Summoned units are bound to the boss: they die one
// frame after it.

#include <memory>
#include <vector>

#include "battle/framework/BossBehaviour.h"
#include "battle/framework/CC.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class Buff;
class SummonedN4Behaviour;

// The parts the six bosses share.
class BossKit {
 public:
  static constexpr float DASH_SPEED = 100.0f;
  static constexpr float WHOLE_FIELD = 500.0f;
  // float(hp) < 0.5 × float(full).
  static bool BelowHalfSingle(const UnitBehaviour& unit);
  // 2 × hp < full, without overflow.
  static bool BelowHalfWide(const UnitBehaviour& unit);
  // A copy of `original` made beside the boss (its set-up then detaches it); null, with an error
  // line, without a template.
  static engine::GameObject* MakeSummon(BossBehaviour& boss, const TemplateRef& original,
                                        const char* what);
  // `count` copies of `original`, each made and then placed beside the boss.
  static void SummonBeside(BossBehaviour& boss, const TemplateRef& original, const char* what,
                           int count = 1);
  // `count` copies of `original`, each made and then placed at random on the battleground.
  static void SummonInStage(BossBehaviour& boss, const TemplateRef& original, const char* what,
                            int count = 1);
  static void Teleport(BossBehaviour& boss);
  // The crowd control ended after `share` × its duration of scaled time.
  static engine::Routine ShortCrowdControl(UnitBehaviour& unit, float share);
  // +1 or −1: the horizontal scale of the figure (+1 without one).
  static float FacingScale(const UnitBehaviour& unit);
  // The player's units within squared distance 4 that have not had the aura get it, once each.
  static engine::Routine DefenseAura(BossBehaviour& boss,
                                     std::vector<engine::Ref<UnitBehaviour>>& contacted,
                                     std::shared_ptr<Buff> aura, float sqrRadius);
  // A uniformly random unit of the other side, or null.
  static UnitBehaviour* RandomOpponent(AttackingUnitBehaviour& unit);
  // Moves `unit` toward `goal` at DASH_SPEED, a step a frame, until it stands within the attack
  // range it had when it set off, or the goal is gone (with `stopAtDeath`, or dead).
  static engine::Routine DashTo(AttackingUnitBehaviour& unit, engine::Ref<UnitBehaviour> goal,
                                bool stopAtDeath);
  // The dash of N4 and its clones: to the target (stopping when it dies), then a blow of
  // trunc(1.5 × ATK) (f64) on it.
  static engine::Routine DashAndStrike(AttackingUnitBehaviour& unit);
};

class N1Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N1Behaviour, BossBehaviour)
 public:
  static constexpr float CC_SHARE = 0.25f;
  static constexpr float SWEEP_DISTANCE = 7.0f;
  static constexpr float SKILL4_DISTANCE = 20.0f;
  static constexpr float SKILL4_OFFSET = 10.0f;
  static constexpr float SKILL4_EFFECT_SECONDS = 1.0f;

  TemplateRef E2;
  TemplateRef U2;
  engine::Vector2 splashBox{1, 1};
  TemplateRef skill4effect;
  std::shared_ptr<Buff> toxicMaterialInjection;

  void Awake() override;
  engine::Routine BreakCCAfterDuration() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;
  engine::Routine Soonbo();
};

class N2Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N2Behaviour, BossBehaviour)
 public:
  static constexpr float CC_SHARE = 0.5f;
  static constexpr float sqrDefenseBuffRadius = 4.0f;

  TemplateRef poisonBottleMissile;
  TemplateRef corrosiveGas;
  TemplateRef E2;
  TemplateRef U4;
  std::vector<engine::Ref<UnitBehaviour>> contactedFriendlyUnits;
  std::shared_ptr<Buff> n2Buff;

  void Awake() override;
  engine::Routine BreakCCAfterDuration() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;
  engine::Routine RushSlash(engine::Ref<UnitBehaviour> goal);
};

class N3Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N3Behaviour, BossBehaviour)
 public:
  static constexpr float CC_SHARE = 0.5f;
  static constexpr float BLINK_GAP = 2.0f;

  std::unique_ptr<CC> n3Faint;
  std::shared_ptr<Buff> n3Debuff;
  TemplateRef QuadR2;
  TemplateRef mine;

  void Awake() override;
  engine::Routine BreakCCAfterDuration() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;
};

class N4Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N4Behaviour, BossBehaviour)
 public:
  static constexpr float CC_SHARE = 0.5f;
  static constexpr float SKILL4_RADIUS = 4.0f;

  TemplateRef SummonedN4;
  TemplateRef skill4effect;
  std::vector<engine::Ref<SummonedN4Behaviour>> replicas;

  void Awake() override;
  engine::Routine BreakCCAfterDuration() override;
  BattleNumber CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                               bool isCritical) override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;
  void OnSummonedN4Dead();
  engine::Routine Soonbo() { return BossKit::DashAndStrike(*this); }

 private:
  void MakeReplica();
};

// N4's clone: a regular enemy whose skill dashes at a random unit of the player's side.
class SummonedN4Behaviour : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(SummonedN4Behaviour, NurseWithSkillBehaviour)
 public:
  static constexpr float SKILL4_RADIUS = 4.0f;
  TemplateRef skill4Effect;

  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine Soonbo() { return BossKit::DashAndStrike(*this); }
  // N4's skill 4: a blast of `attackPower` on every unit of the player's side within 4.
  void OnN4AnimationSkill4(BattleNumber attackPower);
};

class N5Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N5Behaviour, BossBehaviour)
 public:
  static constexpr float CC_SHARE = 0.5f;
  static constexpr float sqrDefenseBuffRadius = 4.0f;
  static constexpr float SPREAD = 4.0f;
  static constexpr int SUMMONS = 4;
  static constexpr int SUMMONS_BELOW_HALF = 6;
  static constexpr int DOCTORS = 4;

  TemplateRef zombieE1;
  TemplateRef zombieS1;
  TemplateRef zombieR1;
  TemplateRef doctor;
  std::shared_ptr<Buff> n2Buff;
  std::unique_ptr<CC> n5Faint;
  std::vector<engine::Ref<UnitBehaviour>> contactedFriendlyUnits;

  void Awake() override;
  engine::Routine BreakCCAfterDuration() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;

 private:
  int Count() const;
  void SummonAt(const TemplateRef& original, engine::Vector3 position, const char* what);
};

class N6Behaviour : public BossBehaviour {
  VESTREL_OBJECT(N6Behaviour, BossBehaviour)
 public:
  static constexpr int32_t MAX_BOUNCE_COUNT = 4;

  TemplateRef angelS1Template;
  TemplateRef angelU1Template;
  TemplateRef nunTemplate;
  TemplateRef skill2EffectTemplate;
  engine::Ref<engine::GameObject> skill2EffectInstance;
  std::shared_ptr<Buff> n6Debuff;
  engine::Vector3 normalSpawnPosition{-3, 0, 0};

  void Awake() override;
  void OnAnimationAttack() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2() override;
  void OnAnimationSkill3() override;
  void OnAnimationSkill4() override;
};

}  // namespace Vestrel
