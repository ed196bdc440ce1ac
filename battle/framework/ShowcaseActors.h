#pragma once
// Showcase actors: a unit figure outside battle that plays its animations one after another with
// its fire effects, projectiles and hit effects, all aimed at a fixed point (for showing or
// recording a unit's moves). They take no part in battle: no stats, no roster, no damage. Placed
// in the editor; they run by themselves.
// - BossActress: Attack, Skill, Skill2, Skill3, Skill4, then Die (21 s of game time).
// - MaidActressBehaviour: Attack, Skill, then Ultimate (9 s).
// - NurseDeathActress: cancels the maid actress on its object and plays Die after 1 s.
// A definition of the `nurse` species plays mirrored (its figure's x scale −1). Effects and
// projectiles stay in the scene; hit effects are removed after 3 s.

#include "data/definitions/AssetRefs.h"
#include "data/definitions/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

// What both actresses share.
class ActressBase : public engine::Behaviour {
  VESTREL_OBJECT(ActressBase, engine::Behaviour)
 public:
  static constexpr float FIRST_WAIT = 1.0f;
  static constexpr float BETWEEN = 4.0f;
  static constexpr float HIT_EFFECT_LIFETIME = 3.0f;
  static constexpr float TARGET_X = 10.0f;

  engine::Ref<Unit> character;
  TemplateRef skillHitEffect;
  engine::Ref<engine::Animator> animator;
  engine::WaitForSeconds wait{BETWEEN};
  engine::Vector3 missileTarget;
  engine::Ref<engine::SkeletonAnimation> skeleton;

  void Awake() override;
  void Start() override;
  void OnAnimationAttack();
  virtual engine::Routine GoThroughAnimations() = 0;

 protected:
  // Fire effect, projectile and (when given) hit effect of one kind.
  void Perform(const TemplateRef& fireEffect, const TemplateRef& missile,
               const TemplateRef& hitEffect);
  void Play(const char* state);
};

class BossActress : public ActressBase {
  VESTREL_OBJECT(BossActress, ActressBase)
 public:
  engine::Routine GoThroughAnimations() override;
  void OnAnimationSkill1();
  void OnAnimationSkill2() { OnAnimationSkill1(); }
  void OnAnimationSkill3() { OnAnimationSkill1(); }
  void OnAnimationSkill4() { OnAnimationSkill1(); }
};

class MaidActressBehaviour : public ActressBase {
  VESTREL_OBJECT(MaidActressBehaviour, ActressBase)
 public:
  TemplateRef ultimateHitEffect;
  engine::Routine GoThroughAnimations() override;
  void OnAnimationSkill();
  void OnAnimationUltimate();
};

class NurseDeathActress : public engine::Behaviour {
  VESTREL_OBJECT(NurseDeathActress, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> animator;
  void Start() override;
  engine::Routine DeathAnimation();
};

}  // namespace Vestrel
