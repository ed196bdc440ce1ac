#pragma once
// SummonedMaidBehaviour: the base of the units a maid summons (a cat, lambs, a golem, a turret...).
// Its side comes from the parent it is made under ("MyUnits" or "EnemyUnits"; any other parent
// logs "아무쪽도 아님?" and keeps the template's side). Its set-up logs its birth, joins the roster
// (counting as an enemy on the enemy side), starts fighting and starts its own skill timer; the
// roster leaves it out of HP sums and of the victory line-up (IsSummonedMaid()). The summoner then
// calls InitializeFromSummoner: stats at the summoner's level ("SetLevel <level>"), a life span of
// scaled game time after which the summon dies, and a fresh fight. Every summon dies when the
// battle is won or lost.
//
// The side's registered buffs reach a summon once its stats are set (InitializeFromSummoner, or
// its first frame when no summoner initialises it), so auras apply to, and are undone from, the
// stats it fights with.
//
// Virtual operations added: InitializeFromSummoner, DieAfterLifeSpan, OnAnimationSkill.

#include <optional>
#include <string>

#include "battle/framework/AttackingUnitBehaviour.h"

namespace Vestrel {

class SummonedMaidBehaviour : public AttackingUnitBehaviour {
  VESTREL_OBJECT(SummonedMaidBehaviour, AttackingUnitBehaviour)
 public:
  static constexpr const char* NO_SIDE_MESSAGE = "아무쪽도 아님?";

  std::string animatorControllerPath;
  std::optional<engine::WaitForSeconds> waitForLifeSpan;
  engine::RoutineHandle cooldownTimer;

  void Awake() override;
  void Start() override;
  virtual void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan);
  virtual engine::Routine DieAfterLifeSpan();
  virtual void OnAnimationSkill();

  engine::Routine CooldownTimer(float cooldownTime);
  void OnActiveSkillUsed();
  void OnGameEnd();
  void OnAnimationSkillNotTriggered() { OnAnimationSkill(); }

 private:
  void GiveSideBuffsOnce();
  bool sideBuffsGiven_ = true;
};

}  // namespace Vestrel
