/*
 * Shows or hides a panel together with its blocker; each reference is checked separately, so an
 * empty one does not keep the other from switching, and repeating a call leaves the same state.
 */
#include "lobby/LobbyPanelSwitch.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void LobbyPanelSwitch::Open() {
  if (engine::GameObject* shown = blocker.Get()) shown->SetActive(true);
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

void LobbyPanelSwitch::Close() {
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  if (engine::GameObject* shown = blocker.Get()) shown->SetActive(false);
}

VESTREL_TYPE(LobbyPanelSwitch) {
  type.Field("panel", &LobbyPanelSwitch::panel);
  type.Field("blocker", &LobbyPanelSwitch::blocker);
  type.Method("Open", &LobbyPanelSwitch::Open);
  type.Method("Close", &LobbyPanelSwitch::Close);
}

}  // namespace Vestrel
