#pragma once
// UnitBehaviour: the base of every unit on the battlefield (maids, summons, enemies, bosses,
// towers, the referee), a component on the unit's object. Subsystems hold every unit by this base
// and reach it through the virtual operations below, in this order: the creation set-up (Awake),
// HitRate, Attacked, Attacked with the damage reported, Healed, BreakCCAfterDuration,
// OnCrowdControlOver, GetTrueDamage, CalculateDamage, ReduceHP, IncreaseHP, CheckDeath,
// OnAnimationDead, OnSummonerDead; then the question HasDeathEffect. A subclass calls the base
// operation and adds its part.
//
// It decides the rules every unit shares: the chance to be hit, damage after defense, the critical
// doubling, true damage, healing and the HP cap, death, crowd control and a summoner's death. Each
// action writes its line of the battle log through BattleLogger under the unit's InstanceID.
//
// Numbers: battle numbers are signed 64-bit and saturate at the limits instead of overflowing;
// rates are 32-bit floats computed in the documented order. Powers below 0 count as 0.
//
// Definition: `character` names the shared unit asset on a template. The set-up replaces it with
// the unit's own member-wise copy (Unit::CreateUnitInstance), the only copy the unit writes; the
// copy shares `initialStat` with the asset, which nobody writes. A template without a definition
// or stat record is reported by name and the unit is left unready (`ready()` false): subclasses
// neither register, count nor start it.
//
// Routines of the unit (fight, cooldown, crowd-control countdown, the exit checks of its buffs,
// the flights of its projectiles, the hit flash) run on it and stop together when it dies.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/framework/Buff.h"
#include "battle/framework/CC.h"
#include "battle/framework/UnitStates.h"
#include "data/BattleNumber.h"
#include "data/Stat.h"
#include "data/definitions/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace Vestrel {

class BattleVoiceManager;
class ComingOut;
class DamagePopupManager;
class HPbarBehaviour;
class Party;

// Invoking it crowd-controls the unit it belongs to with a copy of the given crowd control.
using CrowdControlEvent = engine::Event<const CC&>;

class UnitBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UnitBehaviour, engine::Behaviour)
 public:
  // Where the HP bar sits above the unit.
  static constexpr float HP_BAR_HEIGHT = 4.0f;
  // Frames the hit flash keeps the figure red.
  static constexpr int HIT_FLASH_FRAMES = 10;

  UnitBehaviour();
  ~UnitBehaviour() override;

  engine::Ref<Unit> character;
  Stat runtimeStat;  // the full stat at the unit's level; its hp is the HP cap
  Stat fieldStat;    // the current stat: hp is the HP left; buffs change it
  bool isAlive = true;
  engine::Event<> Dead;  // raised once, at death
  CrowdControlEvent CCEvent;
  engine::Event<> SummonerDead;
  engine::Event<> Hit;  // every successful hit, before the damage is computed
  Vestrel::Common::EState state = Vestrel::Common::EState::idle;
  Vestrel::Common::Targetability targetability = Vestrel::Common::Targetability::normal;
  bool faction = false;  // true: the player's side
  std::vector<std::shared_ptr<Buff>> buffs;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  engine::Ref<engine::Renderer> meshRenderer;
  engine::Ref<Party> party;
  engine::Ref<HPbarBehaviour> hpBarBehaviour;
  // Before the set-up the HP bar template; after it the unit's own instance.
  engine::Ref<engine::GameObject> hpBar;
  std::unique_ptr<DamagePopupManager> damagePopupManager;
  std::unique_ptr<ComingOut> comingOut;
  engine::RoutineHandle BreakCCAfterDurationReference;
  int32_t originalDirection = -1;  // +1 for maids: the x scale that faces increasing x
  std::unique_ptr<CC> crowdControl;
  engine::Ref<BattleVoiceManager> battleVoiceManager;
  engine::Ref<engine::Rigidbody2D> rgbody2D;

  // Virtual operations, in their fixed order.
  void Awake() override;
  virtual float HitRate(UnitBehaviour* opponent);
  virtual bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                        UnitBehaviour* attacker, bool isCritical);
  virtual bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                        UnitBehaviour* attacker, bool isCritical, BattleNumber& damage);
  virtual void Healed(BattleNumber healedHP);
  virtual engine::Routine BreakCCAfterDuration();
  virtual void OnCrowdControlOver(const std::string& reason);
  virtual void GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage);
  virtual BattleNumber CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                                       bool isCritical);
  virtual void ReduceHP(BattleNumber damage);
  virtual void IncreaseHP(BattleNumber increment);
  virtual bool CheckDeath();
  virtual void OnAnimationDead();
  virtual void OnSummonerDead();
  // Whether the unit shows a death effect and plays death sounds; supply boxes say no.
  virtual bool HasDeathEffect() const { return true; }

  BattleNumber PhysicalDamage(BattleNumber attackPower) const;
  BattleNumber MagicalDamage(BattleNumber magicAttackPower) const;
  void AddBuff(const std::shared_ptr<Buff>& buffTemplate);
  void OnCrowdControlled(const CC& cc);
  engine::Routine ShowCommonHitEffect();
  void RemoveBuffsOnDeath();
  void LookAt(float x);
  engine::Routine SetSortingLayer();
  std::vector<engine::GameObject*> Clone(const engine::GameObject* original, int count);
  engine::GameObject* Clone(const engine::GameObject* original);
  engine::Routine Suicide();
  bool IsCrowdControlled() const { return crowdControl != nullptr; }
  bool IsSummonedMaid() const { return isSummonedMaid_; }
  void SetIsSummonedMaid(bool value) { isSummonedMaid_ = value; }
  // base normal-attack cooldown / (agility / 1000 + 1), in 32-bit floats.
  float NormalAttackCooldown() const;
  int32_t InstanceID();

  // The speed the unit moves at: the one a crowd control imposes while it holds, else the
  // unit's own `character->speed`.
  float MoveSpeed() const;
  // The set-up found the definition and its stat record.
  bool ready() const { return ready_; }
  // Writes one battle-log line under this unit.
  void Log(const std::string& what);

  // The hit chance of `opponent` against a unit of that agility: 1 when dexterity ≥ agility,
  // else 1 − 1 / (200 / d + 1) with d = agility − dexterity as a 32-bit float.
  static float HitRateOf(BattleNumber opponentDexterity, BattleNumber agility);
  // attackPower × 100 / (defense + 100) for defense ≥ 0, exactly 2 × attackPower below 0;
  // a negative power counts as 0.
  static BattleNumber DamageAfterDefense(BattleNumber power, BattleNumber defense);

 protected:
  // The instance id of `unit` for log lines, 0 for none.
  static int32_t IdOf(UnitBehaviour* unit) { return unit ? unit->InstanceID() : 0; }
  // The template's name, for error messages.
  std::string TemplateName() const;

 private:
  void ShowHPDecrease();
  void ShowHPIncrease();
  float HPRatio() const;
  void SetFigureColor(engine::Color color);
  static engine::Routine RunBuffExit(std::shared_ptr<Buff> buff);

  std::unique_ptr<Unit> ownCharacter_;
  bool isSummonedMaid_ = false;
  bool ready_ = false;
  int32_t instanceID_ = 0;
  bool speedOverridden_ = false;
  float overrideSpeed_ = 0;
  engine::ListenerId ccListener_ = 0;
  engine::ListenerId summonerDeadListener_ = 0;
};

}  // namespace Vestrel
