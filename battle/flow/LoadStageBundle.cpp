/*
 * Opens the stage bundle in a routine and holds scene changes until it is there. Start finds the
 * transition and begins the opening; OnClick begins it again if needed, then gives the transition
 * a condition that reads LoadedData::stageBundle. loading_ keeps this component from starting a
 * second opening while its first one runs.
 */
#include "battle/flow/LoadStageBundle.h"

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace Vestrel {

VESTREL_TYPE(LoadStageBundle) { type.Method("OnClick", &LoadStageBundle::OnClick); }

void LoadStageBundle::Start() {
  screenTransition = ScreenTransition::Find();
  StartOpening();
}

void LoadStageBundle::StartOpening() {
  if (LoadedData::stageBundle || loading_) return;
  engine::Behaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) host = this;
  loading_ = true;
  failed_ = false;
  host->StartRoutine(Open());
}

engine::Routine LoadStageBundle::Open() {
  engine::Ref<LoadStageBundle> self(this);
  co_await LoadedData::LoadStageBundle();
  // The routine may run on another host and outlive this component, so no member is touched once
  // the component is gone.
  if (!self) co_return;
  loading_ = false;
  if (LoadedData::stageBundle) co_return;
  failed_ = true;  // the opening reported it
  if (ScreenTransition* transition = screenTransition.Get();
      transition && ScreenTransition::isTransitioning) {
    // The waiting routine is stopped before the cover reopens. isTransitioning has to be cleared
    // as well, or OnClick would keep returning at its first check.
    transition->StopAllRoutines();
    if (engine::Animator* cover = transition->transitionAnimator.Get())
      cover->Play(ScreenTransition::OPEN_STATE);
    ScreenTransition::isTransitioning = false;
  }
}

void LoadStageBundle::OnClick(const std::string& sceneName) {
  if (ScreenTransition::isTransitioning) return;
  StartOpening();  // again after a failed opening
  ScreenTransition* transition = screenTransition.Get();
  if (!transition) {
    if (LoadedData::stageBundle)
      ScreenTransition::Go(sceneName);
    else
      engine::Log::Error("LoadStageBundle: no ScreenTransitions to wait for " +
                         std::string(BUNDLE_NAME) + " before " + sceneName);
    return;
  }
  transition->LoadSceneWaitUntil(sceneName, [] { return LoadedData::stageBundle != nullptr; });
}

}  // namespace Vestrel
