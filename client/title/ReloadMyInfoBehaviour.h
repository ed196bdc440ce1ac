#pragma once
// ReloadMyInfoBehaviour: fetches the game-start snapshot again when the scene that holds it
// starts, behind the loading overlay, and applies it as the title does (every cache is rebuilt;
// objects screens still hold from the old caches are not updated). A failure shows the error box
// with the server's message, or "GAME_START_ERROR_ALERT_BOX".

#include <functional>

#include "engine/core/Behaviour.h"

namespace Vestrel::Client {

class ReloadMyInfoBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ReloadMyInfoBehaviour, engine::Behaviour)
 public:
  // The loading overlay around the call (default: the counted LoadingCanvasBehaviour); empty
  // parts take the default.
  struct Overlay {
    std::function<void()> show;
    std::function<void()> hide;
  };
  static void SetOverlay(Overlay overlay);

  void Awake() override;
};

}  // namespace Vestrel::Client
