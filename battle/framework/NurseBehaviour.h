#pragma once
// NurseBehaviour: the base of every enemy unit (the regular enemies, the bosses, the training
// dummy). When the wave spawns it, it takes its stats at the wave's level ("EnemyUnitBirth <key>",
// "SetLevel <level>"), counts as an enemy of the battle at once, plays its birth animation and
// then walks from its spawn point toward the field's centre (darkened while it comes from outside
// the battleground, brightening once inside). Only on entering the battleground does it join the
// roster and start fighting; before that it cannot be hit or damaged.
//
// Specters (`isSpecter`) are cloaked except while attacking: every change re-picks the player's
// targets. A target that moves more than 2 units away restarts the fight. On the stage's win every
// enemy still alive dies a frame later ("SummonerDead", "Dead"), registered first when it was not.
//
// The wave spawner puts the enemy back under the enemy units' parent right after creation (the
// set-up detaches it). Virtual operations added: OnInsideBattleGround.

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class NurseBehaviour : public AttackingUnitBehaviour {
  VESTREL_OBJECT(NurseBehaviour, AttackingUnitBehaviour)
 public:
  static constexpr const char* colorProperty = "_Color";
  static constexpr const char* blackTintProperty = "_Black";
  // A target that moved farther than 2 units (squared 4) restarts the fight.
  static constexpr float RUN_AWAY_SQR_DISTANCE = 4.0f;
  static constexpr float BRIGHTEN_RATE = 0.1f;
  static constexpr const char* HP_BAR_TEMPLATE = "NurseHPbarCanvas";

  bool isSpecter = false;
  bool isRegistered = false;
  engine::RoutineHandle ToVector3ZeroReference;
  engine::RoutineHandle CheckEnemyRunningReference;
  engine::MaterialPropertyBlock block;
  engine::Color color = engine::Color::black();
  engine::Color tintColor;
  engine::Color blackColor;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) override;
  void OnSummonerDead() override;
  void StopFight() override;
  void OnTargetFound() override;
  // The enemy stands on the battleground: it joins the roster and fights.
  virtual void OnInsideBattleGround();

  engine::Routine WaitUntilBirthAnimation();
  engine::Routine ToVector3Zero();
  engine::Routine BeBright();
  engine::Routine CheckEnemyRunning();
  void Camouflage();
  void UnCamouflage();
  void SetCamouflageColor();
  void SetUncamouflageColor();
  void OnNurseLose();
  void LowerAudioPriorityOnDeath();

  // The wave level the enemy took in its set-up.
  uint32_t level() const { return level_; }

 protected:
  // The set-up reached the end (definition, stats and roster found).
  bool nurseReady() const { return nurseReady_; }
  // Joins the roster once.
  void RegisterWithRoster();

 private:
  void ApplyBlock();
  uint32_t level_ = 1;
  bool nurseReady_ = false;
};

}  // namespace Vestrel
