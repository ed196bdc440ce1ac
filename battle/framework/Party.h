#pragma once
// Party: the roster of one battle, a single component of the battle scene that every unit finds
// at its set-up. It keeps the living units and towers of both sides, answers the target queries,
// hands side-wide buffs to the units of a side (also to units registered later), crowd-controls a
// side at once, relays touches to the selected maid as forced targets, and decides the end of the
// battle:
// - a loss when the player's side has no unit left, one game second after the last death;
// - a win when every enemy of the last wave is dead (game time runs at half speed meanwhile: 2
//   real seconds), provided the enemy has no tower left; also when the last wave is announced
//   with every enemy already dead (checked a second later, at the speed of the moment);
// - by towers: the loss of the player's last tower, or of the enemy's last tower.
// A side is a unit's `faction` (true: the player's). The result itself is StageManager's; the
// end checks raise Win or Lose only while StageManager::result is `notYet`, and deaths after a
// result raise neither PhaseClear nor the slow-down.
//
// The roster holds references only. Lists that listeners may change while they are walked
// (registrations, side-wide buffs and crowd control, the win and loss) are walked as copies.
// Target queries reuse one scratch list and allocate nothing once it has grown.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/framework/Buff.h"
#include "battle/framework/CC.h"
#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class MaidBehaviour;
class TowerBehaviour;

// The side (faction) whose units must pick their targets again.
using RetargetEvent = engine::Event<bool>;
// The wave number.
using PhaseStart = engine::Event<int32_t>;

enum class Criteria : int32_t {
  normalAttack = 0,
  attackPower = 1,
  magicAttackPower = 2,
  hp = 3,
  caster = 4,
  attackRange = 5,
  selfDestruct = 6,
  random = 7,
};

// Spelled as the game has it.
enum class ResultConition : int32_t {
  myUnitsEliminated = 0,
  enemyUnitsEliminated = 1,
  myTowersEliminated = 2,
  enemyTowersEliminated = 3,
};

class Party : public engine::Behaviour {
  VESTREL_OBJECT(Party, engine::Behaviour)
 public:
  // Seconds of scaled time between the deciding death and the end check.
  static constexpr float RESULT_DELAY = 1.0f;
  static constexpr float LAST_KILL_TIME_SCALE = 0.5f;
  // The seed of the generator made for each query by the `random` criterion; the millisecond tick
  // by default. Tests fix it.
  static std::function<uint32_t()> randomSeedSource;

  RetargetEvent Retarget;
  std::vector<engine::Ref<UnitBehaviour>> myUnits;
  std::vector<engine::Ref<UnitBehaviour>> enemyUnits;
  std::vector<engine::Ref<UnitBehaviour>> totalEnemyUnits;
  std::vector<UnitBehaviour*> targetSide;  // scratch list of the target queries
  std::vector<engine::Ref<TowerBehaviour>> myTowers;
  std::vector<engine::Ref<TowerBehaviour>> enemyTowers;
  std::vector<std::shared_ptr<Buff>> buffOnMyUnits;
  std::vector<std::shared_ptr<Buff>> buffOnEnemyUnits;
  engine::Ref<MaidBehaviour> selectedMaid;
  bool isLastPhase = false;

  const std::vector<engine::Ref<UnitBehaviour>>& MyUnits() const { return myUnits; }
  const std::vector<engine::Ref<UnitBehaviour>>& EnemyUnits() const { return enemyUnits; }

  void RegisterUnit(UnitBehaviour* unit);
  // The same; without `giveSideBuffs` the unit gets its side's buffs later, from GiveSideBuffs
  // (a summon, once its summoner has set its stats).
  void RegisterUnit(UnitBehaviour* unit, bool giveSideBuffs);
  void GiveSideBuffs(UnitBehaviour* unit);
  void RegisterAsTotalEnemy(UnitBehaviour* enemyUnit);
  void RegisterTower(TowerBehaviour* tower);

  UnitBehaviour* FindTarget(UnitBehaviour* attacker, Criteria criterion, bool isDescendingOrder);
  // The nearest rule over cloaked units too (never-targeted ones stay out); the order is unused.
  UnitBehaviour* FindAndDetectNearestTarget(UnitBehaviour* attacker, bool isDescendingOrder);

  void RegisterBuff(bool mySide, const std::shared_ptr<Buff>& buff);
  void RegisterCC(UnitBehaviour* caster, bool faction, const CC& cc);

  // (i − n / 2) × 5 on x for the maid at index i of n in myUnits (integer division); else 0.
  engine::Vector3 GetMaidWinPosition(UnitBehaviour* maid) const;

  void NurseTouched(engine::GameObject* touched);
  void MaidTouched(engine::GameObject* touched);
  void MaidSelected(MaidBehaviour* selected);
  void MaidUnselected(MaidBehaviour* unselected);

  BattleNumber MyFieldHPSum() { return CheckFieldHPSum(true); }
  BattleNumber EnemyFieldHPSum() { return CheckFieldHPSum(false); }
  BattleNumber MyRuntimeHPSum() { return CheckRuntimeHPSum(true); }
  BattleNumber EnemyRuntimeHPSum() { return CheckRuntimeHPSum(false); }
  BattleNumber CheckFieldHPSum(bool faction);
  BattleNumber CheckRuntimeHPSum(bool faction);

  // Listeners.
  void OnUnitDies(UnitBehaviour* deadUnit);
  void OnTowerDestroyed(TowerBehaviour* tower);
  void OnLastPhase();
  void OnWin();
  void OnLose();
  engine::Routine CheckAgainBeforeResult(ResultConition resultConition);
  // The final check of a last wave announced with no enemy left: a win when still none is left
  // RESULT_DELAY later (no slow-down, the time scale is left alone).
  engine::Routine CheckBeforeResultWithoutKill();
  void ExcludeSummonedMaids();

  void OnEnable() override;

  // Query helpers over targetSide.
  void ExcludeHiddenUnit();
  void ExcludeNontargetableUnit();
  UnitBehaviour* CheckAggroUnit() const;
  UnitBehaviour* FindNearestUnit(UnitBehaviour* attacker) const;
  UnitBehaviour* FindRandomUnit() const;

 private:
  void FillTargetSide(UnitBehaviour* attacker);
  void RaiseResult(engine::Event<>& event);
  bool subscribed_ = false;
  size_t enemiesRegistered_ = 0;
};

}  // namespace Vestrel
