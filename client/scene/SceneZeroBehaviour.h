#pragma once
// SceneZeroBehaviour: the start scene's component. The client opens the start scene first (it
// holds the surviving "LoadingCanvasManager"); when created, this loads the first screen, "Title",
// directly, without a transition. Tools may name another first screen (the client's --scene).

#include <string>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class SceneZeroBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SceneZeroBehaviour, engine::Behaviour)
 public:
  static constexpr const char* START_SCENE = "SceneZero";
  static constexpr const char* TITLE_SCENE = "Title";

  // The scene loaded after the start scene ("Title" unless set).
  static std::string firstScene;

  void Awake() override;
};

}  // namespace Vestrel
