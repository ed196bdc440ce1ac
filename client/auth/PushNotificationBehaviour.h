#pragma once
// PushNotificationBehaviour: registers the device for push messages. The first one that starts in
// the process subscribes to "/topics/notice" and registers the token handler with the push
// service; later ones do nothing. Every device-token event (also a renewed token) sends
// UserController::AddPushToken under the loading overlay; a failure shows an error box with the
// server's message or "ADD_PUSH_TOKEN_ERROR_ALERT_BOX".
//
// The handler outlives the component that registered it, so it holds no reference to it: the
// request runs on the surviving "LoadingCanvasManager" (without it, the token is logged as not
// sent), and a token event never reaches a destroyed component. The token is never logged.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class PushNotificationBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(PushNotificationBehaviour, engine::Behaviour)
 public:
  static constexpr const char* TOPIC = "/topics/notice";
  static bool alreadyReceived;

  void Start() override;
  // The token handler (public for tests).
  static void OnTokenReceived(const std::string& token);
};

}  // namespace Vestrel
