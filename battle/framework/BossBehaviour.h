#pragma once
// BossBehaviour: the base of the stage bosses, an enemy (NurseBehaviour) with its own skill cycle.
// The concrete boss fills `skillSequence` (1, 2, 3) after this set-up; the skill timer raises
// ActiveSkillSet `activeSkillStartCooldownTime` seconds of scaled time after creation, then
// `activeSkillCooldownTime` after each skill's event. When due the boss stops fighting at once (no
// condition wait) and plays "Skill" (skill 1) or "Skill<n>"; the clip's event performs the skill
// (the concrete boss) and calls the base event, which restarts the timer, moves to the next skill
// (cyclically) and restarts the fight. A skill that falls due before the boss stands on the
// battleground waits until it does (the walk would cut the clip and the boss would never fight
// again). Below half its full HP (once): speed × 1.5, "ChangeAttackSpeed 0.66", normal-attack
// cooldown × 0.66, skill 4 first in the list and next. After the battle is lost a due skill leaves
// it idle. Its HP panel ("BossHPbarCanvas" under "BattleControlCanvas") changes after each attack
// that reaches it; without the panel or canvas one error is written and it fights on.
//
// Virtual operations added: OnAnimationSkill, OnAnimationSkill2, OnAnimationSkill3,
// OnAnimationSkill4.

#include <memory>
#include <vector>

#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class BossUIBehaviour;

class BossBehaviour : public NurseBehaviour {
  VESTREL_OBJECT(BossBehaviour, NurseBehaviour)
 public:
  static constexpr const char* PANEL_TEMPLATE = "BossHPbarCanvas";
  static constexpr const char* PANEL_PARENT = "BattleControlCanvas";

  AudioClipRef skill1Audio;
  AudioClipRef skill2Audio;
  AudioClipRef skill3Audio;
  AudioClipRef skill4Audio;
  std::unique_ptr<Summoner> summoner;
  engine::RoutineHandle skillTimer;
  engine::Ref<BossUIBehaviour> bossUI;
  std::vector<int32_t> skillSequence;
  int32_t nextSkillIndex = 0;
  bool stageLost = false;

  BossBehaviour();
  ~BossBehaviour() override;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void OnActiveSkillSet() override;
  engine::Routine ActiveSkill() override;
  virtual void OnAnimationSkill();
  virtual void OnAnimationSkill2();
  virtual void OnAnimationSkill3();
  virtual void OnAnimationSkill4();

  engine::Routine SkillTimer(float cooldownTime);
  void OnAnimationSkillCommon();
  void ShiftNextSkillIndex();
  engine::Routine IncreaseSpeedAndAttackSpeedWhenHPHalf();

 private:
  void UpdatePanel();
  void PlaySkillAudio(const AudioClipRef& clip);
};

}  // namespace Vestrel
