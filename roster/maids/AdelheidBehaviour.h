#pragma once
// Adelheid and her lambs.
// - AdelheidBehaviour: at each normal attack's hit event, while fewer than ten gentle lambs are
//   counted, a gentle lamb at her + (-3, 0, 0) × facing, then the usual attack. Active (on a
//   target): a fierce lamb at her + (3, 0, 0) × facing. Ultimate: the goats from the field's edge
//   (x = -24 facing right, else 24) across it in her facing.
//   A gentle lamb is counted from its creation to its death, whatever ends it (an explosion, a
//   hit, her death, the battle's end), so lambs killed by enemies make room for new ones.
// - GentleLambBehaviour: never attacks; when its skill is pending it looks every 0.1 s for an
//   enemy within 10, walks to the nearest and explodes: every enemy within its splash radius
//   takes trunc((1 + 0.1 × PL) × Adelheid's ATK) physical; then "SelfDestruct" and "Dead".
// - FierceLambBehaviour: fights until its first strike, which hits every enemy within 2 of its
//   target with trunc((2 + 0.2 × AL) × her ATK) and trunc(… × her MATK); then it ends itself
//   ("SummonerDead" a frame later).

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class AdelheidBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(AdelheidBehaviour, MaidBehaviour)
 public:
  static constexpr uint32_t MAX_GENTLE_LAMBS = 10;
  static constexpr float LAMB_LIFE_SPAN = 99999.0f;
  static constexpr float GOATS_EDGE_X = 24.0f;
  static constexpr const char* NO_ADELHEID = "아델하이트가 없음";

  AdelheidBehaviour();
  ~AdelheidBehaviour() override;

  TemplateRef gentleLamb;
  TemplateRef fierceLamb;
  TemplateRef goatsObject;
  std::unique_ptr<Summoner> summoner;
  engine::Vector3 ultimateSpawnPosition;
  engine::Vector3 normalSpawnPosition{-3, 0, 0};
  uint32_t gentleLambCount = 0;

  void Awake() override;
  void OnAnimationAttack() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  // One gentle lamb fewer (at each gentle lamb's death).
  void GentleLambDeath();
};

class GentleLambBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(GentleLambBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr float DETECTION_RADIUS = 10.0f;

  engine::RoutineHandle MoveToSkillAttackPosition;
  float passiveConst = 0;
  engine::Ref<AdelheidBehaviour> adelheid;
  std::vector<UnitBehaviour*> nearbyEnemies;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  engine::Routine Fight() override;
  engine::Routine WaitForSkillCondition() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
};

class FierceLambBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(FierceLambBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr float DETECTION_RADIUS = 2.0f;

  engine::RoutineHandle MoveToSkillAttackPosition;
  float activeConst = 0;
  engine::Ref<AdelheidBehaviour> adelheid;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
};

}  // namespace Vestrel
