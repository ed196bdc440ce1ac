/*
 * Keeps one marker object and moves it from target to target. The constructor makes it for
 * player-side maids, ShowTargetView attaches it to a target and HideViews switches it off without
 * detaching it.
 */
#include "battle/framework/TargetViewManager.h"

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MissingAssets.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace Vestrel {

TargetViewManager::TargetViewManager(MaidBehaviour* maid) : owner(maid) {
  // The side is read once, so the maid's faction must be settled before this object is made.
  forPlayer_ = maid && maid->faction;
  if (forPlayer_) MakeMarker();
}

void TargetViewManager::MakeMarker() {
  engine::GameObject* original = nullptr;
  if (LoadedData::unitBundle) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(TEMPLATE);
    if (found) original = found.value();
  }
  if (!original) {
    MissingAssets::Report(std::string("target marker: no template ") + TEMPLATE +
                          " in the unit bundle");
    return;
  }
  engine::GameObject* marker = engine::Instantiate(*original);
  if (engine::Animator* animator = marker->GetComponentInChildren<engine::Animator>(true)) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(CONTROLLER);
    // Without its controller the marker is still kept and shown; only a missing template leaves
    // the maid without one.
    if (controller)
      animator->SetController(controller.value().Get());
    else
      MissingAssets::Report("target marker: " + controller.errorMessage());
  }
  marker->SetActive(false);
  targetView = marker;
}

void TargetViewManager::ShowTargetView(engine::Transform* targetTransform) {
  if (!forPlayer_ || !targetTransform) return;
  // A marker destroyed with its last target is made again.
  if (!targetView) MakeMarker();
  // Still empty when the template could not be loaded; the next call tries again.
  engine::GameObject* marker = targetView.Get();
  if (!marker) return;
  // Switched off while it changes parent and position, so it becomes visible only once it is in
  // place.
  marker->SetActive(false);
  marker->transform()->SetParent(targetTransform, false);
  marker->transform()->SetLocalPosition({0, 0, 0});
  marker->SetActive(true);
}

void TargetViewManager::HideViews() {
  if (engine::GameObject* marker = targetView.Get()) marker->SetActive(false);
}

}  // namespace Vestrel
