#pragma once
// Razuvu, a marksman who sees through camouflage and makes her targets slow to dodge.
// - Targets: the nearest unit or tower of the opposite side, cloaked ones included.
// - Passive: while her normal hit (hit-scan) is judged her target's agility is lowered by
//   trunc((0.3 + 0.03 × PL) × agility); it is given back right after.
// - Active (on a target): both events of her "Skill" clip lob one shell of her pool of five at the
//   target (else the remembered position) with trunc((0.4 + 0.04 × AL) × ATK); each blast hits
//   every unit of the opposite side within 2.5, each judged against its lowered agility, no MP.
// - Ultimate: the first event of her "Ultimate" clip fires one bullet and gives the game its time
//   back; each of the 16 repeat events fires another (17 bullets from a pool of 16), each with
//   trunc((0.5 + 0.05 × UL) × ATK), each with its clip (places 0, 1–7, 0–6, the tail, 0); the
//   fight and the line "Ultimate" come with the 16th repeat event.
// - RazuvuSkillMissileBehaviour: the arcing shell with its blast. RazuvuUltimateMissileBehaviour:
//   a straight bullet that stops at the first living unit of the other side it touches
//   (never-targeted units let it through), with the agility cut.

#include <array>
#include <cstdint>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

class RazuvuBehaviour;

class RazuvuSkillMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(RazuvuSkillMissileBehaviour, MissileBehaviour)
 public:
  static constexpr float ACTIVE_SPLASH_RADIUS = 2.5f;

  engine::Routine FireSkill(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                            BattleNumber attackPower, float passiveConst);
  engine::Routine FireSkill(AttackingUnitBehaviour* shooter, engine::Vector3 point,
                            BattleNumber attackPower, float passiveConst);

 private:
  static engine::Routine FlyAtUnit(engine::Ref<RazuvuSkillMissileBehaviour> self,
                                   engine::Ref<AttackingUnitBehaviour> shooter,
                                   engine::Ref<UnitBehaviour> target, BattleNumber attackPower,
                                   float passiveConst, uint64_t token);
  static engine::Routine FlyAtPoint(engine::Ref<RazuvuSkillMissileBehaviour> self,
                                    engine::Ref<AttackingUnitBehaviour> shooter,
                                    engine::Vector3 point, BattleNumber attackPower,
                                    float passiveConst, uint64_t token);
  void Blast(AttackingUnitBehaviour& shooter, engine::Vector3 centre, BattleNumber attackPower,
             float passiveConst);
  void ListenToShooter(AttackingUnitBehaviour& shooter);
  engine::Ref<AttackingUnitBehaviour> listened_;
};

class RazuvuUltimateMissileBehaviour : public PenetrationMissileBehaviour {
  VESTREL_OBJECT(RazuvuUltimateMissileBehaviour, PenetrationMissileBehaviour)
 public:
  float passiveConst = 1;

  using PenetrationMissileBehaviour::Fire;
  engine::Routine Fire(AttackingUnitBehaviour* _shooter, engine::Vector2 direction,
                       BattleNumber _attackPower, BattleNumber _magicAttackPower) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class RazuvuBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(RazuvuBehaviour, MaidBehaviour)
 public:
  static constexpr int32_t SKILL_MISSILE_COUNT = 5;
  static constexpr int32_t ULTIMATE_MISSILE_COUNT = 16;
  static constexpr int32_t CLIP_COUNT = 9;

  float passiveConst = 0;
  float activeConst = 0;
  float ultimateConst = 0;
  TemplateRef skillMissile;
  TemplateRef ultimateMissile;
  MissilePool skillMissiles;
  MissilePool ultimateMissiles;
  std::array<AudioClipRef, CLIP_COUNT> ultimateClips{};
  int32_t clipIndex = 0;
  int32_t ultimateIndex = 0;
  // The place of the clip the latest bullet played (-1 before the first).
  int32_t lastClipPlace = -1;

  void Awake() override;
  UnitBehaviour* FindTarget() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationSkill2();
  void OnAnimationUltimate() override;
  void OnAnimationUltimate2();
  engine::Routine WinCeremony() override;

  // 0.3 + 0.03 × PL.
  static float PassiveConstant(uint32_t passiveLevel);

 private:
  void FireShell();
  void FireBullet();
  void PlayClip(int32_t place);
};

}  // namespace Vestrel
