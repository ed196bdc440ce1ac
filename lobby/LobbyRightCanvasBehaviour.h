#pragma once
// LobbyRightCanvasBehaviour: the lobby's menu of eight buttons, each leading to a scene through
// the scene's ScreenTransition (a tap during a running transition does nothing). The arena
// refuses guests with "GUEST_ARENA_NOT_ALLOWED_ALERT_BOX". "Dispatch" and "Mansion" need their
// bundle: when it is not open yet its load starts on the surviving loading overlay (so it goes
// on through the scene change) and the transition waits for it after its animation.
//
// A bundle that cannot be opened ends the wait: the transition is called off (the player stays
// in the lobby and may tap again) and an error box names the bundle.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AssetBundle;
class Button;
}  // namespace engine

namespace Vestrel {

class ScreenTransition;

class LobbyRightCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LobbyRightCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* GUEST_ARENA_ALERT = "GUEST_ARENA_NOT_ALLOWED_ALERT_BOX";
  static constexpr const char* BUNDLE_ERROR_MESSAGE = "BUNDLE_LOAD_ERROR_ALERT_BOX";

  engine::Ref<engine::Button> manageMaidsButton;
  engine::Ref<engine::Button> inventoryButton;
  engine::Ref<engine::Button> battleButton;
  engine::Ref<engine::Button> arenaButton;
  engine::Ref<engine::Button> dispatchButton;
  engine::Ref<engine::Button> supplyButton;
  engine::Ref<engine::Button> archiveButton;
  engine::Ref<engine::Button> mansionButton;
  engine::Ref<ScreenTransition> screenTransition;

  void OnEnable() override;

  void OnManageMaidsButtonPressed();
  void OnInventoryButtonPressed();
  void OnBattleButtonPressed();
  void OnArenaButtonPressed();
  void OnDispatchButtonPressed();
  void OnSupplyButtonPressed();
  void OnArchiveButtonPressed();
  void OnMansionButtonPressed();

 private:
  bool bound_ = false;
  void Go(const std::string& sceneName);
  // The scene once the bundle `member` is open (`open` starts its load when it is not).
  void GoWithBundle(const std::string& sceneName, const std::string& bundleName,
                    engine::AssetBundle* const* member, engine::Routine (*open)());
};

}  // namespace Vestrel
