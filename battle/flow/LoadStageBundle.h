#pragma once
// LoadStageBundle: a scene component of the screens that lead into stage content (the intro, the
// chapter and stage screens). When its scene starts it starts opening "stagebundle" on the
// surviving "LoadingCanvasManager" (on itself when there is none), unless the bundle is open, and
// keeps the scene's ScreenTransition. OnClick(sceneName) changes to that scene through the
// transition once the bundle is open (at once when it is; a plain load without a transition).
//
// A bundle that cannot be opened is reported by the opening (its error box), and a change waiting
// for it is called off (the cover opens again): the player stays on the screen instead of behind
// a closed cover for good; the next click tries to open it again. A click while a change is under
// way does nothing.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class ScreenTransition;

class LoadStageBundle : public engine::Behaviour {
  VESTREL_OBJECT(LoadStageBundle, engine::Behaviour)
 public:
  static constexpr const char* BUNDLE_NAME = "stagebundle";

  engine::Ref<ScreenTransition> screenTransition;

  void Start() override;
  void OnClick(const std::string& sceneName);

  // The bundle's opening ended without a bundle.
  bool failed() const { return failed_; }

 private:
  void StartOpening();
  engine::Routine Open();
  bool loading_ = false;
  bool failed_ = false;
};

}  // namespace Vestrel
