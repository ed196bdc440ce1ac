/*
 * Sends the typed name to the server and takes it over locally once the reply arrives. ChangeName
 * checks the name and starts the request, ChangeNameCallback stores it and raises the event, and
 * the requesting flag holds off a second request in between.
 */
#include "lobby/SetMasterNameBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Utf8.h"
#include "engine/ui/InputField.h"

namespace Vestrel {

namespace {
struct MasterNameEvents {
  engine::Event<> changed;
};
}  // namespace

engine::Event<>& SetMasterNameBehaviour::masterNameChanged() {
  return engine::EngineContext::Get<MasterNameEvents>().changed;
}

// Counts UTF-16 units, not bytes. With a limit of 12, twelve Hangul syllables (36 bytes in UTF-8)
// fit, while seven emoji of two units each make 14 and do not.
bool SetMasterNameBehaviour::FitsLimit(std::string_view name, size_t limit) {
  return engine::utf8::Utf16Length(name) <= limit;
}

void SetMasterNameBehaviour::ChangeName() {
  // Comes before masterName is written, because the reply stores that field; a later tap would
  // otherwise replace the name being confirmed.
  if (requesting) return;
  engine::InputField* input = text.Get();
  masterName = input ? input->text() : std::string();
  if (!FitsLimit(masterName, MASTER_NAME_LENGTH_LIMIT)) {
    AlertBoxCreator::CreateAlertBox("MASTER_NAME_LENGTH_LIMIT_ALERT_BOX");
    return;
  }
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<SetMasterNameBehaviour> self(this);
  StartRoutine(Client::Controllers::UserController::ChangeName(
      masterName,
      [self](const std::string& body) {
        if (SetMasterNameBehaviour* behaviour = self.Get()) behaviour->ChangeNameCallback(body);
      },
      [self](const Client::Utils::RequestError& error) {
        if (SetMasterNameBehaviour* behaviour = self.Get()) behaviour->requesting = false;
        Client::Utils::ErrorHandler::ChangeNameErrorHandler(error);
      }));
}

void SetMasterNameBehaviour::ChangeNameCallback(const std::string&) {
  requesting = false;
  LoadingCanvasBehaviour::HideCanvas();
  // The player is updated before the event is raised, since listeners such as
  // SettingsMasterBehaviour read the name from it.
  if (Client::MyInfo::Player) Client::MyInfo::Player->SetMasterName(masterName);
  masterNameChanged().Invoke();
  if (engine::SceneManager::activeSceneName() != LOBBY_SCENE) ScreenTransition::Go(LOBBY_SCENE);
}

VESTREL_TYPE(SetMasterNameBehaviour) {
  type.Field("text", &SetMasterNameBehaviour::text);
  type.Method("ChangeName", &SetMasterNameBehaviour::ChangeName);
}

}  // namespace Vestrel
