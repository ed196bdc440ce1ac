/*
 * Small independent components that adjust a unit's look or remove its object. ShadowBehaviour
 * follows the maid's selection events, DeadcharacterMustBeDisabled acts when an animator state
 * ends, and the other two set up animation when their object starts.
 */
#include "battle/framework/UnitHelpers.h"

#include <string>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MissingAssets.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(ShadowBehaviour) {}
VESTREL_TYPE(DeadcharacterMustBeDisabled) {}
VESTREL_TYPE(AnimatorControllerForceAssigner) {}
VESTREL_TYPE(SkeletonAnimator) {}

// Looks for the maid among the parents. Without one it subscribes to nothing, and the shadow keeps
// its look.
void ShadowBehaviour::Start() {
  maid = gameObject()->GetComponentInParent<MaidBehaviour>();
  MaidBehaviour* owner = maid.Get();
  if (!owner) return;
  owner->Selected.Add(this, &ShadowBehaviour::OnSelected);
  owner->Unselected.Add(this, &ShadowBehaviour::OnUnselected);
}

// Saves the current sprite and scale for OnUnselected to restore. The two events must alternate: a
// second selection in a row would save the enlarged shadow as the original.
void ShadowBehaviour::OnSelected() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer) originalShadow = renderer->sprite();
  // Loaded on the first selection and kept for later ones; a sprite already set is used as it is.
  if (!shadowOnSelect && LoadedData::unitBundle) {
    engine::Result<engine::Sprite*> found =
        LoadedData::unitBundle->LoadAsset<engine::Sprite>(SELECTED_SPRITE);
    if (found) shadowOnSelect = found.value();
  }
  if (!shadowOnSelect)
    MissingAssets::Report(std::string("shadow: no sprite ") + SELECTED_SPRITE +
                          " in the unit bundle");
  else if (renderer)
    renderer->SetSprite(shadowOnSelect.Get());
  // The enlargement applies even when the selected sprite is missing. The scale is saved before it
  // is changed, and z is set to 0.
  const engine::Vector3 scale = transform()->localScale();
  originalScale = {scale.x, scale.y};
  transform()->SetLocalScale({SELECTED_SCALE * scale.x, SELECTED_SCALE * scale.y, 0});
}

// Relies on an earlier OnSelected, which is where the saved sprite and scale come from.
void ShadowBehaviour::OnUnselected() {
  transform()->SetLocalScale({originalScale.x, originalScale.y, 0});
  if (engine::SpriteRenderer* renderer = spriteRenderer.Get())
    renderer->SetSprite(originalShadow.Get());
}

// The object is destroyed when the state is left, not when it is entered, so the animator must
// have a way out of that state.
void DeadcharacterMustBeDisabled::OnStateExit(engine::Animator& animator,
                                              const engine::AnimatorStateInfo&) {
  engine::Log::Debug("안죽네");
  if (engine::GameObject* object = animator.gameObject()) engine::Destroy(object);
}

// Uses the current controller only for its name, then swaps in the one UnitAnimatorControllers
// finds under that name. If the search fails, the current controller stays in place.
void AnimatorControllerForceAssigner::Awake() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  const engine::AnimatorController* current = animator ? animator->controller() : nullptr;
  if (!current || current->name().empty()) {
    engine::Log::Error("AnimatorControllerForceAssigner on " + gameObject()->name() +
                       ": no animator with a named controller");
    return;
  }
  const std::string path = FOLDER + current->name();
  engine::Result<engine::Ref<engine::AnimatorController>> found =
      UnitAnimatorControllers::Find(path);
  if (found)
    animator->SetController(found.value().Get());
  else
    engine::Log::Error("AnimatorControllerForceAssigner on " + gameObject()->name() + ": " +
                       found.errorMessage());
}

void SkeletonAnimator::Start() {
  // A skeleton already assigned takes precedence over the one on this object; with neither,
  // nothing plays.
  if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  if (engine::SkeletonAnimation* figure = skeletonAnimation.Get())
    figure->SetAnimation(0, "idle", true);
}

}  // namespace Vestrel
