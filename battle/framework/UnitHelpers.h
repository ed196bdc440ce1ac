#pragma once
// Small unit helpers put on objects in the editor:
// - ShadowBehaviour: the shadow under a maid; while she is selected it is four times wider and
//   higher and shows the unit bundle's sprite "ShadowOnSelect". Each selection records the sprite
//   and scale it finds as the ones to restore. Without a MaidBehaviour above it, it does nothing.
// - DeadcharacterMustBeDisabled: an animator state hook that destroys the animator's object when
//   the state it is attached to ends (debug line "안죽네").
// - AnimatorControllerForceAssigner: replaces its animator's controller by the one of the same
//   name under "AnimatorControllers/".
// - SkeletonAnimator: starts the looping "idle" animation of its skeletal figure.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/StateHook.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace Vestrel {

class MaidBehaviour;

class ShadowBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ShadowBehaviour, engine::Behaviour)
 public:
  static constexpr const char* SELECTED_SPRITE = "ShadowOnSelect";
  static constexpr float SELECTED_SCALE = 4.0f;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Sprite> originalShadow;
  engine::Ref<engine::Sprite> shadowOnSelect;
  engine::Vector2 originalScale;
  engine::Ref<MaidBehaviour> maid;

  void Start() override;
  void OnSelected();
  void OnUnselected();
};

class DeadcharacterMustBeDisabled : public engine::StateHook {
  VESTREL_OBJECT(DeadcharacterMustBeDisabled, engine::StateHook)
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

class AnimatorControllerForceAssigner : public engine::Behaviour {
  VESTREL_OBJECT(AnimatorControllerForceAssigner, engine::Behaviour)
 public:
  static constexpr const char* FOLDER = "AnimatorControllers/";
  void Awake() override;
};

class SkeletonAnimator : public engine::Behaviour {
  VESTREL_OBJECT(SkeletonAnimator, engine::Behaviour)
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  void Start() override;
};

}  // namespace Vestrel
