/*
 * Connects the push service to the server's token registration. Start adds one static listener for
 * the whole process, and each token it receives becomes a request hosted by the loading canvas,
 * whose callbacks capture nothing and so depend on no component.
 */
#include "client/auth/PushNotificationBehaviour.h"

#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"

namespace Vestrel {

bool PushNotificationBehaviour::alreadyReceived = false;
VESTREL_ENGINE_STATE(PushNotificationBehaviour::alreadyReceived);

void PushNotificationBehaviour::Start() {
  // The flag is static because a reloaded scene brings a new instance; a second listener would
  // send every token twice.
  if (alreadyReceived) return;
  alreadyReceived = true;
  engine::PushMessaging& push = engine::PlatformServices::Push();
  push.Subscribe(TOPIC);
  push.AddTokenListener(&PushNotificationBehaviour::OnTokenReceived);
}

void PushNotificationBehaviour::OnTokenReceived(const std::string& token) {
  // Looked up anew for each token, before the overlay is shown, so the early return leaves no
  // overlay behind.
  LoadingCanvasBehaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) {
    engine::Log::Warning("push: no LoadingCanvasManager to register the device token on");
    return;
  }
  LoadingCanvasBehaviour::ShowCanvas();
  host->StartRoutine(Client::Controllers::UserController::AddPushToken(
      token, [](const std::string&) { LoadingCanvasBehaviour::HideCanvas(); },
      [](const Client::Utils::RequestError& error) {
        LoadingCanvasBehaviour::HideCanvas();
        AlertBoxCreator::CreateErrorAlertBox(
            error.code(), error.message().empty()
                              ? std::string(ErrorMessageKey("ADD_PUSH_TOKEN_ERROR_ALERT_BOX"))
                              : error.message());
      }));
}

VESTREL_TYPE(PushNotificationBehaviour) {}

}  // namespace Vestrel
