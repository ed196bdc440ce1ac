#pragma once
// LobbyDeveloperPanel: a developer tool of the lobby scene (developer builds only). With the
// setting "developer.lobbyPanel" set to "quests", "mailbox", "notices" or "settings" it opens
// that panel a few frames after the lobby starts ("lobby": none), closing the notice board first
// when anything but the notices is asked for, so that `vestrel --scene Lobby --screenshot PATH` can
// picture each panel:
//
//   VESTREL_DEVELOPER_LOBBYPANEL=quests vestrel --scene Lobby --screenshot quests.png
//
// Without the setting, and in release builds, it does nothing.

#include <string>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class LobbyDeveloperPanel : public engine::Behaviour {
  VESTREL_OBJECT(LobbyDeveloperPanel, engine::Behaviour)
 public:
  static constexpr const char* SETTING = "developer.lobbyPanel";
  static constexpr int DELAY_FRAMES = 5;

  void Start() override;

 private:
  engine::Routine OpenLater(std::string panel);
};

}  // namespace Vestrel
