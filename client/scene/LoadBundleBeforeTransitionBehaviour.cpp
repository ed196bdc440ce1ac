/*
 * Starts a bundle load as a routine on this component and hands back a predicate that polls the
 * catalogue's static pointer, leaving the caller to decide when to test it.
 */
#include "client/scene/LoadBundleBeforeTransitionBehaviour.h"

#include "client/scene/ScreenTransition.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Log.h"

namespace Vestrel {

void LoadBundleBeforeTransitionBehaviour::Awake() {
  screenTransition = engine::Ref<ScreenTransition>(ScreenTransition::Find());
}

std::function<bool()> LoadBundleBeforeTransitionBehaviour::WaitUntil(const std::string& bundle) {
  if (bundle != "dispatchBundle") {
    engine::Log::Debug(bundle + "찾을 수 없음");
    // ScreenTransition::Run takes an empty function as no condition and skips its second wait.
    return {};
  }
  engine::Log::Debug("로딩");
  StartRoutine(LoadedData::LoadDispatchBundle());
  // The lambda captures nothing, so it does not depend on this component's lifetime.
  return [] { return LoadedData::dispatchBundle != nullptr; };
}

VESTREL_TYPE(LoadBundleBeforeTransitionBehaviour) {
  type.Field("sceneName", &LoadBundleBeforeTransitionBehaviour::sceneName);
  type.Field("bundleName", &LoadBundleBeforeTransitionBehaviour::bundleName);
  type.Field("screenTransition", &LoadBundleBeforeTransitionBehaviour::screenTransition);
  type.Method("LoadScene", &LoadBundleBeforeTransitionBehaviour::LoadScene);
}

}  // namespace Vestrel
