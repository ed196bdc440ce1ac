#pragma once
// SetMasterNameBehaviour: the name input, in the settings and on its own in the first-run scene
// "SetMasterName". ChangeName sends the typed name (0 to 12 UTF-16 units; a longer one gets
// "MASTER_NAME_LENGTH_LIMIT_ALERT_BOX" and nothing is sent) with UserController ChangeName behind
// the loading overlay; the server decides what it accepts. A second tap while the request runs
// sends nothing. On success the player's name changes, masterNameChanged is raised (the lobby
// header and the settings follow it) and, outside the lobby, the lobby opens.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

namespace Vestrel {

class SetMasterNameBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SetMasterNameBehaviour, engine::Behaviour)
 public:
  static constexpr size_t MASTER_NAME_LENGTH_LIMIT = 12;  // UTF-16 units
  static constexpr const char* LOBBY_SCENE = "Lobby";

  // Process-wide, created on first use.
  static engine::Event<>& masterNameChanged();

  engine::Ref<engine::InputField> text;  // the name input
  std::string masterName;                // the name being sent
  bool requesting = false;

  void ChangeName();
  void ChangeNameCallback(const std::string& body);

  static bool FitsLimit(std::string_view name, size_t limit);
};

}  // namespace Vestrel
