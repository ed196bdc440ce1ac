/*
 * Keeps one text showing the newest gacha pull by asking the server again and again. Start
 * launches a coroutine that sends a request on each turn of its loop, and a successful reply goes
 * to GachaNotiCallback, which builds the line with ItemName and FillMessage. The loop and the
 * reply handler both check a Ref before they use the ticker, because it may be gone by then.
 */
#include "lobby/LobbyAnnouncementBehaviour.h"

#include <optional>

#include "client/ui/Localizer.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Vestrel {

namespace {
using Client::Controllers::GameController;
constexpr std::string_view USERNAME = "USERNAME";
constexpr std::string_view ITEMTYPE = "ITEMTYPE";

// A key without a translation is shown as the key itself, never as an empty text.
std::string Term(std::string_view key) {
  return Localizer::KeyToTerm(key).value_or(std::string(key));
}
}  // namespace

void LobbyAnnouncementBehaviour::Start() { StartRoutine(GetEveryTenSeconds()); }

engine::Routine LobbyAnnouncementBehaviour::GetEveryTenSeconds() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  engine::Ref<LobbyAnnouncementBehaviour> self(this);
  while (self) {
    // The request runs as a routine of its own, so the wait below begins at once and a slow reply
    // does not hold up the next request.
    StartRoutine(GameController::GachaNoti(
        [self](const GameController::GachaNotiResult& result) {
          if (LobbyAnnouncementBehaviour* ticker = self.Get()) ticker->GachaNotiCallback(result);
        },
        [](const Client::Utils::RequestError&) {}));
    co_await engine::WaitForSecondsRealtime(POLL_SECONDS);
  }
}

// The markers match anywhere in the key and the maid test comes first: "MAID_A" looks up
// "MAID_A_NAME".
std::string LobbyAnnouncementBehaviour::ItemName(std::string_view key) {
  if (key.find("MAID_") != std::string_view::npos) return Term(std::string(key) + "_NAME");
  if (key.find("CHIP_") != std::string_view::npos) {
    std::string label;
    std::optional<std::string> grade;
    Localizer::GetChipLocalizerKey(key, label, grade);
    return Term(label) + grade.value_or("");
  }
  return Term(key);
}

std::string LobbyAnnouncementBehaviour::FillMessage(std::string_view message,
                                                    std::string_view userName,
                                                    std::string_view itemName) {
  std::string out;
  size_t i = 0;
  while (i < message.size()) {
    // Inserted text is not scanned again: "USERNAME: ITEMTYPE" with the player "ITEMTYPE" and the
    // item "Bo" gives "ITEMTYPE: Bo". Near the end substr returns fewer characters, which cannot
    // match.
    if (message.substr(i, USERNAME.size()) == USERNAME) {
      out += userName;
      i += USERNAME.size();
    } else if (message.substr(i, ITEMTYPE.size()) == ITEMTYPE) {
      out += itemName;
      i += ITEMTYPE.size();
    } else {
      out += message[i++];
    }
  }
  return out;
}

void LobbyAnnouncementBehaviour::GachaNotiCallback(const GameController::GachaNotiResult& result) {
  engine::Text* text = gachaText.Get();
  if (!text) return;
  // No pull reported yet (both fields empty): the ticker keeps what it shows.
  if (result.gachaNotiUserName.empty() && result.gachaNotiItemKey.empty()) return;
  text->SetText(
      FillMessage(Term(MESSAGE_KEY), result.gachaNotiUserName, ItemName(result.gachaNotiItemKey)));
}

VESTREL_TYPE(LobbyAnnouncementBehaviour) {
  type.Field("gachaText", &LobbyAnnouncementBehaviour::gachaText);
}

}  // namespace Vestrel
