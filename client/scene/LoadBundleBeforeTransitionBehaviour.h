#pragma once
// LoadBundleBeforeTransitionBehaviour: a transition that waits for a bundle. When created it keeps
// the scene's ScreenTransition; WaitUntil("dispatchBundle") starts the catalogue's load of the
// dispatch bundle and returns the condition that it is loaded (any other name: a log line and no
// condition). LoadScene, the button action, does nothing: no screen relies on it.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class ScreenTransition;

class LoadBundleBeforeTransitionBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LoadBundleBeforeTransitionBehaviour, engine::Behaviour)
 public:
  std::string sceneName;
  std::string bundleName;
  engine::Ref<ScreenTransition> screenTransition;

  void Awake() override;
  std::function<bool()> WaitUntil(const std::string& bundle);
  void LoadScene() {}
};

}  // namespace Vestrel
