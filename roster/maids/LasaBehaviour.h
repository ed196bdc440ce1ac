#pragma once
// Lasa and her soldiers.
// - LasaBehaviour: her normal attacks play "Attack2" on a target within the close range
//   (passiveRadiusSquare: ((range × 0.33) × range) × 0.33 of her full attack range), a strike of
//   trunc((1.5 + 0.05 × PL) × ATK) and trunc(… × MATK) with her `lasaAttack2` sound; else the
//   usual "Attack". Her loop does not end for a pending skill: her own skill condition waits for
//   the clips instead. Active (no clip): the victory flag zone at her feet. Ultimate: four
//   soldiers for 10 s at her + the fixed offsets × facing, each with ATK trunc((0.5 + 0.05 × UL)
//   × her ATK) and her close range.
// - LasaSoldierBehaviour: fights with her loop; its "Attack2" strikes with 2 × ATK and 2 × MATK;
//   plays `bye` at its death.

#include <array>
#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class LasaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(LasaBehaviour, MaidBehaviour)
 public:
  static constexpr uint32_t SOLDIER_COUNT = 4;
  static constexpr float SOLDIER_LIFE_SPAN = 10.0f;
  static constexpr float CLOSE_RANGE_SHARE = 0.33f;

  LasaBehaviour();
  ~LasaBehaviour() override;

  TemplateRef victoryFlag;
  TemplateRef lasaSoldier;
  AudioClipRef lasaAttack2;
  std::unique_ptr<Summoner> summoner;
  float passiveConst = 0;
  float ultimateConst = 0;
  float passiveRadiusSquare = 0;
  std::array<engine::Vector3, SOLDIER_COUNT> soldierPositions{
      engine::Vector3{-3, -1, 0}, engine::Vector3{-3, 1, 0}, engine::Vector3{-5, 3, 0},
      engine::Vector3{-5, -3, 0}};

  void Awake() override;
  engine::Routine RepeatNormalAttack() override;
  void OnAnimationAttack2();
  engine::Routine WaitForSkillCondition() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;

  // ((range × 0.33) × range) × 0.33 in single precision.
  static float CloseRangeSquare(float range);
  // Her loop, shared with the soldiers: "Attack2" within `closeSquare`, else "Attack".
  static engine::Routine CloseRangeLoop(AttackingUnitBehaviour& unit, const float& closeSquare);
};

class LasaSoldierBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(LasaSoldierBehaviour, SummonedMaidBehaviour)
 public:
  AudioClipRef bye;
  float passiveRadiusSquare = 0;

  void Awake() override;
  engine::Routine RepeatNormalAttack() override;
  void OnAnimationAttack2();
  engine::Routine ActiveSkill() override;
  void PlayBye();
};

}  // namespace Vestrel
