#pragma once
// LobbyAnnouncementBehaviour: the lobby's ticker of the latest gacha pull. Two frames after the
// lobby starts, and then every 10 seconds of real time (whatever the game's time scale) for as
// long as the ticker exists, it asks GameController GachaNoti; each reply replaces the text with
// "LOBBY_GACHANOTI_MESSAGE" whose USERNAME and ITEMTYPE are the player and the pulled thing's
// name. A failed request, and a reply with neither a name nor a key (no pull reported yet),
// change nothing; the next request follows 10 seconds later.
//
// Both placeholders are filled in one pass over the translated text, so a player name holding
// "ITEMTYPE" (or an item name holding "USERNAME") is shown as it is.

#include <string>
#include <string_view>

#include "client/net/controllers/GameController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Vestrel {

class LobbyAnnouncementBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LobbyAnnouncementBehaviour, engine::Behaviour)
 public:
  static constexpr float POLL_SECONDS = 10.0f;  // real time
  static constexpr const char* MESSAGE_KEY = "LOBBY_GACHANOTI_MESSAGE";

  engine::Ref<engine::Text> gachaText;

  void Start() override;
  void GachaNotiCallback(const Client::Controllers::GameController::GachaNotiResult& result);

  // The shown name of a pulled key: a maid's name, a chip's label and grade, else the key's text.
  static std::string ItemName(std::string_view key);
  // `message` with every USERNAME and ITEMTYPE replaced, in one pass.
  static std::string FillMessage(std::string_view message, std::string_view userName,
                                 std::string_view itemName);

 private:
  engine::Routine GetEveryTenSeconds();
};

}  // namespace Vestrel
