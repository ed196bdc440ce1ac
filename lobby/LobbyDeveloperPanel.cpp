/*
 * Reads a panel name from the settings and, some frames later, clears what covers the lobby and
 * clicks the lobby's own button for that panel. Start hands the name to the OpenLater coroutine,
 * which ends in Press for the panels that have a button. The daily reward is hidden for every
 * name, so that step must stay ahead of the early exits.
 */
#include "lobby/LobbyDeveloperPanel.h"

#include "client/net/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "lobby/MailBoxCanvasBehaviour.h"
#include "lobby/NoticeCanvasBehaviour.h"

namespace Vestrel {

namespace {
// A missing object and an object without a Button end in the same log entry.
void Press(const char* path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (button) {
    button->Click();
  } else {
    engine::Log::Error(engine::Str("developer panel: no button ", path));
  }
}
}  // namespace

void LobbyDeveloperPanel::Start() {
  if (!Client::Config::DEVELOPER_TOOLS) return;
  std::string panel = engine::Settings::Global().GetString(SETTING, "");
  if (!panel.empty()) StartRoutine(OpenLater(std::move(panel)));
}

// The name is taken by value because the coroutine goes on after Start has returned; a reference
// would dangle.
engine::Routine LobbyDeveloperPanel::OpenLater(std::string panel) {
  for (int i = 0; i < DELAY_FRAMES; ++i) co_await engine::NextFrame{};
  // The daily login panel of a new grant would cover every other panel.
  if (engine::GameObject* daily = engine::GameObject::Find("/DailyRewardCanvas")) {
    engine::Transform* holder = daily->transform();
    for (int i = 0; i < holder->childCount(); ++i)
      holder->GetChild(i)->gameObject()->SetActive(false);
  }
  if (panel == "notices") co_return;  // the board opens by itself for a new notice
  // An unknown name closes the board too, before its error is logged.
  if (engine::GameObject* notices = engine::GameObject::Find("/NoticeCanvas"))
    if (auto* board = notices->GetComponent<NoticeCanvasBehaviour>()) board->Close();
  if (panel == "lobby") co_return;  // the lobby itself, the board closed
  if (panel == "quests") {
    Press("LobbyCanvas/QuestButton");
  } else if (panel == "mailbox") {
    Press("LobbyCanvas/MailBoxButton");
  } else if (panel == "settings") {
    Press("LobbyCanvas/SettingsButton");
  } else {
    engine::Log::Error("developer panel: unknown panel " + panel);
  }
}

VESTREL_TYPE(LobbyDeveloperPanel) {}

}  // namespace Vestrel
